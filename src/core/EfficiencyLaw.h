#pragma once

namespace kalvent {

// Direct (worm driving) and inverse (wheel driving) efficiency, fractions.
struct Efficiency {
    float direct = 0;
    float inverse = 0;
};

// The friction law at input speed n (rpm) for lead angle γ (rad) and
// sliding factor k: v = n·k, μ = 0.136 / (1 + √(v / 0.29)), φ = atan μ,
// direct tan γ / tan(γ + φ), inverse tan(γ − φ) / tan γ; every stored
// step rounded to 32 bits. The efficiency chart samples it at whole speeds;
// the self-locking class reads it at the motor speed.
Efficiency EfficiencyLaw(float speed, float leadAngle, float slidingFactor);

// Whether the wheel can drive the worm back, read from the inverse
// efficiency of the law, which rises with speed:
// - Always: not positive at 0 rpm nor at the motor speed; the drive holds
//   its load at rest and while running;
// - Standstill: not positive at 0 rpm but positive at the motor speed; it
//   holds at rest but can be driven back while running;
// - No: positive at 0 rpm; the load can drive it back from rest.
enum class SelfLocking { No, Standstill, Always };

SelfLocking SelfLockingOf(float leadAngle, float slidingFactor, float motorSpeed);

} // namespace kalvent
