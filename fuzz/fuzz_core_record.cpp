// Any 356 bytes decode to a record that encodes back to the same bytes
// (the padding excepted, which is always written as 0).
#include "core/ApplicationRecord.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kalvent::RecordBytes in{};
    std::memcpy(in.data(), data, size < in.size() ? size : in.size());
    const kalvent::ApplicationRecord record = kalvent::DecodeRecord(in);
    kalvent::RecordBytes out = kalvent::EncodeRecord(record);
    in[65] = in[66] = in[67] = 0;
    if (out != in)
        std::abort();
    (void)record.isUniform();
    (void)record.reference.view();
    (void)record.customer.view();
    return 0;
}
