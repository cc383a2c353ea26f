/*
 * Pins down how an application record is stored as 356 bytes and how loads are written into it.
 * EncodeRecord and DecodeRecord are checked at fixed offsets and by round trip, and
 * SetUniformLoad, SetCyclePeriod and SetLoadCycle by reading the fields afterwards. Tests that
 * need a record build a local one, so the slots do not depend on their order. A small table also
 * covers FormatFixed at width 7, left aligned.
 */
#include "core/ApplicationRecord.h"
#include "core/Numbers.h"
#include "core/SharedState.h"

#include <QTest>
#include <cstring>

using namespace kalvent;

class TestRecord : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void staleTextBytesKept();
    void roundTripKeepsEveryByte();
    void kind_data();
    void kind();
    void formatFixed_data();
    void formatFixed();
    void cutTo30();
    void uniformLoadOverCycle();
    void loadCycleKeepsStoredPeriods();
};

void TestRecord::layout()
{
    ApplicationRecord r;
    r.reference.assign("REF-1");
    r.customer.assign("Client");
    r.referenceShaft = 1;
    r.periodCount = 2;
    r.ratioIndex = 8;
    r.duration[0] = 1.0f;
    r.speedEnd[13] = -2.5f;
    r.sector = 360;
    r.life = 25000;
    const RecordBytes b = EncodeRecord(r);
    // Each text takes a length byte and 30 characters, at 0 and 31. Five arrays of 14 floats start
    // at 68, the last at 68 + 4 x 56 = 292 with element 13 at 344, and the two integers at 348 and
    // 352 bring the total to 356.
    QCOMPARE(b.size(), std::size_t(356));
    QCOMPARE(int(b[0]), 5);
    QCOMPARE(int(b[31]), 6);
    QCOMPARE(int(b[62]), 1);
    QCOMPARE(int(b[63]), 2);
    QCOMPARE(int(b[64]), 8);
    QCOMPARE(int(b[65]) | int(b[66]) | int(b[67]), 0);
    float f;
    std::memcpy(&f, b.data() + 68, 4);
    QCOMPARE(f, 1.0f);
    std::memcpy(&f, b.data() + 292 + 13 * 4, 4);
    QCOMPARE(f, -2.5f);
    std::int32_t i;
    std::memcpy(&i, b.data() + 348, 4);
    QCOMPARE(i, 360);
    std::memcpy(&i, b.data() + 352, 4);
    QCOMPARE(i, 25000);
}

void TestRecord::staleTextBytesKept()
{
    ApplicationRecord r;
    r.reference.assign("ABCDEFGH");
    r.reference.assign("xy");
    const RecordBytes b = EncodeRecord(r);
    QCOMPARE(int(b[0]), 2);
    // assign writes only the length and the new characters. After xy over ABCDEFGH the bytes from
    // 3 on are still C to H, and only the length byte, 2, marks them as stale.
    QCOMPARE(char(b[3]), 'C');
    QCOMPARE(char(b[8]), 'H');
    QCOMPARE(QByteArray(DecodeRecord(b).reference.view().data(), 2), QByteArray("xy"));

    r.reference.assign(std::string(40, 'z'));
    QCOMPARE(int(r.reference.length), 30);
}

void TestRecord::roundTripKeepsEveryByte()
{
    RecordBytes in{};
    // 37 is odd, so values repeat only after 256 bytes and a moved or swapped neighbour shows. The
    // length byte at 31 becomes 134, beyond the 30 characters, and has to survive as well.
    for (std::size_t k = 0; k < in.size(); ++k)
        in[k] = static_cast<std::uint8_t>(k * 37 + 11);
    in[65] = in[66] = in[67] = 0; // padding is always written as 0
    QVERIFY(EncodeRecord(DecodeRecord(in)) == in);
}

void TestRecord::kind_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<float>("ci");
    QTest::addColumn<float>("cf");
    QTest::addColumn<bool>("uniform");
    // Uniform means at most one period with equal start and end torque; equal torques over two
    // periods are still a cycle.
    QTest::newRow("one period, equal torques") << 1 << 20.0f << 20.0f << true;
    QTest::newRow("one period, torques differ") << 1 << 20.0f << 20.5f << false;
    QTest::newRow("two periods, equal torques") << 2 << 20.0f << 20.0f << false;
    QTest::newRow("zero periods") << 0 << 0.0f << 0.0f << true;
}

void TestRecord::kind()
{
    QFETCH(int, periods);
    QFETCH(float, ci);
    QFETCH(float, cf);
    QFETCH(bool, uniform);
    ApplicationRecord r;
    r.periodCount = static_cast<std::uint8_t>(periods);
    r.torqueStart[0] = ci;
    r.torqueEnd[0] = cf;
    QCOMPARE(r.isUniform(), uniform);
}

