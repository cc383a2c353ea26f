#pragma once

#include "core/Types.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kalvent {

inline constexpr std::size_t kRecordSize = 356;
inline constexpr std::size_t kTextCapacity = 30;

// Length-prefixed text of the record: a length byte (0..30) and 30 bytes of
// Windows-1252 characters. The bytes after the length are not significant
// but are kept as they are, so that a record read and written back keeps
// every byte.
struct RecordText {
    std::uint8_t length = 0;
    std::array<std::uint8_t, kTextCapacity> chars{};

    // The significant bytes; a damaged length above 30 is cut to 30.
    std::string_view view() const;
    // Replaces the significant bytes, cut to 30; stale bytes beyond stay.
    void assign(std::string_view bytes);
};

// The working copy of an application and, byte for byte, one record of the
// data file. Periods are stored 0-based here: index 0 is period 1.
struct ApplicationRecord {
    RecordText reference;
    RecordText customer;
    std::uint8_t referenceShaft = 0;     // 1 input, 0 output
    std::uint8_t periodCount = 0;        // 1..14
    std::uint8_t ratioIndex = 0;         // 0..8
    std::array<float, 14> duration{};    // s
    std::array<float, 14> torqueStart{}; // Nm
    std::array<float, 14> torqueEnd{};   // Nm
    std::array<float, 14> speedStart{};  // rpm
    std::array<float, 14> speedEnd{};    // rpm
    std::int32_t sector = 0;             // degrees, 1..360
    std::int32_t life = 0;               // hours, >= 25000

    // Uniform when at most one period and torqueStart[1] == torqueEnd[1]
    // (exact comparison of the two floats); a load cycle otherwise.
    bool isUniform() const;
};

// What the entry windows and kalvent-cli save, built by the same routines.
// The identification texts, life and sector are set on their own.

// The record of a uniform load: one period of 1 s at `torque` (Nm) and
// `speed` (rpm) on `shaft`, with the nominal ratio `ratioIndex` (0..8);
// periods 2 to 14 are zero. A uniform application is thus one period with
// equal initial and final torque (ApplicationRecord::isUniform).
void SetUniformLoad(ApplicationRecord& record, ReferenceShaft shaft, int ratioIndex, float torque,
                    float speed);

// One period of a load cycle: D (s), Ci, Cf (Nm), Vi, Vf (rpm).
struct CyclePeriod {
    float duration = 0;
    float torqueStart = 0;
    float torqueEnd = 0;
    float speedStart = 0;
    float speedEnd = 0;
};

// Stores period `index` (0-based, below 14) of a load cycle. The periods
// are stored before the cycle is sized, since the selection reads them
// from the record.
void SetCyclePeriod(ApplicationRecord& record, std::size_t index, const CyclePeriod& period);

// The record of a load cycle, once its periods are stored: the reference
// shaft (1 input, 0 output), the period count (1..14) and the nominal ratio
// (a negative `ratioIndex` keeps the record's). Periods beyond the count
// keep what they hold.
void SetLoadCycle(ApplicationRecord& record, std::uint8_t referenceShaft, int periodCount,
                  int ratioIndex);

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// Little-endian layout; the padding bytes 65..67 are written as 0.
RecordBytes EncodeRecord(const ApplicationRecord& record);
// bytes must hold at least kRecordSize bytes.
ApplicationRecord DecodeRecord(std::span<const std::uint8_t> bytes);

} // namespace kalvent
