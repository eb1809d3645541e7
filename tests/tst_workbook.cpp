/*
 * Checks readWorksheet against workbooks of two kinds: fixture files on disk and byte streams put
 * together record by record with the biff helpers. Most tests come in pairs, where a _data
 * function fills a table of named cases and its partner fetches one case, reads it and compares
 * both the error and the rows. A successful read must give the exact cell texts, while the tests
 * that feed damaged or absent input expect a specific error, with the rows empty wherever they are
 * checked. Cases go in through the in-memory overload, the path overload or both, so the two have
 * to agree. The last two tests build their input themselves, one by cutting fixtures short and one
 * from paths that can't be read as files.
 */
#include "drills/engine/workbook.h"
#include "support/biff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace qhjx;
using namespace biff;

using Rows = QList<QStringList>;
// Lets the enum travel through addColumn and QFETCH. The macro has to stand at global scope,
// before the first use of the type in a test table. Rows needs no such line because Qt registers a
// QList of a known type by itself.
Q_DECLARE_METATYPE(WorkbookError)

namespace {

const QString Sheet1 = QStringLiteral("Sheet1");

// QHJX_FIXTURE_DIR must expand to a string literal, since it is joined to the slash at compile
// time. The name goes through Latin-1, so fixture names have to stay within it.
QString fixture(const char* name) { return QStringLiteral(QHJX_FIXTURE_DIR "/") + QLatin1String(name); }

QByteArray fixtureBytes(const char* name)
{
    QFile f(fixture(name));
    // Stops the whole run rather than one case. QVERIFY can't serve here, because on failure it
    // returns without a value, which a function returning QByteArray doesn't allow.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture %s missing", name);
    return f.readAll();
}

// Copies the rows into the type the test tables use, so that QCOMPARE sees the same type on both
// sides.
Rows rowsOf(const WorkbookSheet& sheet) { return Rows(sheet.rows.begin(), sheet.rows.end()); }

// Hands the reader a pointer into the caller's bytes without copying them, so the array has to
// stay alive for the length of the call, as a temporary argument does.
WorkbookSheet readBytes(const QByteArray& bytes, const QString& sheet = Sheet1)
{
    return readWorksheet(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()), sheet);
}

// The headers whose trailing blanks the drills depend on, spelled out.
const QString CodeHeader = QStringLiteral("代码") + QChar(u' ');
// The trailing blank is U+3000, the full-width space, whereas the header above ends in an ASCII
// space. Comparisons are exact, so a reader that trimmed either one would fail the tables that use
// them.
const QString ShortCodeHeader = QStringLiteral("一级简码") + QChar(u'\u3000');

// The table of writers_*.xls, whichever program wrote it.
Rows writersTable()
{
    // Rows are ragged: each ends at its last cell with text, so the "gg" row has five entries and
    // no empty sixth. A hole before that point stays as an empty string, and an empty row between
    // filled ones is kept so that later rows hold their position. The fourth column is twice the
    // third, and the fifth joins the first and third with a hyphen, which is why -3 gives "zz--3".
    return {
        {CodeHeader, "汉字", "次数", "双倍", "拼合", ShortCodeHeader},
        {"a", "工", "11", "22", "a-11", "是"},
        {"gg", "一", "11.5", "23", "gg-11.5"},
        {"yyll", "言", "0.1", "0.2", "yyll-0.1", "否"},
        {},
        {"zz", "", "-3", "-6", "zz--3"},
    };
}

Rows longStringsTable()
{
    // Both strings are too long for one BIFF8 record, whose body holds at most 8224 bytes: 20
    // characters times 250 is 5000, or 10000 bytes at 16 bits, and the ASCII one is 10 times 900,
    // or 9000 bytes. The short last row shows that the reader finds its place again after them.
    const QString cjk = QStringLiteral("的一是了我不人在他有这个上们来到时大地为").repeated(250).left(5000);
    const QString ascii = QStringLiteral("abcdefghij").repeated(900);
    return {{"长文", "长文字"}, {cjk}, {ascii}, {"尾"}};
}

// A one-sheet workbook whose globals carry `globals` (an SST, say).
QByteArray book(const QByteArray& globals, const QByteArray& cells)
{
    return compoundFile(stream(globals, {{Sheet1, cells}}));
}

