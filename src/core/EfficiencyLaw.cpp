/*
 * Evaluates the worm gear friction law at one speed, then classes the drive's self-locking from
 * the sign of its inverse efficiency, first at rest and then at the motor speed.
 */
#include "core/EfficiencyLaw.h"

#include "core/Catalogue.h"

#include <cmath>

namespace kalvent {

Efficiency EfficiencyLaw(float speed, float leadAngle, float slidingFactor)
{
    const float v = static_cast<float>(static_cast<double>(speed) * slidingFactor);
    // At rest v is 0 and mu peaks at 0.136; a negative v would make the root NaN.
    const float mu = static_cast<float>(0.136 / (1.0 + std::sqrt(v / 0.29)));
    const float phi = static_cast<float>(std::atan(static_cast<double>(mu)));
    const double tanGamma = Tangent(leadAngle);
    Efficiency e;
    e.direct = static_cast<float>(tanGamma / Tangent(leadAngle + phi));
    e.inverse = static_cast<float>(Tangent(leadAngle - phi) / tanGamma);
    return e;
}

SelfLocking SelfLockingOf(float leadAngle, float slidingFactor, float motorSpeed)
{
    if (EfficiencyLaw(0.0f, leadAngle, slidingFactor).inverse > 0.0f)
        return SelfLocking::No;
    if (EfficiencyLaw(motorSpeed, leadAngle, slidingFactor).inverse > 0.0f)
        return SelfLocking::Standstill;
    return SelfLocking::Always;
}

} // namespace kalvent
