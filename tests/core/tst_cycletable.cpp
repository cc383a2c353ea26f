/*
 * Feeds cycle tables as text to the table reader and writer and checks the rows, values, line
 * numbers and refusal messages that come out. Qt Test runs a slot such as read() once for each row
 * its read_data() adds, and QFETCH hands over that row's columns by name. An empty "rows" column
 * marks a text that must be refused, and it decides which half of the checks read() and blocks()
 * make. The later slots go the other way, from grid texts or a saved record to written text, and
 * most of them read that text back, so they rely on the reader tested first.
 */
#include "core/CycleTable.h"
#include "core/NumberGrammar.h"

#include <QStringList>
#include <QTest>
#include <bit>
#include <cstdint>
#include <string>

using namespace kalvent;

namespace {

// The rows of a table as "c1 c2 c3 c4 c5" lines, for comparison.
QString RowsOf(const NumberTable& table)
{
    // The texts are joined just as the reader kept them, so a blank left around a cell would show
    // up as a double space and fail the comparison. A table without rows gives an empty string.
    QStringList rows;
    for (const auto& row : table.texts) {
        QStringList cells;
        for (const std::string& cell : row)
            cells << QString::fromStdString(cell);
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('\n'));
}

// Puts the line end after the last row too, so the text ends with a line break as a spreadsheet
// copy does.
QByteArray Rows(int count, const QByteArray& row, const QByteArray& end = "\n")
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += row + end;
    return out;
}

// Joins without a final line break, unlike Rows(), because the result is compared with RowsOf(),
// which puts breaks only between rows.
QString Expected(int count, const QString& row)
{
    QStringList rows;
    for (int i = 0; i < count; ++i)
        rows << row;
    return rows.join(QLatin1Char('\n'));
}

} // namespace