// Adds no option byte. A caller that breaks inside a string's characters must put one at the front
// of the body, and a caller that breaks between strings must not.
QByteArray continueRecord(const QByteArray& body) { return record(Continue, body); }

} // namespace

// Qt Test runs the private slots in order of declaration and pairs a slot with its data by name,
// so a function and its _data partner have to be renamed together. A slot without a partner runs
// once.
class TestWorkbook : public QObject {
    Q_OBJECT

private slots:
    void fixtureTables_data();
    void fixtureTables();
    void cells_data();
    void cells();
    void sharedStrings_data();
    void sharedStrings();
    void sheetChoice_data();
    void sheetChoice();
    void damagedStreams_data();
    void damagedStreams();
    void damagedFiles_data();
    void damagedFiles();
    void truncationNeverGivesAWrongTable();
    void pathErrors();
};

void TestWorkbook::fixtureTables_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<Rows>("rows");

    // The last row's text includes U+20000, which lies outside the basic plane and takes two
    // UTF-16 units, so a reader that counted it as one character would lose its place.
    QTest::newRow("CJK text, odd headers, numbers, holes") << "cjk.xls"
        << Rows{{CodeHeader, "汉字", ShortCodeHeader, "次数"},
                {"a", "工", "是", "11"},
                {"gg", "一", "", "11.5"},
                {"yyll", "言", "否", "0.1"},
                {},
                {"zz", QStringLiteral("㐀") + QString::fromUcs4(U"\U00020000", 1), "-3", "1234567"}};
    QTest::newRow("Sheet1 second of three") << "second_sheet.xls" << Rows{{"代码", "汉字"}, {"q", "我"}};
    QTest::newRow("header only") << "header_only.xls" << Rows{{"代码", "汉字"}};
    // A sheet without cells is a successful read with no rows, not an error.
    QTest::newRow("no cell at all") << "empty_sheet.xls" << Rows{};
    // The four writers share one expected table, so differences in how each program stores the
    // same cells must not show in the result.
    QTest::newRow("xlwt") << "writers_xlwt.xls" << writersTable();
    QTest::newRow("LibreOffice") << "writers_libreoffice.xls" << writersTable();
    QTest::newRow("Gnumeric") << "writers_gnumeric.xls" << writersTable();
    QTest::newRow("Spreadsheet::WriteExcel") << "writers_writeexcel.xls" << writersTable();
    QTest::newRow("long strings, LibreOffice") << "long_strings_libreoffice.xls" << longStringsTable();
    QTest::newRow("long strings, Gnumeric") << "long_strings_gnumeric.xls" << longStringsTable();
}

void TestWorkbook::fixtureTables()
{
    QFETCH(QString, file);
    QFETCH(Rows, rows);

    const WorkbookSheet fromPath = readWorksheet(fixture(file.toUtf8().constData()), Sheet1);
    QCOMPARE(fromPath.error, WorkbookError::None);
    QCOMPARE(rowsOf(fromPath), rows);

    const WorkbookSheet fromMemory = readBytes(fixtureBytes(file.toUtf8().constData()));
    QCOMPARE(fromMemory.error, WorkbookError::None);
    QCOMPARE(rowsOf(fromMemory), rows);
}

