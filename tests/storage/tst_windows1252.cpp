/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, the question
 * whether one QChar can be stored, and the filtering of a whole text. The data-driven tests take
 * their rows from the `_data` method of the same name, and the rows cover different kinds of
 * character: plain ASCII, remapped bytes such as 80, unassigned bytes that stand for themselves,
 * and units with no byte at all. The last test follows two texts into an application record.
 */
#include "storage/Windows1252.h"

#include <QTest>

using namespace kalvent::storage;

class TestWindows1252 : public QObject {
    Q_OBJECT
private slots:
    void everyByteRoundTrips();
    void decode_data();
    void decode();
    void storable_data();
    void storable();
    void unstorableBecomesQuestionMark();
    void storableText_data();
    void storableText();
    void identification();
};

void TestWindows1252::everyByteRoundTrips()
{
    std::string all;
    // An int counter can reach 256 and end the loop; a char could not hold that value.
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    const QString text = FromWindows1252(all);
    QCOMPARE(text.size(), 256);
    QCOMPARE(ToWindows1252(text), all);
    for (const QChar c : text)
        QVERIFY2(IsStorable(c), qPrintable(QString::number(c.unicode(), 16)));
}

void TestWindows1252::decode_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("ascii") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("unassigned 81") << 0x81 << 0x81;
    QTest::newRow("unassigned 8D") << 0x8D << 0x8D;
    QTest::newRow("unassigned 8F") << 0x8F << 0x8F;
    QTest::newRow("unassigned 90") << 0x90 << 0x90;
    QTest::newRow("unassigned 9D") << 0x9D << 0x9D;
    QTest::newRow("oe ligature") << 0x9C << 0x0153;
    QTest::newRow("Y diaeresis") << 0x9F << 0x0178;
    QTest::newRow("e acute") << 0xE9 << 0xE9;
    QTest::newRow("nbsp") << 0xA0 << 0xA0;
}

void TestWindows1252::decode()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    // Parentheses matter here: braces would select the initializer list and make a string of two
    // characters.
    const std::string bytes(1, static_cast<char>(byte));
    QCOMPARE(int(FromWindows1252(bytes).at(0).unicode()), codePoint);
}

void TestWindows1252::storable_data()
{
    QTest::addColumn<int>("codePoint");
    QTest::addColumn<bool>("storable");
    QTest::newRow("e acute") << 0xE9 << true;
    QTest::newRow("euro") << 0x20AC << true;
    // Byte 80 decodes to U+20AC, so no byte is left that would decode to U+0080.
    QTest::newRow("C1 80 (byte 80 is the euro)") << 0x80 << false;
    QTest::newRow("C1 81 (unassigned byte)") << 0x81 << true;
    QTest::newRow("C1 9E (byte 9E is z caron)") << 0x9E << false;
    QTest::newRow("z caron") << 0x017E << true;
    QTest::newRow("Cyrillic") << 0x0416 << false;
    QTest::newRow("high surrogate") << 0xD83D << false;
}

void TestWindows1252::storable()
{
    QFETCH(int, codePoint);
    QFETCH(bool, storable);
    QCOMPARE(IsStorable(QChar(static_cast<char16_t>(codePoint))), storable);
}

void TestWindows1252::unstorableBecomesQuestionMark()
{
    QCOMPARE(ToWindows1252(QStringLiteral("a\u0416b")), std::string("a?b"));
    // The emoji is one code point in two UTF-16 units, D83D and DE00, and yields one question
    // mark, not two.
    QCOMPARE(ToWindows1252(QString::fromUtf8("x\xF0\x9F\x98\x80y")), std::string("x?y"));
}

void TestWindows1252::storableText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("firstUnstorable"); // empty: the whole text is storable
    QTest::newRow("accents and euro")
        << QStringLiteral("Réf € œ") << QStringLiteral("Réf € œ") << QString();
    QTest::newRow("empty") << QString() << QString() << QString();
    QTest::newRow("Cyrillic dropped")
        << QStringLiteral("a\u0416b\u0417") << QStringLiteral("ab") << QStringLiteral("\u0416");
    QTest::newRow("character beyond 16 bits")
        << QString::fromUtf8("x\xF0\x9F\x98\x80y") << QStringLiteral("xy")
        << QString(QChar(char16_t(0xD83D)));
    // One Cyrillic letter and 31 z make 32 units; cutting to 30 first would leave only 29 z after
    // the drop.
    QTest::newRow("cut to 30 after dropping")
        << QStringLiteral("\u0416") + QString(31, QLatin1Char('z')) << QString(30, QLatin1Char('z'))
        << QStringLiteral("\u0416");
}

void TestWindows1252::storableText()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    QFETCH(QString, firstUnstorable);
    QCOMPARE(StorableText(text), kept);
    const std::optional<QChar> first = FirstUnstorable(text);
    QCOMPARE(first.has_value(), !firstUnstorable.isEmpty());
    if (first)
        QCOMPARE(QString(*first), firstUnstorable);
}

void TestWindows1252::identification()
{
    kalvent::ApplicationRecord r;
    // Filled beforehand to show that an empty text clears the field instead of leaving the old
    // name.
    r.customer.assign("OLD CUSTOMER NAME");
    SetIdentification(r, "Réf-1", "");
    // The literal is split because a hex escape takes every hex digit that follows: the f would
    // join E9.
    QCOMPARE(std::string(r.reference.view()), std::string("R\xE9"
                                                          "f-1"));
    QCOMPARE(int(r.customer.length), 0);
}

QTEST_GUILESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
