#include "core/Catalogue.h"

#include "core/SharedState.h"

#include <array>
#include <cmath>
#include <numbers>

namespace kalvent {

namespace {

using RatioRow = std::array<float, kRatioCount>;
using IntRatioRow = std::array<std::int32_t, kRatioCount>;

// Gearing Z1 / Z2 per ratio index: sizes 0..7 ("25".."110") share one set,
// sizes 8..10 ("125".."200") another.
constexpr IntRatioRow kThreadsSmall = {5, 4, 4, 2, 2, 1, 1, 1, 1};
constexpr IntRatioRow kTeethSmall = {26, 29, 41, 29, 39, 30, 45, 60, 90};
constexpr IntRatioRow kThreadsLarge = {8, 5, 4, 4, 2, 2, 1, 1, 1};
constexpr IntRatioRow kTeethLarge = {41, 36, 41, 61, 41, 59, 45, 60, 90};
constexpr int kFirstLargeGearing = 8;

// Base rating g, Nm at the wheel at zero speed, before the cap by Tmax.
constexpr std::array<RatioRow, kSizeCount> kBaseRating = {{
    {52.0f, 47.5f, 37.4f, 47.05f, 43.7f, 43.1f, 36.25f, 33.4f, 0.0f},
    {115.0f, 108.0f, 101.0f, 100.0f, 94.0f, 97.0f, 89.0f, 80.0f, 72.0f},
    {263.0f, 277.0f, 266.0f, 269.0f, 230.0f, 235.0f, 207.0f, 183.0f, 153.0f},
    {451.0f, 438.0f, 453.0f, 390.0f, 381.0f, 381.0f, 344.0f, 312.0f, 264.0f},
    {709.0f, 625.0f, 615.0f, 618.0f, 591.0f, 627.0f, 513.0f, 465.0f, 395.0f},
    {1216.0f, 1009.0f, 932.0f, 994.0f, 897.0f, 912.0f, 821.0f, 718.0f, 631.0f},
    {1949.0f, 1925.0f, 1763.0f, 1660.0f, 1718.0f, 1591.0f, 1490.0f, 1311.0f, 1121.0f},
    {3432.0f, 3225.0f, 3044.0f, 2803.0f, 2886.0f, 3075.0f, 2651.0f, 2227.0f, 1943.0f},
    {5493.0f, 4961.0f, 4314.0f, 3366.0f, 4289.0f, 3313.0f, 3897.0f, 3200.0f, 2532.0f},
    {10852.0f, 9113.0f, 8661.0f, 6842.0f, 8147.0f, 6258.0f, 8331.0f, 6196.0f, 5174.0f},
    {20384.0f, 18365.0f, 15962.0f, 12520.0f, 16018.0f, 12384.0f, 14678.0f, 11739.0f, 9412.0f},
}};

// Maximum torque Tmax, whole Nm.
constexpr std::array<IntRatioRow, kSizeCount> kMaxTorque = {{
    {35, 35, 35, 35, 35, 35, 87, 73, 72},
    {96, 96, 96, 96, 96, 96, 87, 73, 72},
    {214, 214, 214, 214, 214, 214, 185, 170, 154},
    {307, 307, 307, 307, 307, 307, 307, 286, 263},
    {497, 497, 497, 497, 497, 497, 403, 404, 368},
    {834, 834, 834, 834, 834, 834, 718, 657, 625},
    {1543, 1543, 1543, 1543, 1543, 1543, 1255, 1230, 1114},
    {2289, 2289, 2289, 2289, 2289, 2051, 2152, 2094, 1941},
    {3767, 3767, 3767, 3342, 3767, 3295, 3767, 2937, 2501},
    {7251, 7251, 7251, 5572, 7251, 6571, 7251, 6331, 4933},
    {12826, 12826, 12826, 12448, 12826, 12277, 12826, 11674, 9323},
}};

// Lead angle of the worm, degrees.
constexpr std::array<RatioRow, kSizeCount> kLeadAngleDegrees = {{
    {31.78f, 24.06f, 18.508f, 12.17f, 10.03f, 5.97f, 4.55f, 3.68f, 1.98f},
    {24.44f, 19.0f, 15.482f, 10.125f, 8.132f, 4.97f, 3.58f, 2.86f, 1.98f},
    {32.0f, 24.01f, 22.11f, 15.52f, 11.89f, 6.87f, 5.15f, 4.24f, 2.94f},
    {32.0f, 25.2f, 20.23f, 11.94f, 10.54f, 5.92f, 4.4f, 3.81f, 2.57f},
    {32.0f, 25.2f, 23.201f, 13.24f, 11.9f, 7.31f, 4.76f, 4.23f, 2.94f},
    {32.0f, 23.96f, 19.856f, 12.86f, 10.44f, 5.97f, 4.69f, 3.52f, 2.49f},
    {34.7f, 31.604f, 23.96f, 13.0f, 13.13f, 6.66f, 5.65f, 4.95f, 3.46f},
    {37.57f, 30.03f, 23.27f, 15.32f, 12.82f, 7.64f, 6.0f, 4.5f, 3.38f},
    {43.3f, 34.98f, 25.22f, 16.08f, 13.25f, 8.53f, 6.0f, 4.2f, 2.64f},
    {40.63f, 32.43f, 23.22f, 14.81f, 12.11f, 7.83f, 5.45f, 3.86f, 2.43f},
    {43.72f, 35.39f, 25.55f, 16.3f, 13.44f, 8.65f, 6.05f, 4.26f, 2.68f},
}};

// Sliding factor p: m/s of sliding speed per rpm of the worm.
constexpr std::array<RatioRow, kSizeCount> kSlidingFactor = {{
    {0.0007f, 0.0007f, 0.0006f, 0.0006f, 0.0006f, 0.0006f, 0.0006f, 0.0005f, 0.0009f},
    {0.0012f, 0.00111f, 0.001f, 0.001f, 0.001f, 0.001f, 0.001f, 0.0009f, 0.0009f},
    {0.0013f, 0.0012f, 0.00099f, 0.001f, 0.0009f, 0.001f, 0.0009f, 0.0009f, 0.0008f},
    {0.0016f, 0.0014f, 0.0013f, 0.0014f, 0.0013f, 0.0014f, 0.0013f, 0.0011f, 0.0011f},
    {0.0018f, 0.0016f, 0.0013f, 0.0015f, 0.0013f, 0.0014f, 0.0014f, 0.0012f, 0.0012f},
    {0.0022f, 0.002f, 0.0018f, 0.0019f, 0.0017f, 0.0019f, 0.0017f, 0.0017f, 0.0016f},
    {0.0025f, 0.002f, 0.0019f, 0.0022f, 0.0018f, 0.0021f, 0.0017f, 0.0015f, 0.0015f},
    {0.0029f, 0.0026f, 0.0023f, 0.0024f, 0.0022f, 0.0023f, 0.002f, 0.002f, 0.0018f},
    {0.0031f, 0.0027f, 0.0025f, 0.0025f, 0.0023f, 0.0024f, 0.0023f, 0.0024f, 0.0025f},
    {0.0041f, 0.0036f, 0.0034f, 0.0034f, 0.0032f, 0.0033f, 0.0032f, 0.0033f, 0.0035f},
    {0.0049f, 0.0042f, 0.0039f, 0.004f, 0.0037f, 0.0039f, 0.0037f, 0.0038f, 0.004f},
}};

constexpr std::array<float, kRatioCount> kNominalRatio = {5.2f,  7.25f, 10.25f, 15.0f, 20.0f,
                                                          30.0f, 45.0f, 60.0f,  90.0f};

constexpr std::array<const char*, kSizeCount> kSizeLabels = {"25", "35",  "45",  "55",  "63", "75",
                                                             "90", "110", "125", "160", "200"};

// Speed-factor table: rows are sliding-speed break points (m/s), columns
// wheel-speed break points (rpm). The break points themselves are exact
// decimal constants (compared and logged in double); only the cells are
// 32-bit floats. The six empty cells of column 0.1 rpm are never read: at
// wheel speeds up to 2 rpm the sliding speed stays below 1 m/s.
constexpr int kRows = 11;
constexpr int kColumns = 10;
constexpr std::array<double, kRows> kSlidingBreaks = {0.01, 0.1, 0.5, 2, 4, 7, 10, 15, 20, 30, 45};
constexpr std::array<double, kColumns> kWheelBreaks = {0.1, 2,   10,   60,   200,
                                                       400, 800, 1200, 2000, 3000};
constexpr float kNoCell = 0.0f;
constexpr std::array<std::array<float, kColumns>, kRows> kSpeedFactor = {{
    {0.89f, 0.78f, 0.68f, 0.525f, 0.403f, 0.33f, 0.273f, 0.235f, 0.2f, 0.171f},
    {0.775f, 0.665f, 0.575f, 0.45f, 0.338f, 0.28f, 0.228f, 0.2f, 0.169f, 0.143f},
    {0.64f, 0.56f, 0.48f, 0.375f, 0.285f, 0.235f, 0.192f, 0.169f, 0.141f, 0.127f},
    {0.528f, 0.455f, 0.4f, 0.305f, 0.232f, 0.193f, 0.158f, 0.138f, 0.116f, 0.1f},
    {0.475f, 0.41f, 0.358f, 0.275f, 0.215f, 0.172f, 0.141f, 0.124f, 0.104f, 0.089f},
    {kNoCell, 0.375f, 0.325f, 0.249f, 0.188f, 0.157f, 0.128f, 0.113f, 0.094f, 0.083f},
    {kNoCell, 0.34f, 0.29f, 0.225f, 0.172f, 0.143f, 0.115f, 0.1f, 0.085f, 0.075f},
    {kNoCell, 0.31f, 0.27f, 0.203f, 0.158f, 0.13f, 0.106f, 0.092f, 0.078f, 0.068f},
    {kNoCell, 0.285f, 0.247f, 0.188f, 0.145f, 0.118f, 0.097f, 0.085f, 0.0715f, 0.0635f},
    {kNoCell, 0.253f, 0.222f, 0.165f, 0.13f, 0.106f, 0.086f, 0.076f, 0.064f, 0.055f},
    {kNoCell, 0.225f, 0.193f, 0.153f, 0.115f, 0.095f, 0.0775f, 0.068f, 0.057f, 0.048f},
}};

// Index i of the lower break point of the bracket [i, i + 1]: the first
// bracket whose upper end is not below x, the last one beyond the table.
template <std::size_t N> int bracket(const std::array<double, N>& breaks, double x)
{
    for (std::size_t i = 1; i + 1 < N; ++i) {
        if (x <= breaks[i])
            return static_cast<int>(i) - 1;
    }
    return static_cast<int>(N) - 2;
}

struct ExactRatio {
    std::int32_t z1;
    std::int32_t z2;
    const char* french;
    const char* english;
};

constexpr std::array<ExactRatio, 14> kExactRatios = {{
    {5, 26, "1/5.2", "5.2 :1"},
    {8, 41, "1/5.125", "5.125 :1"},
    {4, 29, "1/7.25", "7.25 :1"},
    {5, 36, "1/7.2", "7.2 :1"},
    {4, 41, "1/10.25", "10.25 :1"},
    {4, 61, "1/15.25", "15.25 :1"},
    {2, 29, "1/14.5", "14.5 :1"},
    {2, 39, "1/19.5", "19.5 :1"},
    {2, 41, "1/20.5", "20.5 :1"},
    {1, 30, "1/30", "30 :1"},
    {2, 59, "1/29.5", "29.5 :1"},
    {1, 45, "1/45", "45 :1"},
    {1, 60, "1/60", "60 :1"},
    {1, 90, "1/90", "90 :1"},
}};

// Friction coefficient of the worm mesh at rest; also the angle (radians)
// added to the lead angle for the start efficiency.
constexpr double kStartFriction = 0.136;

// The natural logarithms of the break points, taken once through the same
// std::log the interpolation would call on each lookup.
template <std::size_t N> std::array<double, N> logarithms(const std::array<double, N>& breaks)
{
    std::array<double, N> logs{};
    for (std::size_t i = 0; i < N; ++i) {
        // Read through a volatile so that the value is the library's, never
        // a compile-time evaluation of the constant.
        const volatile double x = breaks[i];
        logs[i] = std::log(x);
    }
    return logs;
}

// What depends on size and ratio alone: the lead angle in radians, its
// tangent and the tangent of the lead angle plus the friction at rest,
// each rounded to 32 bits as a lookup rounds it.
struct LeadAngleTerms {
    float leadAngle;
    float tanLead;
    float tanStarting;
};
using LeadAngleTable = std::array<std::array<LeadAngleTerms, kRatioCount>, kSizeCount>;

LeadAngleTable leadAngleTerms()
{
    LeadAngleTable table{};
    for (std::size_t s = 0; s < kSizeCount; ++s) {
        for (std::size_t r = 0; r < kRatioCount; ++r) {
            const volatile double degrees = kLeadAngleDegrees[s][r];
            const float lead = static_cast<float>(std::numbers::pi * degrees / 180.0);
            const float starting = static_cast<float>(lead + kStartFriction);
            table[s][r] = {lead, Tangent(lead), Tangent(starting)};
        }
    }
    return table;
}

} // namespace

void SizeLabel(int size, std::string& text)
{
    if (size >= 0 && size < kSizeCount)
        text = kSizeLabels[static_cast<std::size_t>(size)];
}

void ExactRatioText(std::int32_t z1, std::int32_t z2, std::string& text)
{
    for (const ExactRatio& e : kExactRatios) {
        if (e.z1 == z1 && e.z2 == z2) {
            text = SharedState.CurrentLanguage == French ? e.french : e.english;
            return;
        }
    }
}

std::string ExactRatioTextIn(const std::string& text, Language language)
{
    for (const ExactRatio& e : kExactRatios) {
        if (text == e.french || text == e.english)
            return language == French ? e.french : e.english;
    }
    return text;
}

float NominalRatioValue(int ratioIndex)
{
    if (ratioIndex < 0 || ratioIndex >= kRatioCount)
        return 0.0f;
    return kNominalRatio[static_cast<std::size_t>(ratioIndex)];
}

float Power(double base, float exponent)
{
    return static_cast<float>(std::exp(static_cast<double>(exponent) * std::log(base)));
}

float Tangent(float x)
{
    const double a = x;
    return static_cast<float>(std::sin(a) / std::cos(a));
}

float SpeedFactor(float wheelSpeed, float slidingSpeed)
{
    if (wheelSpeed == 0.0f)
        return 1.0f;
    static const std::array<double, kRows> kLogSlidingBreaks = logarithms(kSlidingBreaks);
    static const std::array<double, kColumns> kLogWheelBreaks = logarithms(kWheelBreaks);
    const double nw = wheelSpeed;
    const double vs = slidingSpeed;
    const int i = bracket(kSlidingBreaks, vs);
    const int j = bracket(kWheelBreaks, nw);
    const auto ui = static_cast<std::size_t>(i);
    const auto uj = static_cast<std::size_t>(j);

    const double lnA1 = kLogSlidingBreaks[ui];
    const double lnA2 = kLogSlidingBreaks[ui + 1];
    auto alongSliding = [&](std::size_t column) {
        const double low = kSpeedFactor[ui][column];
        const double high = kSpeedFactor[ui + 1][column];
        return static_cast<float>(low + (std::log(vs) - lnA1) * (high - low) / (lnA2 - lnA1));
    };
    const float fa = alongSliding(uj);
    const float fb = alongSliding(uj + 1);

    const double lnB1 = kLogWheelBreaks[uj];
    const double lnB2 = kLogWheelBreaks[uj + 1];
    float f =
        static_cast<float>(static_cast<double>(fa) +
                           (std::log(nw) - lnB1) * (static_cast<double>(fb) - fa) / (lnB2 - lnB1));
    if (f > 1.0f)
        f = 1.0f;
    return f;
}

Rating LookupRating(int size, int ratioIndex, ReferenceShaft shaft, float speed)
{
    const auto s = static_cast<std::size_t>(size);
    const auto r = static_cast<std::size_t>(ratioIndex);
    const bool large = size >= kFirstLargeGearing;
    const std::int32_t z1 = large ? kThreadsLarge[r] : kThreadsSmall[r];
    const std::int32_t z2 = large ? kTeethLarge[r] : kTeethSmall[r];
    const double g = kBaseRating[s][r];
    const std::int32_t tmax = kMaxTorque[s][r];
    const double p = kSlidingFactor[s][r];

    Rating rating;
    rating.maxTorque = tmax;
    rating.wormThreads = z1;
    rating.wheelTeeth = z2;
    rating.slidingFactor = kSlidingFactor[s][r];
    static const LeadAngleTable terms = leadAngleTerms();
    const LeadAngleTerms& lead = terms[s][r];
    rating.leadAngle = lead.leadAngle;

    // Wheel speed: the worm speed divided by Z2 first, then times Z1.
    const float wheelSpeed =
        shaft == InputShaft ? static_cast<float>(static_cast<double>(speed) / z2 * z1) : speed;
    const float slidingSpeed = static_cast<float>(z2 * static_cast<double>(wheelSpeed) / z1 * p);

    const float factor = SpeedFactor(wheelSpeed, slidingSpeed);
    rating.ratedTorque = static_cast<float>(static_cast<double>(factor) * g);
    if (static_cast<double>(tmax) < rating.ratedTorque)
        rating.ratedTorque = static_cast<float>(tmax);

    const float friction = static_cast<float>(
        std::atan(kStartFriction / (1.0 + std::sqrt(static_cast<double>(slidingSpeed) / 0.29))));
    const double tanLead = lead.tanLead;
    const float running = static_cast<float>(static_cast<double>(rating.leadAngle) + friction);
    rating.efficiency = static_cast<float>(tanLead / Tangent(running));
    rating.startEfficiency = static_cast<float>(tanLead / lead.tanStarting);

    SharedState.LastLookup.maxTorque = tmax;
    SharedState.LastLookup.wormThreads = z1;
    SharedState.LastLookup.wheelTeeth = z2;
    return rating;
}

} // namespace kalvent