void TestWorkbook::cells_data()
{
    QTest::addColumn<QByteArray>("cells");
    QTest::addColumn<Rows>("rows");

    // The low two bits of an RK value select its form: bit 1 marks an integer in the upper 30
    // bits, and bit 0 asks for division by 100. So 1150 with both bits set gives 11.5. Without bit
    // 1 the value is the high half of a double: 0x40270000 is 11.5, and 0x40934800 is 1234, which
    // bit 0 turns into 12.34. The last value checks that the shift keeps the sign.
    QTest::newRow("RK: integer, integer/100, double, double/100, negative")
        << rk(0, 0, (11u << 2) | 2) + rk(0, 1, (1150u << 2) | 3) + rk(0, 2, 0x40270000u)
               + rk(0, 3, 0x40934800u | 1) + rk(0, 4, std::uint32_t(-3 * 4) | 2)
        << Rows{{"11", "11.5", "11.5", "12.34", "-3"}};
    // The body is the row, the first column, one format index and RK value per cell, then the last
    // column. Starting at column 1 leaves an empty string for column A.
    QTest::newRow("MULRK from column B")
        << record(MulRk, u16(0) + u16(1) + u16(0x0F) + u32((1u << 2) | 2) + u16(0x0F) + u32(0x3FF00000u)
                             + u16(0x0F) + u32((250u << 2) | 3) + u16(3))
        << Rows{{"", "1", "1", "2.5"}};
    // Numbers come out with the fewest digits that still give back the same double, so 0.1 stays
    // "0.1" while 0.1 + 0.2 needs 17 digits. The later values fix where exponents begin: 1e20 and
    // 0.000001 are written out, 1e21 and 1e-7 are not. Negative zero loses its sign.
    QTest::newRow("NUMBER in shortest form")
        << number(0, 0, 11) + number(0, 1, 0.1) + number(0, 2, 1.0 / 3) + number(0, 3, 0.1 + 0.2)
               + number(0, 4, 123456789012.0) + number(0, 5, 1e20) + number(0, 6, -0.0)
               + number(0, 7, 1e21) + number(0, 8, 1e-7) + number(0, 9, 0.000001)
        << Rows{{"11", "0.1", "0.3333333333333333", "0.30000000000000004", "123456789012",
                 "100000000000000000000", "0", "1e+21", "1e-07", "0.000001"}};
    // The formatting run after the RSTRING text must not leak into the cell. The empty label at
    // the end adds no entry, so the row stops at three.
    QTest::newRow("LABEL 8-bit and 16-bit, RSTRING with runs")
        << label(0, 0, "abc") + label(0, 1, "五笔")
               + record(RString, cell(0, 2) + xlString("字根") + u16(1) + u16(0) + u16(1))
               + label(0, 3, "")
        << Rows{{"abc", "五笔", "字根"}};
    // An error cell reads as empty text. The "x" after it keeps the row long enough for that empty
    // entry to show.
    QTest::newRow("booleans and errors")
        << boolErr(0, 0, 1, false) + boolErr(0, 1, 0, false) + boolErr(0, 2, 0x07, true) + label(0, 3, "x")
        << Rows{{"True", "False", "", "x"}};
    // A formula's result is either a double or a special value: 0 for text, 1 for a boolean, 2 for
    // an error and 3 for empty. Text arrives in a STRING record that follows, and a shared-formula
    // record may stand between the two, so the reader has to remember the waiting cell across it.
    QTest::newRow("formula results")
        << formula(0, 0, f64(22)) + formula(0, 1, special(0)) + record(String, xlString("a工"))
               + formula(0, 2, special(0)) + record(ShrFmla, QByteArray(10, '\0'))
               + record(String, xlString("shared"))
               + formula(0, 3, special(1, 1)) + formula(0, 4, special(1, 0))
               + formula(0, 5, special(2, 0x2A)) + formula(0, 6, special(3)) + label(0, 7, "end")
        << Rows{{"22", "a工", "shared", "True", "False", "", "", "end"}};
    // The label ends the wait for text. The STRING that turns up later belongs to no cell and must
    // change neither A1 nor B1.
    QTest::newRow("text formula whose STRING never comes")
        << formula(0, 0, special(0)) + label(0, 1, "b") + record(String, xlString("stray"))
        << Rows{{"", "b"}};
    // The length of 4 counts characters over both records. The CONTINUE opens with its own option
    // byte, here 0, so the remaining two characters take one byte each.
    QTest::newRow("STRING continued, switching to 8-bit")
        << formula(0, 0, special(0))
               + record(String, u16(4) + u8(1) + chars("汉字", true)) + continueRecord(u8(0) + "ab")
        << Rows{{"汉字ab"}};
    // Blank cells after "a" don't lengthen its row, and the blank in row 1 doesn't fill it. Row 1
    // still appears, empty, because row 2 has text.
    QTest::newRow("blank cells leave no trace")
        << label(0, 0, "a") + blank(0, 1) + record(MulBlank, u16(0) + u16(2) + u16(0x0F).repeated(3) + u16(4))
               + blank(1, 0) + label(2, 0, "b")
        << Rows{{"a"}, {}, {"b"}};
    // Later means clearing too: the blank wipes "b", and the error wipes "x". With its only text
    // gone, row 1 vanishes from the end of the table instead of staying as an empty row.
    QTest::newRow("a later record for the same cell wins")
        << label(0, 0, "a") + label(0, 1, "b") + blank(0, 1) + label(1, 0, "x") + boolErr(1, 0, 0x07, true)
               + label(0, 2, "c") + number(0, 2, 5)
        << Rows{{"a", "", "5"}};
    // DIMENSIONS claims one row and one column, yet the cell at row 3, column 1 must be read. The
    // result has to grow from the cells themselves.
    QTest::newRow("rows in any order, DIMENSIONS ignored")
        << record(0x0200, u32(0) + u32(1) + u16(0) + u16(1) + u16(0)) + label(3, 1, "d") + label(0, 0, "a")
        << Rows{{"a"}, {}, {}, {"", "d"}};
    // The chart has its own BOF and EOF inside the sheet's. Its EOF must close only the chart, or
    // "b" would be lost, and its label at row 5 must not reach the table.
    QTest::newRow("embedded chart's records skipped")
        << label(0, 0, "a") + bof(0x0020) + label(5, 0, "chart") + eof() + label(1, 0, "b")
        << Rows{{"a"}, {"b"}};
    // A BIFF8 sheet has 256 columns, numbered 0 to 255, and IV is the last. A cell at 256 is
    // dropped without making the sheet damaged.
    QTest::newRow("column past IV ignored") << label(0, 256, "far") + label(0, 0, "a") << Rows{{"a"}};
}

