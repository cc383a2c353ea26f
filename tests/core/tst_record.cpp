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
    QCOMPARE(char(b[3]), 'C');
    QCOMPARE(char(b[8]), 'H');
    QCOMPARE(QByteArray(DecodeRecord(b).reference.view().data(), 2), QByteArray("xy"));

    r.reference.assign(std::string(40, 'z'));
    QCOMPARE(int(r.reference.length), 30);
}

void TestRecord::roundTripKeepsEveryByte()
{
    RecordBytes in{};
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
    const std::string cut = CutTo30(s);
    QCOMPARE(cut.size(), std::size_t(60));
    QCOMPARE(CutTo30("short"), std::string("short"));
}

QTEST_APPLESS_MAIN(TestRecord)
#include "tst_record.moc"