class TestCycleTable : public QObject {
    Q_OBJECT

private slots:
    // Each text gives its rows (grid texts, "." decimals) or is refused
    // with one message in each language.
    void read_data()
    {
        // The values streamed into a row must follow the order of these columns, and the QFETCH
        // calls in read() must use the same names and types.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QString>("english");
        // In the "rows" place this empty string means that the text must be refused. In the two
        // message places it only fills the columns, since read() doesn't look at them for an
        // accepted text.
        const QString none;

        // With tabs between the cells a comma can only be a decimal mark, so "1,5" is one cell and
        // is kept as "1.5".
        QTest::newRow("French spreadsheet copy: tabs, decimal commas")
            << QByteArray("1,5\t100\t100\t1000\t1000\r\n2\t-50,25\t0\t1500\t0\r\n")
            << "1.5 100 100 1000 1000\n2 -50.25 0 1500 0" << none << none;
        QTest::newRow("English spreadsheet copy: tabs, decimal points")
            << QByteArray("1.5\t100\t100\t1000\t1000\n2\t-50.25\t0\t1500\t0\n")
            << "1.5 100 100 1000 1000\n2 -50.25 0 1500 0" << none << none;
        QTest::newRow("French CSV: semicolons, decimal commas")
            << QByteArray("1,5;100;100;1000;1000\n2;-50,25;0;1500;0\n")
            << "1.5 100 100 1000 1000\n2 -50.25 0 1500 0" << none << none;
        QTest::newRow("semicolons with decimal points")
            << QByteArray("1.5;100;100;1000;1000") << "1.5 100 100 1000 1000" << none << none;
        // No tab or semicolon occurs here, so the comma separates cells and the point is the
        // decimal mark.
        QTest::newRow("English CSV: commas, decimal points")
            << QByteArray("1.5,100,100,1000,1000\n2,-50.25,0,1500,0")
            << "1.5 100 100 1000 1000\n2 -50.25 0 1500 0" << none << none;
        QTest::newRow("French header line")
            << QByteArray("Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\n1;2;3;4;5\n") << "1 2 3 4 5"
            << none << none;
        QTest::newRow("English header line")
            << QByteArray("Duration (s),Ci (Nm),Cf (Nm),Vi (rpm),Vf (rpm)\n1,2,3,4,5\n")
            << "1 2 3 4 5" << none << none;
        // The separator has to come from the data and not from the header. If the header's comma
        // were used for the second line, "1,5;2;3;4;5" would split into "1" and "5;2;3;4;5".
        QTest::newRow("header of another separator than the data")
            << QByteArray("D,Ci,Cf,Vi,Vf\n1,5;2;3;4;5\n") << "1.5 2 3 4 5" << none << none;
        // A line holding nothing but separators counts as blank and is skipped, as spreadsheets
        // copy empty rows that way. A single empty cell among filled ones is refused instead, see
        // "empty cell" below.
        QTest::newRow("blank lines and empty spreadsheet rows")
            << QByteArray("\n1;2;3;4;5\n\n   \n;;;;\n\t\t\t\t\n2;3;4;5;6\n\n")
            << "1 2 3 4 5\n2 3 4 5 6" << none << none;
        QTest::newRow("CRLF line ends")
            << QByteArray("D\tCi\tCf\tVi\tVf\r\n1\t2\t3\t4\t5\r\n\r\n6\t7\t8\t9\t10\r\n")
            << "1 2 3 4 5\n6 7 8 9 10" << none << none;
        QTest::newRow("CR line ends")
            << QByteArray("1;2;3;4;5\r6;7;8;9;10\r") << "1 2 3 4 5\n6 7 8 9 10" << none << none;
        // The literal is split after \xBF because a hexadecimal escape takes every hexadecimal
        // digit that follows, and the D of "Durée" is one. The next row needs the split for its
        // "1".
        QTest::newRow("UTF-8 byte-order mark before the header")
            << QByteArray("\xEF\xBB\xBF"
                          "Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\r\n1;2;3;4;5\r\n")
            << "1 2 3 4 5" << none << none;
        QTest::newRow("UTF-8 byte-order mark before the data") << QByteArray("\xEF\xBB\xBF"
                                                                             "1;2;3;4;5")
                                                               << "1 2 3 4 5" << none << none;
        QTest::newRow("blanks around values")
            << QByteArray(" 1 ; 2,5 ;3;4 ;  5  \n") << "1 2.5 3 4 5" << none << none;
        // The texts are kept as typed: "+1" keeps its sign, and ".5" and "5." get no extra zero. A
        // lone minus passes too, and read() checks that ReadDecimalNumber accepts it as well.
        QTest::newRow("signs, lone minus and points at the ends")
            << QByteArray("+1;-2;-;.5;5.\n") << "+1 -2 - .5 5." << none << none;
        // 14 rows are the most a cycle table takes, and the 15 row cases below go one past it.
        QTest::newRow("14 rows") << Rows(14, "1;2;3;4;5") << Expected(14, "1 2 3 4 5") << none
                                 << none;
        // The header and the blank line don't count towards the 14 rows.
        QTest::newRow("14 rows after a header and blank lines")
            << QByteArray("D;Ci;Cf;Vi;Vf\n\n") + Rows(14, "1;2;3;4;5") << Expected(14, "1 2 3 4 5")
            << none << none;

        // The refusal names the first line past the limit, not the last line that fitted.
        QTest::newRow("15 rows") << Rows(15, "1;2;3;4;5") << none
                                 << QString::fromUtf8("Ligne 15 : plus de 14 périodes")
                                 << "Line 15: more than 14 periods";
        QTest::newRow("15 rows after a header")
            << QByteArray("D;Ci;Cf;Vi;Vf\n") + Rows(15, "1;2;3;4;5") << none
            << QString::fromUtf8("Ligne 16 : plus de 14 périodes")
            << "Line 16: more than 14 periods";
        QTest::newRow("the example: 12a")
            << QByteArray("D;Ci;Cf;Vi;Vf\n1;2;3;4;5\n1;12a;3;4;5\n") << none
            << QString::fromUtf8("Ligne 3, colonne 2 : « 12a » n'est pas un nombre")
            << "Line 3, column 2: \"12a\" is not a number";
        // A short row is reported at the first missing column: 4 cells are there, so column 5.
        QTest::newRow("short row") << QByteArray("1\t2\t3\t4\t5\n1\t2\t3\t4\n") << none
                                   << "Ligne 2, colonne 5 : pas assez de colonnes (4 au lieu de 5)"
                                   << "Line 2, column 5: too few columns (4 instead of 5)";
        // Without a tab or semicolon the comma separates, so "12,5" is the two cells 12 and 5, and
        // column 3 is the first one missing.
        QTest::newRow("one value alone")
            << QByteArray("12,5\n") << none
            << "Ligne 1, colonne 3 : pas assez de colonnes (2 au lieu de 5)"
            << "Line 1, column 3: too few columns (2 instead of 5)";
        QTest::newRow("long row") << QByteArray("1;2;3;4;5;6") << none
                                  << "Ligne 1, colonne 6 : trop de colonnes (6 au lieu de 5)"
                                  << "Line 1, column 6: too many columns (6 instead of 5)";
        // The last semicolon opens a sixth, empty cell. The row is refused for its width and not
        // for that empty cell.
        QTest::newRow("trailing separator") << QByteArray("1;2;3;4;5;") << none
                                            << "Ligne 1, colonne 6 : trop de colonnes (6 au "
                                               "lieu de 5)"
                                            << "Line 1, column 6: too many columns (6 instead "
                                               "of 5)";
        // A decimal comma can't be told from a separating one here, so "1,5" counts as two cells
        // and the row has six.
        QTest::newRow("decimal comma between commas")
            << QByteArray("1,5,2,3,4,5") << none
            << "Ligne 1, colonne 6 : trop de colonnes (6 au lieu de 5)"
            << "Line 1, column 6: too many columns (6 instead of 5)";
        // The row is also two cells short, but the bad cell in column 2 comes before the first
        // missing one, column 4, and is the one reported.
        QTest::newRow("a bad cell before the row ends short")
            << QByteArray("1;x;3") << none
            << QString::fromUtf8("Ligne 1, colonne 2 : « x » n'est pas un nombre")
            << "Line 1, column 2: \"x\" is not a number";
        // The extra words about thousands appear when the digits are grouped in threes, as in
        // "1.234,5". Compare "1.2.3" below, which gets the plain message.
        QTest::newRow("thousands separator 1.234,5")
            << QByteArray("1.234,5;2;3;4;5\n") << none
            << QString::fromUtf8(
                   "Ligne 1, colonne 1 : « 1.234,5 » n'est pas un nombre : séparateur de milliers "
                   "non admis")
            << "Line 1, column 1: \"1.234,5\" is not a number: thousands separators are not "
               "accepted";
        QTest::newRow("thousands separator 1,234.5 between tabs")
            << QByteArray("1\t1,234.5\t3\t4\t5\n") << none
            << QString::fromUtf8(
                   "Ligne 1, colonne 2 : « 1,234.5 » n'est pas un nombre : séparateur de milliers "
                   "non admis")
            << "Line 1, column 2: \"1,234.5\" is not a number: thousands separators are not "
               "accepted";
        QTest::newRow("thousands separator, no-break space")
            << QByteArray("1;2;3;1\xC2\xA0"
                          "500;5\n")
            << none
            << QString::fromUtf8(
                   "Ligne 1, colonne 4 : « 1\u00A0500 » n'est pas un nombre : séparateur de "
                   "milliers non admis")
            << QString::fromUtf8("Line 1, column 4: \"1\u00A0500\" is not a number: thousands "
                                 "separators are not accepted");
        QTest::newRow("two points, not in thousands")
            << QByteArray("1;2;3;1.2.3;5\n") << none
            << QString::fromUtf8("Ligne 1, colonne 4 : « 1.2.3 » n'est pas un nombre")
            << "Line 1, column 4: \"1.2.3\" is not a number";
        // ReadDecimalNumber itself accepts exponents, so this refusal is a rule of the table text
        // alone.
        QTest::newRow("exponent")
            << QByteArray("1;2;3e2;4;5\n") << none
            << QString::fromUtf8(
                   "Ligne 1, colonne 3 : « 3e2 » n'est pas un nombre : exposant non admis")
            << "Line 1, column 3: \"3e2\" is not a number: exponents are not accepted";
        // The exponent is reported first, although 1E+40 is also larger than any float.
        QTest::newRow("exponent beyond the range")
            << QByteArray("1;2;1E+40;4;5\n") << none
            << QString::fromUtf8(
                   "Ligne 1, colonne 3 : « 1E+40 » n'est pas un nombre : exposant non admis")
            << "Line 1, column 3: \"1E+40\" is not a number: exponents are not accepted";
        // Forty nines are close to 1e40, while the largest float is about 3.4e38. The message cuts
        // the long cell short with an ellipsis.
        QTest::newRow("beyond the range")
            << QByteArray("1;2;3;4;") + QByteArray(40, '9') + "\n"
            << none
            << QString::fromUtf8("Ligne 1, colonne 5 : « 999999999999999999999999999999… » "
                                 "dépasse la plage des nombres réels")
            << QString::fromUtf8("Line 1, column 5: \"999999999999999999999999999999…\" is "
                                 "beyond the range of real numbers");
        QTest::newRow("empty cell")
            << QByteArray("1;2;;4;5\n") << none << "Ligne 1, colonne 3 : cellule vide"
            << "Line 1, column 3: empty cell";
        // A cell holding only a blank counts as empty, so it gets this message and not "is not a
        // number".
        QTest::newRow("blank cell between tabs")
            << QByteArray("Durée\tCi\tCf\tVi\tVf\n1\t2\t3\t4\t \n") << none
            << "Ligne 2, colonne 5 : cellule vide"
            << "Line 2, column 5: empty cell";
        QTest::newRow("inf and hexadecimal are no numbers")
            << QByteArray("1;inf;0x10;4;5\n") << none
            << QString::fromUtf8("Ligne 1, colonne 2 : « inf » n'est pas un nombre")
            << "Line 1, column 2: \"inf\" is not a number";
        // A header is accepted only ahead of the data. Further down, its first cell is read as a
        // number and refused.
        QTest::newRow("a second header inside the data")
            << QByteArray("D;Ci;Cf;Vi;Vf\n1;2;3;4;5\nD;Ci;Cf;Vi;Vf\n") << none
            << QString::fromUtf8("Ligne 3, colonne 1 : « D » n'est pas un nombre")
            << "Line 3, column 1: \"D\" is not a number";
        // This refusal has no place to point at, so its message names no line or column.
        QTest::newRow("header only")
            << QByteArray("Durée;Ci;Cf;Vi;Vf\n") << none
            << QString::fromUtf8("Aucune période dans le texte") << "No period in the text";
        QTest::newRow("empty text")
            << QByteArray("") << none << QString::fromUtf8("Aucune période dans le texte")
            << "No period in the text";
    }
    // Takes one of two paths for each text: a refused one must leave no rows and give both
    // messages, an accepted one must give the expected texts and matching values.
    void read()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, rows);
        QFETCH(QString, french);
        QFETCH(QString, english);
        // The length is passed explicitly, so the reader gets the whole array whatever bytes it
        // holds.
        const NumberTable table = ReadCycleTable(std::string_view(text.data(), text.size()));
        if (rows.isEmpty()) {
            QVERIFY(!table.ok());
            QCOMPARE(table.rows(), 0); // refused whole
            QCOMPARE(QString::fromStdString(TableRefusalText(table.refusal, French)), french);
            QCOMPARE(QString::fromStdString(TableRefusalText(table.refusal, English)), english);
            return;
        }
        // If a text is refused by mistake, the test log shows the reader's own reason.
        QVERIFY2(table.ok(), TableRefusalText(table.refusal, English).c_str());
        QCOMPARE(RowsOf(table), rows);
        QCOMPARE(table.columns, kCycleTableColumns);
        // Each value is the grid's reading of its text.
        for (std::size_t r = 0; r < table.texts.size(); ++r) {
            for (std::size_t c = 0; c < table.texts[r].size(); ++c) {
                const DecimalNumberReading n = ReadDecimalNumber(table.texts[r][c]);
                QVERIFY(n.ok());
                // Bits are compared because QCOMPARE on floats allows a small difference and
                // wouldn't tell -0 from 0.
                QCOMPARE(std::bit_cast<std::uint32_t>(table.values[r][c]),
                         std::bit_cast<std::uint32_t>(n.value));
            }
        }
    }

    // The lines a row came from, as a message would name them.
    void rowLines()
    {
        const NumberTable table = ReadCycleTable("\xEF\xBB\xBF"
                                                 "D;Ci;Cf;Vi;Vf\r\n\r\n1;2;3;4;5\r\n"
                                                 "6;7;8;9;10\r\n");
        QVERIFY(table.ok());
        QCOMPARE(table.lines, (std::vector<int>{3, 4}));
    }

    // Blocks of any width, for a paste into part of the grid.
    void blocks_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("maxRows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("english");
        QTest::newRow("one cell") << QByteArray("12.5\r\n") << 14 << 1 << "12.5" << QString();
        QTest::newRow("two by two, decimal commas")
            << QByteArray("1,5\t2\n3\t4,25\n") << 14 << 2 << "1.5 2\n3 4.25" << QString();
        // The first row sets the width, 2 here, and the second row lacks its column 2. The 0 under
        // "columns" is a filler, as blocks() doesn't check the width of a refused text.
        QTest::newRow("rows of uneven width")
            << QByteArray("1\t2\n3\n") << 14 << 0 << QString()
            << "Line 2, column 2: too few columns (1 instead of 2)";
        // The limit in the message follows the maxRows argument: with 2 allowed, the third line is
        // refused.
        QTest::newRow("more rows than allowed")
            << QByteArray("1\n2\n3\n") << 2 << 0 << QString() << "Line 3: more than 2 periods";
    }
    void blocks()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, maxRows);
        QFETCH(int, columns);
        QFETCH(QString, rows);
        QFETCH(QString, english);
        // The 0 asks for no fixed width, so the block's own rows decide it, and blocks() compares
        // the result with the "columns" value.
        const NumberTable table =
            ReadNumberTable(std::string_view(text.data(), text.size()), 0, maxRows);
        if (rows.isEmpty()) {
            QVERIFY(!table.ok());
            QCOMPARE(QString::fromStdString(TableRefusalText(table.refusal, English)), english);
            return;
        }
        QVERIFY(table.ok());
        QCOMPARE(table.columns, columns);
        QCOMPARE(RowsOf(table), rows);
    }

    void write_data()
    {
        // The language travels as an int, which needs no meta-type declaration, and write() casts
        // it back.
        QTest::addColumn<int>("language");
        QTest::addColumn<QByteArray>("text");
        // French uses semicolons because the comma is taken as the decimal mark; English can
        // separate with commas.
        QTest::newRow("French") << int(French)
                                << QByteArray("Durée (s);Ci (Nm);Cf (Nm);Vi (t/m);Vf (t/m)\n"
                                              "1,5;100;-100;1000;-0,25\n"
                                              "2;0;0;0;0\n");
        QTest::newRow("English") << int(English)
                                 << QByteArray("Duration (s),Ci (Nm),Cf (Nm),Vi (rpm),Vf (rpm)\n"
                                               "1.5,100,-100,1000,-0.25\n"
                                               "2,0,0,0,0\n");
    }
    // Written in the language's conventions, and read back to the same texts.
    void write()
    {
        QFETCH(int, language);
        QFETCH(QByteArray, text);
        // These are grid texts, with decimal points whatever the language of the output.
        const std::vector<CycleRowTexts> rows = {{"1.5", "100", "-100", "1000", "-0.25"},
                                                 {"2", "0", "0", "0", "0"}};
        const std::string written = WriteCycleTable(rows, static_cast<Language>(language));
        QCOMPARE(QByteArray::fromStdString(written), text);
        // The reader isn't told the language, so it has to work out the separator and the decimal
        // mark from the written text and step over the header.
        const NumberTable back = ReadCycleTable(written);
        QVERIFY(back.ok());
        QCOMPARE(RowsOf(back), QStringLiteral("1.5 100 -100 1000 -0.25\n2 0 0 0 0"));
    }

    // Typed grid cells as an export writes them.
    void tableCellText_data()
    {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("as typed") << QByteArray("-12.5") << QByteArray("-12.5");
        QTest::newRow("padded by the number formatting")
            << QByteArray("0.35   ") << QByteArray("0.35");
        // The value is written out in plain digits because ReadCycleTable refuses exponents, so
        // "2.5E-1" copied as typed couldn't be read back.
        QTest::newRow("exponent: the value") << QByteArray("2.5E-1") << QByteArray("0.25");
        // The grid's decimal mark is the point, so "12,5" is no number and gives an empty text,
        // the same as an empty cell.
        QTest::newRow("no number") << QByteArray("12,5") << QByteArray();
        QTest::newRow("empty") << QByteArray("") << QByteArray();
    }
    void tableCellText()
    {
        QFETCH(QByteArray, typed);
        QFETCH(QByteArray, written);
        QCOMPARE(QByteArray::fromStdString(TableCellText(typed.toStdString())), written);
    }

    // A saved cycle's floats come back bit for bit through the text.
    void recordRoundTrip()
    {
        ApplicationRecord record;
        record.periodCount = 3;
        // The second row holds the hard values: a tiny and the largest float, which must be
        // written without an exponent, a negative zero whose sign must survive, and 0.3 and 1/3,
        // which have no exact binary form.
        const float values[3][5] = {{0.1f, 123.456f, -7.0f, 1500.0f, 2999.99f},
                                    {1e-7f, 3.4028235e38f, -0.0f, 0.3f, 1.0f / 3.0f},
                                    {2.5f, 0.0f, 0.0f, 6000.0f, 6000.0f}};
        // The record keeps one array per column, so each row of values is spread over five arrays
        // at the same index.
        for (std::size_t i = 0; i < 3; ++i) {
            record.duration[i] = values[i][0];
            record.torqueStart[i] = values[i][1];
            record.torqueEnd[i] = values[i][2];
            record.speedStart[i] = values[i][3];
            record.speedEnd[i] = values[i][4];
        }
        record.duration[3] = 99.0f; // beyond periodCount: not written
        const std::vector<CycleRowTexts> rows = RecordCycleRows(record);
        QCOMPARE(rows.size(), std::size_t(3));
        // The shortest text that reads back is wanted, not the float's exact value, which starts
        // 0.100000001.
        QCOMPARE(rows[0][0], std::string("0.1"));
        // Both languages are tried because the French text changes every decimal point to a comma
        // and the reader has to change it back.
        for (const Language language : {French, English}) {
            const NumberTable back = ReadCycleTable(WriteCycleTable(rows, language));
            QVERIFY(back.ok());
            QCOMPARE(back.rows(), 3);
            for (std::size_t r = 0; r < 3; ++r)
                for (std::size_t c = 0; c < 5; ++c)
                    QCOMPARE(std::bit_cast<std::uint32_t>(back.values[r][c]),
                             std::bit_cast<std::uint32_t>(values[r][c]));
        }
    }
};

// The tests need no application object, so this main creates none. The .moc file has to be
// included because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestCycleTable)
#include "tst_cycletable.moc"