void TestWorkbook::cells()
{
    QFETCH(QByteArray, cells);
    QFETCH(Rows, rows);
    const WorkbookSheet sheet = readBytes(workbook(cells));
    QCOMPARE(sheet.error, WorkbookError::None);
    QCOMPARE(rowsOf(sheet), rows);
}

void TestWorkbook::sharedStrings_data()
{
    QTest::addColumn<QByteArray>("globals");
    QTest::addColumn<QStringList>("strings");

    // An SST starts with two counts, the references in the workbook and the distinct strings. The
    // cases use each string once, so both are the same.
    const auto header = [](unsigned count) { return u32(count) + u32(count); };
    QTest::newRow("16-bit, then 8-bit after CONTINUE")
        << record(Sst, header(1) + u16(6) + u8(1) + chars("汉字", true)) + continueRecord(u8(0) + "abcd")
        << QStringList{"汉字abcd"};
    QTest::newRow("8-bit, then 16-bit after CONTINUE")
        << record(Sst, header(1) + u16(4) + u8(0) + "ab") + continueRecord(u8(1) + chars("五笔", true))
        << QStringList{"ab五笔"};
    // No character has been read when the record ends, so the option byte of the CONTINUE alone
    // decides the width: the first byte says 8-bit, but the text is 16-bit.
    QTest::newRow("cut right after the string's header")
        << record(Sst, header(1) + u16(2) + u8(0)) + continueRecord(u8(1) + chars("字符", true))
        << QStringList{"字符"};
    // A break between strings is not a break within characters. Taking the first byte of this
    // CONTINUE for an option byte would shift everything after it.
    QTest::newRow("next string starts a CONTINUE: no option byte")
        << record(Sst, header(3) + xlString("ab")) + continueRecord(xlString("码") + xlString("cd"))
        << QStringList{"ab", "码", "cd"};
    // The flags 0x0D mean 16-bit text, phonetic data and formatting runs. Two runs of 4 bytes
    // follow the text, and the second is split, 2 bytes on each side of the break. Then come 6
    // phonetic bytes, and the next string must start right behind them. Neither runs nor phonetic
    // data get an option byte after a break.
    QTest::newRow("runs and phonetic data across CONTINUE")
        << record(Sst, header(2) + u16(2) + u8(0x0D) + u16(2) + u32(6) + chars("五笔", true) + u32(0) + u16(1))
               + continueRecord(u16(0) + QByteArray(6, '\x7F') + xlString("下"))
        << QStringList{"五笔", "下"};
    QTest::newRow("phonetic data alone in a CONTINUE")
        << record(Sst, header(2) + u16(1) + u8(0x04) + u32(3) + "x")
               + continueRecord(QByteArray(3, '\x01')) + continueRecord(xlString("y"))
        << QStringList{"x", "y"};
}

