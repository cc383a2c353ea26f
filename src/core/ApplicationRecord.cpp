/*
 * Fills the in-memory application record and converts it to and from its fixed 356-byte image. The
 * setters store either a uniform load or a load cycle, both writing periods through
 * SetCyclePeriod. EncodeRecord and DecodeRecord copy the fields at the same set of byte offsets,
 * so the two must change together. Values pass through unchecked; only the input size, the text
 * length and the period index are guarded.
 */
#include "core/ApplicationRecord.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace kalvent {

// Numbers are copied as raw memory with no byte swapping, so a big-endian build would produce a
// different layout.
static_assert(std::endian::native == std::endian::little,
              "the record codec assumes a little-endian host");

std::string_view RecordText::view() const
{
    // The result points into this record, so it is valid only as long as the record lives and its
    // text is unchanged.
    const std::size_t n = std::min<std::size_t>(length, kTextCapacity);
    return {reinterpret_cast<const char*>(chars.data()), n};
}

void RecordText::assign(std::string_view bytes)
{
    const std::size_t n = std::min(bytes.size(), kTextCapacity);
    std::memcpy(chars.data(), bytes.data(), n);
    length = static_cast<std::uint8_t>(n);
}

bool ApplicationRecord::isUniform() const
{
    // Speeds play no part: a single period with constant torque but changing speed still counts as
    // uniform, and so does a freshly constructed record with count 0.
    return periodCount <= 1 && torqueStart[0] == torqueEnd[0];
}

void SetUniformLoad(ApplicationRecord& record, ReferenceShaft shaft, int ratioIndex, float torque,
                    float speed)
{
    record.referenceShaft = shaft == InputShaft ? 1 : 0;
    record.periodCount = 1;
    record.ratioIndex = static_cast<std::uint8_t>(ratioIndex);
    // Clearing must come before period 0 is stored, or it would wipe that period; it also removes
    // what an earlier cycle left in the other slots.
    for (auto* values : {&record.duration, &record.torqueStart, &record.torqueEnd,
                         &record.speedStart, &record.speedEnd})
        values->fill(0.0f);
    SetCyclePeriod(record, 0, {1.0f, torque, torque, speed, speed});
}

void SetCyclePeriod(ApplicationRecord& record, std::size_t index, const CyclePeriod& period)
{
    // at() throws std::out_of_range for an index of 14 or more, and as the first access throws,
    // the record is then left untouched.
    record.duration.at(index) = period.duration;
    record.torqueStart.at(index) = period.torqueStart;
    record.torqueEnd.at(index) = period.torqueEnd;
    record.speedStart.at(index) = period.speedStart;
    record.speedEnd.at(index) = period.speedEnd;
}

void SetLoadCycle(ApplicationRecord& record, std::uint8_t referenceShaft, int periodCount,
                  int ratioIndex)
{
    record.referenceShaft = referenceShaft;
    // The cast keeps only the low 8 bits, so the caller must already have limited the count to
    // 1..14.
    record.periodCount = static_cast<std::uint8_t>(periodCount);
    if (ratioIndex >= 0)
        record.ratioIndex = static_cast<std::uint8_t>(ratioIndex);
}

namespace {

// Each offset is the previous one plus the field's size: a text takes 1 + 30 bytes (0, 31, 62) and
// a float array 14 * 4 = 56 (68, 124, 180). The last field ends at 352 + 4 = 356, the record size.
constexpr std::size_t kReferenceAt = 0;
constexpr std::size_t kCustomerAt = 31;
constexpr std::size_t kShaftAt = 62;
constexpr std::size_t kPeriodCountAt = 63;
constexpr std::size_t kRatioAt = 64;
constexpr std::size_t kDurationAt = 68;
constexpr std::size_t kTorqueStartAt = 124;
constexpr std::size_t kTorqueEndAt = 180;
constexpr std::size_t kSpeedStartAt = 236;
constexpr std::size_t kSpeedEndAt = 292;
constexpr std::size_t kSectorAt = 348;
constexpr std::size_t kLifeAt = 352;

void putText(RecordBytes& out, std::size_t at, const RecordText& t)
{
    out[at] = t.length;
    std::memcpy(out.data() + at + 1, t.chars.data(), kTextCapacity);
}

RecordText getText(std::span<const std::uint8_t> in, std::size_t at)
{
    RecordText t;
    // The length is kept as read, even above 30; view() does the limiting.
    t.length = in[at];
    std::memcpy(t.chars.data(), in.data() + at + 1, kTextCapacity);
    return t;
}

void putFloats(RecordBytes& out, std::size_t at, const std::array<float, 14>& v)
{
    std::memcpy(out.data() + at, v.data(), sizeof(float) * v.size());
}

std::array<float, 14> getFloats(std::span<const std::uint8_t> in, std::size_t at)
{
    std::array<float, 14> v{};
    std::memcpy(v.data(), in.data() + at, sizeof(float) * v.size());
    return v;
}

void putInt(RecordBytes& out, std::size_t at, std::int32_t v)
{
    std::memcpy(out.data() + at, &v, sizeof v);
}

std::int32_t getInt(std::span<const std::uint8_t> in, std::size_t at)
{
    std::int32_t v = 0;
    std::memcpy(&v, in.data() + at, sizeof v);
    return v;
}

} // namespace

RecordBytes EncodeRecord(const ApplicationRecord& r)
{
    // Zero initialisation is what gives the padding bytes their value, as no later step writes
    // them.
    RecordBytes out{};
    putText(out, kReferenceAt, r.reference);
    putText(out, kCustomerAt, r.customer);
    out[kShaftAt] = r.referenceShaft;
    out[kPeriodCountAt] = r.periodCount;
    out[kRatioAt] = r.ratioIndex;
    putFloats(out, kDurationAt, r.duration);
    putFloats(out, kTorqueStartAt, r.torqueStart);
    putFloats(out, kTorqueEndAt, r.torqueEnd);
    putFloats(out, kSpeedStartAt, r.speedStart);
    putFloats(out, kSpeedEndAt, r.speedEnd);
    putInt(out, kSectorAt, r.sector);
    putInt(out, kLifeAt, r.life);
    return out;
}

ApplicationRecord DecodeRecord(std::span<const std::uint8_t> in)
{
    // This one check covers every read below; bytes past the record size are ignored.
    if (in.size() < kRecordSize)
        throw std::invalid_argument("DecodeRecord: fewer than 356 bytes");
    ApplicationRecord r;
    r.reference = getText(in, kReferenceAt);
    r.customer = getText(in, kCustomerAt);
    r.referenceShaft = in[kShaftAt];
    r.periodCount = in[kPeriodCountAt];
    r.ratioIndex = in[kRatioAt];
    r.duration = getFloats(in, kDurationAt);
    r.torqueStart = getFloats(in, kTorqueStartAt);
    r.torqueEnd = getFloats(in, kTorqueEndAt);
    r.speedStart = getFloats(in, kSpeedStartAt);
    r.speedEnd = getFloats(in, kSpeedEndAt);
    r.sector = getInt(in, kSectorAt);
    r.life = getInt(in, kLifeAt);
    return r;
}

} // namespace kalvent
