// Load cycles that the entry grid would accept never make the selection
// loop, read out of bounds, or show NaN or infinity in a text.
#include "core/Catalogue.h"
#include "core/Selection.h"
#include "core/SharedState.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Each search looks for the word anywhere in the text, so "-inf" or a "nan" followed by a unit is
// caught as well. All four searches must miss for the text to pass.
bool shownTextIsNumber(const std::string& s)
{
    return s.find("nan") == std::string::npos && s.find("inf") == std::string::npos &&
           s.find("NaN") == std::string::npos && s.find("Inf") == std::string::npos;
}

// A result that found nothing passes without a look at its other fields. One that found a size
// must hold an index from 0 to kSizesTried - 1, since the index is meant for tables of that
// length.
void checkProposal(const kalvent::SelectionResult& p)
{
    if (!p.found)
        return;
    if (p.size < 0 || p.size >= kalvent::kSizesTried)
        std::abort();
    if (!shownTextIsNumber(p.lifeText) || !shownTextIsNumber(p.efficiencyText))
        std::abort();
}

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    // Takes four bytes, the first as the highest. Past the end it reads zeros, so input of any
    // length gives a full value: the bytes 01 02 alone give 0x01020000.
    std::uint32_t u32()
    {
        std::uint32_t v = 0;
        for (int k = 0; k < 4; ++k)
            v = (v << 8) | (at < size ? data[at++] : 0u);
        return v;
    }
    float f32()
    {
        // The bits are copied as they are, so NaN, infinity and denormal values all occur; the
        // caller sorts out those that are not finite.
        const std::uint32_t bits = u32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace kalvent;
    Reader in{data, size};
    // The fuzzer calls this function many times in one process, so nothing may remain from the run
    // before.
    SharedState = SharedStateData{};
    const std::uint32_t head = in.u32();
    // One word gives four choices from overlapping bits: 0x310 (784) gives 1 period, ratio index
    // 4, and 1 for both shaft and language.
    const int n = 1 + static_cast<int>(head % 14);
    const int ratio = static_cast<int>((head >> 4) % 9);
    SharedState.CycleReferenceShaft = static_cast<std::uint8_t>((head >> 8) & 1);
    SharedState.CurrentLanguage = static_cast<std::uint8_t>((head >> 9) & 1);
    // The remainder keeps the life between 25000 and 2147024999, which still fits in 32 signed
    // bits.
    SharedState.CurrentApplication.life = 25000 + static_cast<std::int32_t>(in.u32() % 2147000000u);
    SharedState.CurrentApplication.sector = 1 + static_cast<std::int32_t>(in.u32() % 360);
    const float factor =
        SharedState.CycleReferenceShaft == InputShaft ? 1.0f : NominalRatioValue(ratio);
    auto& app = SharedState.CurrentApplication;
    for (int j = 0; j < n; ++j) {
        float v[5];
        for (float& x : v)
            x = in.f32();
        // What the grid lets through: finite numbers, a non-zero duration,
        // speeds within 6000 rpm at the input shaft.
        for (float x : v)
            if (!std::isfinite(x))
                return 0;
        if (v[0] == 0.0f)
            return 0;
        if (std::fabs(double(v[3]) * factor) > 6000.0 || std::fabs(double(v[4]) * factor) > 6000.0)
            return 0;
        app.duration[j] = v[0];
        app.torqueStart[j] = v[1];
        app.torqueEnd[j] = v[2];
        app.speedStart[j] = v[3];
        app.speedEnd[j] = v[4];
    }
    const LoadCycleOutcome outcome = SelectLoadCycle(n, ratio);
    if (outcome.pieces < 0 || outcome.pieces > 3 * n)
        std::abort();
    if (!outcome.noLoad && !std::isfinite(outcome.equivalentSpeed))
        std::abort();
    checkProposal(SharedState.Main);
    checkProposal(SharedState.Alternative);
    return 0;
}