void TestWorkbook::sharedStrings()
{
    QFETCH(QByteArray, globals);
    QFETCH(QStringList, strings);
    QByteArray cells;
    // With three strings, rows 0, 1 and 2 refer to strings 2, 1 and 0. A reader that took strings
    // in table order and ignored the index would fail.
    for (qsizetype i = 0; i < strings.size(); ++i)
        cells += labelSst(unsigned(i), 0, std::uint32_t(strings.size() - 1 - i)); // backwards, to tell them apart
    Rows expected;
    for (qsizetype i = strings.size() - 1; i >= 0; --i)
        expected.append(QStringList{strings[i]});

    const WorkbookSheet sheet = readBytes(book(globals, cells));
    QCOMPARE(sheet.error, WorkbookError::None);
    QCOMPARE(rowsOf(sheet), expected);
}

void TestWorkbook::sheetChoice_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<WorkbookError>("error");

    const QByteArray cells = label(0, 0, "hit");
    // The lambda gives each sheet the same single cell, so a successful read proves only that a
    // sheet was found by name, and the names and kinds are what the cases vary.
    const auto sheet = [&](const QString& name, unsigned kind = 0) { return Sheet{name, cells, kind}; };
    QTest::newRow("name stored as 16-bit")
        << compoundFile(stream({}, {Sheet{Sheet1, cells, 0, true}}))
        << Sheet1 << WorkbookError::None;
    QTest::newRow("CJK name") << compoundFile(stream({}, {sheet("代码表")})) << "代码表" << WorkbookError::None;
    // Names that differ in case, by a trailing space or by a missing digit must all be refused.
    QTest::newRow("matched exactly")
        << compoundFile(stream({}, {sheet("sheet1"), sheet("Sheet1 "), sheet("Sheet")})) << Sheet1
        << WorkbookError::NoSheet;
    QTest::newRow("a chart is not a worksheet") << compoundFile(stream({}, {sheet(Sheet1, 2)})) << Sheet1
                                                << WorkbookError::NoSheet;
    QTest::newRow("no sheet at all") << compoundFile(stream({}, {})) << Sheet1 << WorkbookError::NoSheet;
    QTest::newRow("fixture without Sheet1") << fixtureBytes("no_sheet1.xls") << Sheet1 << WorkbookError::NoSheet;
    QTest::newRow("fixture, another sheet asked") << fixtureBytes("no_sheet1.xls") << "代码表"
                                                  << WorkbookError::None;
    QTest::newRow("older stream name Book, BIFF8 inside")
        << compoundFile(stream({}, {sheet(Sheet1)}), "Book") << Sheet1 << WorkbookError::None;
}

void TestWorkbook::sheetChoice()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, asked);
    QFETCH(WorkbookError, error);
    const WorkbookSheet sheet = readBytes(file, asked);
    QCOMPARE(sheet.error, error);
    // The emptiness check comes first because looking at row 0 of an empty table would be out of
    // range.
    if (error == WorkbookError::None)
        QVERIFY(!sheet.rows.empty() && !sheet.rows[0].isEmpty());
    else
        QVERIFY(sheet.rows.empty());
}