void TestRecord::formatFixed_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::newRow("tie rounds away from zero") << 0.125 << 2 << "0.13   ";
    QTest::newRow("tie 0.625") << 0.625 << 2 << "0.63   ";
    // The float nearest 0.145 lies a little below it, so widening it to double gives no tie and
    // the text is rounded down.
    QTest::newRow("below tie in binary") << double(0.145f) << 2 << "0.14   ";
    QTest::newRow("negative tie") << -2.5 << 0 << "-3     ";
    QTest::newRow("carry into integer") << 9.999 << 2 << "10.00  ";
    QTest::newRow("longer than width") << 123456.5 << 2 << "123456.50";
    QTest::newRow("whole") << 5.0 << 0 << "5      ";
}

void TestRecord::formatFixed()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(FormatFixed(x, decimals, 7, true)), text);
}

void TestRecord::cutTo30()
{
    const std::string e = "\xC3\xA9"; // é, two bytes
    std::string s;
    for (int k = 0; k < 31; ++k)
        s += e;
    // 31 characters are 62 bytes here. The limit counts characters, so 30 of them, 60 bytes,
    // remain and no é is split.
    const std::string cut = CutTo30(s);
    QCOMPARE(cut.size(), std::size_t(60));
    QCOMPARE(CutTo30("short"), std::string("short"));
}

// A window reused for a uniform load after a cycle: nothing of the cycle
// may stay in the record, and what is set elsewhere stays.
void TestRecord::uniformLoadOverCycle()
{
    ApplicationRecord r;
    r.reference.assign("R");
    r.life = 30000;
    r.sector = 90;
    for (std::size_t k = 0; k < 14; ++k)
        SetCyclePeriod(r, k, {2.0f, 5.0f, 6.0f, 7.0f, 8.0f});
    r.periodCount = 14;

    SetUniformLoad(r, OutputShaft, 7, -12.5f, 300.0f);
    QCOMPARE(int(r.referenceShaft), 0);
    QCOMPARE(int(r.periodCount), 1);
    QCOMPARE(int(r.ratioIndex), 7);
    QCOMPARE(r.duration[0], 1.0f);
    QCOMPARE(r.torqueStart[0], -12.5f);
    QCOMPARE(r.torqueEnd[0], -12.5f);
    QCOMPARE(r.speedStart[0], 300.0f);
    QCOMPARE(r.speedEnd[0], 300.0f);
    for (std::size_t k = 1; k < 14; ++k) {
        // The cycle values stored above were all positive, so leftovers could not cancel: 2 + 5 +
        // 6 would give 13.
        QCOMPARE(r.duration[k] + r.torqueStart[k] + r.torqueEnd[k], 0.0f);
        QCOMPARE(r.speedStart[k] + r.speedEnd[k], 0.0f);
    }
    QVERIFY(r.isUniform());
    QCOMPARE(std::string(r.reference.view()), std::string("R"));
    QCOMPARE(r.life, 30000);
    QCOMPARE(r.sector, 90);
}

void TestRecord::loadCycleKeepsStoredPeriods()
{
    ApplicationRecord r;
    r.ratioIndex = 5;
    SetCyclePeriod(r, 0, {1.0f, 100.0f, 80.0f, 1000.0f, 900.0f});
    SetCyclePeriod(r, 1, {0.5f, -3.0f, -4.0f, -10.0f, -20.0f});
    SetCyclePeriod(r, 2, {9.0f, 9.0f, 9.0f, 9.0f, 9.0f}); // beyond the count

    // Unlike SetUniformLoad, SetLoadCycle clears nothing beyond the count: the third period stays
    // stored. An index of -1 leaves the ratio index at 5.
    SetLoadCycle(r, 1, 2, -1); // no ratio entry selected
    QCOMPARE(int(r.referenceShaft), 1);
    QCOMPARE(int(r.periodCount), 2);
    QCOMPARE(int(r.ratioIndex), 5);
    QCOMPARE(r.torqueEnd[0], 80.0f);
    QCOMPARE(r.speedEnd[1], -20.0f);
    QCOMPARE(r.duration[2], 9.0f);
    QVERIFY(!r.isUniform());

    SetLoadCycle(r, 0, 2, 8);
    QCOMPARE(int(r.referenceShaft), 0);
    QCOMPARE(int(r.ratioIndex), 8);
}

QTEST_APPLESS_MAIN(TestRecord)
#include "tst_record.moc"
