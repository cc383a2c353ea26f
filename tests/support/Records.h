#pragma once

// Records and data files for the tests of the data file and its commands.
#include "core/ApplicationRecord.h"

#include <QByteArray>
#include <string>
#include <string_view>

namespace kalvent::testing {

// A uniform application: 1 s at `torque` Nm and 1500 rpm on the input
// shaft, ratio index 3, 25000 h over the whole wheel.
inline ApplicationRecord MakeRecord(std::string_view reference, std::string_view customer,
                                    float torque = 10.0f)
{
    ApplicationRecord r;
    r.reference.assign(reference);
    r.customer.assign(customer);
    r.referenceShaft = 1;
    r.periodCount = 1;
    r.ratioIndex = 3;
    r.duration[0] = 1.0f;
    r.torqueStart[0] = torque;
    r.torqueEnd[0] = torque;
    r.speedStart[0] = 1500.0f;
    r.speedEnd[0] = 1500.0f;
    r.sector = 360;
    r.life = 25000;
    return r;
}

inline QByteArray Bytes(const ApplicationRecord& r)
{
    const RecordBytes b = EncodeRecord(r);
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

// Records "REF-i" / "Client i" with torque i, for i = first .. first + count - 1.
inline QByteArray Numbered(int count, int first = 0)
{
    QByteArray file;
    for (int i = first; i < first + count; ++i)
        file += Bytes(MakeRecord("REF-" + std::to_string(i), "Client " + std::to_string(i),
                                 static_cast<float>(i)));
    return file;
}

} // namespace kalvent::testing