void TestWorkbook::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray good = stream(label(0, 0, "a"));
    // A record has a 4-byte header, so bytes 4 and 5 are the version field of the first BOF. The
    // copy is needed because replace changes the array in place, and the later cases still use the
    // unaltered one.
    const QByteArray biff5 = QByteArray(good).replace(4, 2, u16(0x0500));
    QTest::newRow("BIFF5 workbook") << compoundFile(biff5);
    QTest::newRow("BIFF5 in a Book stream") << compoundFile(biff5, "Book");
    QTest::newRow("no workbook stream") << compoundFile(good, "WordDocument");
    QTest::newRow("first record not a BOF") << compoundFile(label(0, 0, "a") + good);
    QTest::newRow("encrypted") << compoundFile(stream(record(FilePass, u16(1) + QByteArray(52, '\0')), {{Sheet1, {}}}));
    QTest::newRow("globals without EOF") << compoundFile(bof(0x0005) + boundSheet(0, {Sheet1, {}}));
    // An EOF record is a header with no body, 4 bytes in all. Cutting 4 removes it whole, while
    // cutting 2 in the next case leaves half a header.
    QTest::newRow("sheet's EOF missing") << compoundFile(good.chopped(4));
    QTest::newRow("last record cut") << compoundFile(good.chopped(2));
    QTest::newRow("record longer than the stream") << compoundFile(good.chopped(4) + u16(Number) + u16(200) + "ab");
    QTest::newRow("sheet offset past the end")
        << compoundFile(bof(0x0005) + boundSheet(0xFFFFFF, {Sheet1, {}}) + eof());
    // Offset 0 leads to a real BOF, but one of the globals type, so checking only that some BOF is
    // there would not be enough.
    QTest::newRow("sheet offset at the globals")
        << compoundFile(bof(0x0005) + boundSheet(0, {Sheet1, {}}) + eof());
    QTest::newRow("sheet name longer than its record")
        << compoundFile(bof(0x0005) + record(BoundSheet, u32(0) + u16(0) + u8(40) + u8(0) + "Sheet1") + eof());
    // A NUMBER needs 8 bytes of value after the cell's position, and only 4 are given.
    QTest::newRow("cell record too short") << workbook(record(Number, cell(0, 0) + u32(0)));
    QTest::newRow("LABEL longer than its record") << workbook(record(Label, cell(0, 0) + u16(50) + u8(0) + "abc"));
    // Two 16-bit characters need 4 bytes, and the body has 3.
    QTest::newRow("16-bit LABEL cut mid-character")
        << workbook(record(Label, cell(0, 0) + u16(2) + u8(1) + "abc"));
    QTest::newRow("LABELSST with no SST") << workbook(labelSst(0, 0, 0));
    // The valid indexes are 0 and 1, so 2 is the first one out of range. The next case takes the
    // largest 32-bit index, which would wrap to 0 if one were added or turn negative as a signed
    // int.
    QTest::newRow("LABELSST past the SST") << book(sst({"a", "b"}), labelSst(0, 0, 2));
    QTest::newRow("LABELSST far past the SST") << book(sst({"a"}), labelSst(0, 0, 0xFFFFFFFF));
    QTest::newRow("SST string longer than its data")
        << book(record(Sst, u32(1) + u32(1) + u16(10) + u8(0) + "abc"), labelSst(0, 0, 0));
    // The declared size is so large that adding it to a position in 32-bit signed arithmetic would
    // overflow, so a bounds check has to compare it with the bytes that remain.
    QTest::newRow("SST phonetic size past the data")
        << book(record(Sst, u32(1) + u32(1) + u16(1) + u8(0x04) + u32(0x7FFFFFFF) + "x"), labelSst(0, 0, 0));
    QTest::newRow("SST runs past the data")
        << book(record(Sst, u32(1) + u32(1) + u16(1) + u8(0x08) + u16(0xFFFF) + "x"), labelSst(0, 0, 0));
    // Two of four characters are still due, so the CONTINUE must at least hold an option byte. The
    // reader may not look for it past the end of the empty body.
    QTest::newRow("SST CONTINUE empty where characters go on")
        << book(record(Sst, u32(1) + u32(1) + u16(4) + u8(0) + "ab") + continueRecord({}), labelSst(0, 0, 0));
}

void TestWorkbook::damagedStreams()
{
    QFETCH(QByteArray, file);
    const WorkbookSheet sheet = readBytes(file);
    QCOMPARE(sheet.error, WorkbookError::NotExcel97);
    QVERIFY(sheet.rows.empty());
}

void TestWorkbook::damagedFiles_data()
{
    QTest::addColumn<QByteArray>("file");

    const QByteArray good = fixtureBytes("cjk.xls");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("one byte") << good.left(1);
    QTest::newRow("signature only") << good.left(8);
    QTest::newRow("header only") << good.left(512);
    QTest::newRow("cut in the workbook stream") << good.left(1500);
    QTest::newRow("cut in half") << good.left(good.size() / 2);
    QTest::newRow("last sector cut") << good.chopped(100);

    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(20240601);
    QByteArray noise(4096, '\0');
    random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
    QTest::newRow("random bytes") << noise;
    QTest::newRow("random bytes after a compound-file signature") << good.left(8) + noise;
    QTest::newRow("text file") << QStringLiteral("代码\t汉字\na\t工\n").toUtf8();
    QTest::newRow("renamed .xlsx") << fixtureBytes("renamed_xlsx.xls");
}

