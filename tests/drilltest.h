#pragma once

// Shared helpers of the drill tests: a scripted random sequence, a data
// folder with fixture workbooks under the names the drills read, and a
// registry over both.

#include "drills/engine/drill.h"
#include "drills/engine/random.h"
#include "shell/registry.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <utility>
#include <vector>

namespace qhjx::test {

// Returns the scripted numbers in turn and counts reseeds and draws. When
// the script runs out it starts again from its first number (Cycle) or
// hands out 0 from then on (Zero); with no script every draw is 0.
class ScriptedRandom final : public RandomSource {
public:
    enum class WhenOut { Cycle, Zero };

    explicit ScriptedRandom(WhenOut whenOut = WhenOut::Cycle) : whenOut_(whenOut) {}

    // A new script, read from its first number; the counts go back to 0.
    void script(std::vector<float> numbers)
    {
        script_ = std::move(numbers);
        at_ = 0;
        reseeds = 0;
        draws = 0;
    }

    void reseed() override { ++reseeds; }
    float next() override
    {
        ++draws;
        if (at_ == script_.size()) {
            if (whenOut_ == WhenOut::Zero || script_.empty())
                return 0.0f;
            at_ = 0;
        }
        return script_[at_++];
    }

    int reseeds = 0;
    int draws = 0;   // every number taken, the 0s past the script's end included

private:
    WhenOut whenOut_;
    std::vector<float> script_;
    std::size_t at_ = 0;
};

// A temporary data folder. add() copies the fixture workbook
// QHJX_FIXTURE_DIR/<fixture>.xls (made from tests/fixtures/<fixture>.tsv)
// into it as `workbook`, the fixed name a drill reads (jmz.xls, ...).
class DataFolder {
public:
    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& fileName) const { return QDir(dir_.path()).filePath(fileName); }

    bool add(const QString& fixture, const QString& workbook)
    {
        const QString from = QStringLiteral(QHJX_FIXTURE_DIR "/") + fixture + QStringLiteral(".xls");
        const QString to = filePath(workbook);
        QFile::remove(to);
        return QFile::copy(from, to);
    }

private:
    QTemporaryDir dir_;
};

// A tutor over a data folder and a scripted random sequence; ending the
// program and the learner's messages are recorded, not acted on.
struct Tutor {
    DataFolder data;
    ScriptedRandom random;
    Registry forms{data.path(), random};
    QStringList reports;

    explicit Tutor(ScriptedRandom::WhenOut whenOut = ScriptedRandom::WhenOut::Cycle) : random(whenOut)
    {
        forms.onEnd = [] {};
        forms.onReport = [this](const QString& message) { reports << message; };
    }
};

// The items that Enter can bring up: Enter pressed once for each of a sweep
// of random numbers finer than the pool, the item shown each time.
inline QSet<QString> itemsDrawn(ScriptedRandom& random, DrillForm& form)
{
    constexpr int steps = 2048;
    std::vector<float> sweep;
    for (int i = 0; i < steps; ++i)
        sweep.push_back((float(i) + 0.5f) / float(steps));
    random.script(sweep);
    QSet<QString> drawn;
    for (int i = 0; i < steps; ++i) {
        int enter = 13;
        form.Text1_KeyDown(enter, 0);
        drawn.insert(form.ui->Label1->caption());
    }
    return drawn;
}

} // namespace qhjx::test
