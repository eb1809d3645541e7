#pragma once

// What the end-to-end tests of the drill windows share: a data folder made
// of fixture workbooks, a scripted random generator, and readings of a drill
// window's hint rows and speed.

#include "drills/engine/drill.h"
#include "drills/engine/random.h"
#include "drills/engine/rhymes.h"
#include "drilltest.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>

namespace qhjx::e2e {

// The drills' draws, scripted: the numbers given, then 0 (Zero) or the
// script again (Cycle; a drill that draws at every tick takes a number 100
// times a second).
using test::ScriptedRandom;

// Copies the e2e fixture `fixture`.xls into `dir` under the drill's file name.
inline bool installWorkbook(const QTemporaryDir& dir, const char* fixture, const char* asName)
{
    const QString from = QStringLiteral(QHJX_E2E_FIXTURE_DIR "/%1.xls").arg(QLatin1String(fixture));
    return QFile::copy(from, dir.filePath(QLatin1String(asName)));
}

// The hint rows on show, as their numbers: "1234" when all four stand with
// heading and rhyme, "" when none; a row whose heading and rhyme label
// disagree shows as "?".
inline QString shownRows(const DrillWindow& w)
{
    const ui::Label* rows[4][2] = {{w.Label6, w.Label3}, {w.Label7, w.Label4}, {w.Label8, w.Label9},
                                   {w.Label15, w.Label14}};
    QString shown;
    for (int i = 0; i < 4; ++i) {
        const bool heading = rows[i][0]->shown(), rhyme = rows[i][1]->shown();
        if (heading != rhyme)
            shown += u'?';
        else if (heading)
            shown += QChar(u'1' + i);
    }
    return shown;
}

// The rhymes of the hint rows on show, one per row, in row order.
inline QStringList shownRhymes(const DrillWindow& w)
{
    QStringList rhymes;
    for (const ui::Label* rhyme : {w.Label3, w.Label4, w.Label9, w.Label14})
        if (rhyme->shown())
            rhymes << rhyme->caption();
    return rhymes;
}

// The rhymes that the hint rows show for `code`: one per letter, at most four.
inline QStringList rhymesOf(const QString& code)
{
    QStringList rhymes;
    for (QChar letter : code.left(4))
        rhymes << *RhymeForKey(QString(letter));
    return rhymes;
}

// Whether `caption`, a speed shown at some tick from `ticksBefore` to
// `ticksAfter`, is the speed of `right` answers at one of those ticks with F
// seconds a tick (the speed falls as the ticks grow).
inline bool speedShownBetween(const QString& caption, qint64 right, qint64 ticksBefore, qint64 ticksAfter,
                              double secondsPerTick)
{
    bool number = false;
    const qint64 speed = caption.toLongLong(&number);
    return number && speed <= speedText(right, std::max<qint64>(ticksBefore, 1), secondsPerTick).toLongLong()
        && speed >= speedText(right, ticksAfter, secondsPerTick).toLongLong();
}

} // namespace qhjx::e2e