void TestWorkbook::damagedFiles()
{
    QFETCH(QByteArray, file);
    // The same bytes are read from memory here and from a file below, because opening and loading
    // the file is a separate way in and must end in the same error.
    QCOMPARE(readBytes(file).error, WorkbookError::NotExcel97);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("drill.xls");
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QCOMPARE(out.write(file), file.size());
    // Closing writes out what QFile still buffers. Without it the path overload could see a
    // shorter file than the case intends.
    out.close();
    const WorkbookSheet sheet = readWorksheet(path, Sheet1);
    QCOMPARE(sheet.error, WorkbookError::NotExcel97);
    QVERIFY(sheet.rows.empty());
}

// Wherever a workbook is cut off, it reads as damaged or, if the part that
// is gone held nothing the sheet needs, as the whole table; never as a
// part of it.
void TestWorkbook::truncationNeverGivesAWrongTable()
{
    for (const char* name : {"cjk.xls", "writers_libreoffice.xls"}) {
        const QByteArray good = fixtureBytes(name);
        const WorkbookSheet whole = readBytes(good);
        QCOMPARE(whole.error, WorkbookError::None);
        int damaged = 0;
        // The step of 7 shares no factor with the 512-byte sector size, so the cuts fall at many
        // different places within a sector and not just on its edges. The loop stops short of the
        // full size, which was read above.
        for (qsizetype size = 0; size < good.size(); size += 7) {
            const WorkbookSheet cut = readBytes(good.left(size));
            if (cut.error == WorkbookError::NotExcel97) {
                // A damaged result must not hand back the rows gathered before the damage was met.
                QVERIFY(cut.rows.empty());
                ++damaged;
                continue;
            }
            QCOMPARE(cut.error, WorkbookError::None);
            QCOMPARE(rowsOf(cut), rowsOf(whole));
        }
        QVERIFY2(damaged > 0, name);
    }
}

void TestWorkbook::pathErrors()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QCOMPARE(readWorksheet(dir.filePath("none.xls"), Sheet1).error, WorkbookError::Missing);
    QCOMPARE(readWorksheet(dir.filePath("no/such/folder.xls"), Sheet1).error, WorkbookError::Missing);
    // An empty path counts as a file that isn't there, while a folder, as in the next check,
    // exists but can't be read as a workbook.
    QCOMPARE(readWorksheet(QString(), Sheet1).error, WorkbookError::Missing);
    QCOMPARE(readWorksheet(dir.path(), Sheet1).error, WorkbookError::Unreadable);
    QVERIFY(QDir(dir.path()).mkdir("folder.xls"));
    QCOMPARE(readWorksheet(dir.filePath("folder.xls"), Sheet1).error, WorkbookError::Unreadable);

    // Neither may block or read forever.
    const QString fifo = dir.filePath("fifo.xls");
    // Nothing ever writes to this pipe, so a plain blocking open for reading would wait without
    // end. /dev/zero opens at once but never reaches an end of file, so reading it whole would not
    // finish either.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QCOMPARE(readWorksheet(fifo, Sheet1).error, WorkbookError::Unreadable);
    if (QFileInfo::exists("/dev/zero"))
        QCOMPARE(readWorksheet("/dev/zero", Sheet1).error, WorkbookError::Unreadable);

    const QString locked = dir.filePath("locked.xls");
    // Works on a copy so that the fixture keeps its own permissions.
    QVERIFY(QFile::copy(fixture("cjk.xls"), locked));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // Permissions don't stop root, so the check would fail there. QSKIP leaves the function at
    // once, which is why this case comes last: the ones above have run by then.
    if (::geteuid() == 0)
        QSKIP("root reads a file without read permission");
    QCOMPARE(readWorksheet(locked, Sheet1).error, WorkbookError::Unreadable);
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
