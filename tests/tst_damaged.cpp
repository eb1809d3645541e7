// Every workbook of the fuzzer's seed corpus, put in a drill's place: a
// damaged one is told to the learner in one message naming the file when the
// drill is opened, the drill does not open, and the tutor goes on.

#include "drilltest.h"

#include "drills/codes/sub9.h"
#include "drills/roots/sub1.h"
#include "drills/engine/workbook.h"
#include "shell/tot1.h"

#include <QDirIterator>

using namespace qhjx;

class DamagedTest : public QObject {
    Q_OBJECT

private slots:
    void corpus_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator it(QStringLiteral(QHJX_SOURCE_DIR "/fuzz/corpus"), QDir::Files);
        while (it.hasNext()) {
            it.next();
            QTest::newRow(qPrintable(it.fileName())) << it.filePath();
        }
    }
    void corpus()
    {
        QFETCH(QString, file);
        test::Tutor tutor;
        const QString jmz = QDir(tutor.data.path()).filePath(QStringLiteral("jmz.xls"));
        QVERIFY(QFile::copy(file, jmz));
        const WorkbookSheet sheet = readWorksheet(jmz, QStringLiteral("Sheet1"));
        const bool damaged = sheet.error != WorkbookError::None;

        tutor.forms.tot1().show();
        tutor.forms.sub9().show();
        if (damaged) {
            QCOMPARE(tutor.reports.size(), 1);
            QVERIFY(tutor.reports.front().contains(QDir::toNativeSeparators(jmz)));
            QVERIFY(!tutor.forms.sub9().isLoaded());
            QVERIFY(tutor.forms.tot1().isVisible());
        } else {
            // A sound workbook without the drill's columns is named by its missing column.
            const bool usable = sheet.rows.size() > 0 && sheet.rows.front().contains(QStringLiteral("键名字"));
            QCOMPARE(tutor.reports.isEmpty(), usable);
            if (!usable)
                QVERIFY(tutor.reports.front().contains(QStringLiteral("缺少列“")));
        }
        // The tutor goes on: another drill opens and ticks.
        QVERIFY(tutor.data.add(QStringLiteral("min_kj"), QStringLiteral("kj.xls")));
        tutor.forms.sub1().show();
        QVERIFY(tutor.forms.sub1().isVisible());
        QVERIFY(!tutor.forms.ended());
    }
};

QTEST_MAIN(DamagedTest)
#include "tst_damaged.moc"
