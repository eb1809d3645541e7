// The drill material that ships with the tutor, as the windows show it:
// every workbook reads back through the program's reader with the columns
// its drill binds, and every character of every workbook, typing text and
// key rhyme has a glyph in the face the windows draw it in (宋体, which
// resolves to AR PL UMing CN here), so that no missing-glyph box appears.

#include "drills/engine/rhymes.h"
#include "drills/engine/workbook.h"
#include "shell/ui.h"
#include "typing_test/cp936.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QTest>

#include <map>

using namespace qhjx;

namespace {

const QString song = QStringLiteral("AR PL UMing CN");

QDir dataDir()
{
    return QDir(QStringLiteral(QHJX_DATA_DIR));
}

QString codePoint(char32_t c)
{
    return QStringLiteral("U+") + QStringLiteral("%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

class GlyphTest : public QObject {
    Q_OBJECT

    QFont font;
    QRawFont face;
    // Every character that has no glyph, with the first places it occurs in.
    std::map<char32_t, QStringList> missing;
    int checked = 0;

    void check(QStringView text, const QString& where)
    {
        const QFontMetrics metrics(font);
        for (const char32_t c : text.toUcs4()) {
            if (c == U'\r' || c == U'\n' || c == U'\t')
                continue;
            ++checked;
            // The metrics answer for the font with its fallbacks for some
            // symbols (an emoji that only DejaVu Sans has passes): the
            // face's own character map must have it too.
            if (c == U'\uFFFD' || !metrics.inFontUcs4(c) || !face.supportsCharacter(c)) {
                QStringList& places = missing[c];
                if (places.size() < 5)
                    places << where;
                else if (places.size() == 5)
                    places << QStringLiteral("…");
            }
        }
    }

private slots:
    void initTestCase()
    {
        font = ui::font(14.25, ui::Face::Song);
        const QString family = QFontInfo(font).family();
        QVERIFY2(family == song,
                 qPrintable(QStringLiteral("the windows' face 宋体 resolves to \"%1\", not \"%2\": "
                                           "install the Debian package fonts-arphic-uming (tools/install-deps)")
                                .arg(family, song)));
        face = QRawFont::fromFont(font);
        QCOMPARE(face.familyName(), song);
    }

    // The header texts that the drills bind, each exactly as it stands.
    void workbooksHaveTheirColumns_data()
    {
        QTest::addColumn<QString>("workbook");
        QTest::addColumn<QStringList>("columns");
        const QString code = QStringLiteral("代码 ");   // with one trailing blank
        QTest::newRow("kj") << "kj.xls" << QStringList{"常用字", "五笔码", code, "基本字根"};
        QTest::newRow("zg") << "zg.xls" << QStringList{"常用字", "五笔码", code};
        QTest::newRow("jmz") << "jmz.xls" << QStringList{"键名字", "五笔码", code};
        QTest::newRow("czzg") << "czzg.xls" << QStringList{"成字字根", "五笔码", code};
        QTest::newRow("yjjm") << "yjjm.xls" << QStringList{QStringLiteral("一级简码\u3000"), "五笔码", code};
        QTest::newRow("erjjm") << "erjjm.xls" << QStringList{"二级码", "代码", code, "五笔码"};
        QTest::newRow("sbm") << "sbm.xls" << QStringList{"字", "编码", code, "识别码", "五笔码"};
        QTest::newRow("cyz") << "cyz.xls" << QStringList{"常用字", "五笔码", code};
        QTest::newRow("cyc") << "cyc.xls" << QStringList{"常用字", "五笔码"};
        QTest::newRow("spz") << "spz.xls" << QStringList{"生僻字", "代码", "五笔码"};
    }

    void workbooksHaveTheirColumns()
    {
        QFETCH(QString, workbook);
        QFETCH(QStringList, columns);
        const WorkbookSheet sheet = readWorksheet(dataDir().filePath(workbook), QStringLiteral("Sheet1"));
        QCOMPARE(sheet.error, WorkbookError::None);
        QVERIFY2(sheet.rows.size() >= 2, "a header row and at least one item row");
        const QStringList& header = sheet.rows[0];
        for (const QString& column : columns)
            QVERIFY2(header.contains(column),
                     qPrintable(QStringLiteral("no column \"%1\" in the header row \"%2\"")
                                    .arg(column, header.join(QStringLiteral("\", \"")))));
    }

    void everyShippedCharacterHasAGlyph()
    {
        const QStringList workbooks = dataDir().entryList({QStringLiteral("*.xls")}, QDir::Files, QDir::Name);
        QCOMPARE(workbooks.size(), 10);
        for (const QString& name : workbooks) {
            const WorkbookSheet sheet = readWorksheet(dataDir().filePath(name), QStringLiteral("Sheet1"));
            QVERIFY2(sheet.error == WorkbookError::None, qPrintable(name));
            for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
                const QStringList& row = sheet.rows[r];
                for (qsizetype c = 0; c < row.size(); ++c)
                    check(row[c], QStringLiteral("%1 row %2 column \"%3\"")
                                      .arg(name).arg(r + 1).arg(sheet.rows[0].value(c)));
            }
        }

        // The typing texts 1.txt, 2.txt, ... as the test window reads them.
        int texts = 0;
        for (int n = 1; QFile::exists(dataDir().filePath(QStringLiteral("%1.txt").arg(n))); ++n) {
            QFile file(dataDir().filePath(QStringLiteral("%1.txt").arg(n)));
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QStringList lines = decodeCp936(file.readAll()).split(QStringLiteral("\r\n"));
            for (qsizetype l = 0; l < lines.size(); ++l)
                check(lines[l], QStringLiteral("%1.txt line %2").arg(n).arg(l + 1));
            ++texts;
        }
        QVERIFY2(texts >= 1, "no typing text 1.txt");

        // The key rhymes of the hint rows.
        for (const KeyRhyme& rhyme : KeyRhymes)
            check(rhyme.rhyme, QStringLiteral("the rhyme of key %1").arg(rhyme.key));

        qInfo("%d characters checked in %lld workbooks, %d texts and 25 rhymes", checked,
              qlonglong(workbooks.size()), texts);
        QStringList report;
        for (const auto& [c, places] : missing)
            report << QStringLiteral("%1 %2 in %3")
                          .arg(codePoint(c),
                               c == U'\uFFFD' ? QStringLiteral("(bytes that are no character of code page 936)")
                                              : QString::fromUcs4(&c, 1),
                               places.join(QStringLiteral("; ")));
        QVERIFY2(report.isEmpty(),
                 qPrintable(QStringLiteral("characters without a glyph in %1:\n").arg(song) + report.join(u'\n')));
    }
};

QTEST_MAIN(GlyphTest)
#include "tst_glyphs.moc"
