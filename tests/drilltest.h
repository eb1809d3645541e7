#pragma once

// Shared helpers of the drill tests: a scripted random sequence, a data
// folder with fixture workbooks under the names the drills read, and a
// registry over both.

#include "drills/engine/random.h"
#include "shell/registry.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <vector>

namespace qhjx::test {

// Returns the scripted numbers in turn, starting again from the first when
// the script runs out (0 with no script), and counts reseeds and draws.
class ScriptedRandom final : public RandomSource {
public:
    ScriptedRandom(std::initializer_list<float> script = {}) : script_(script) {}

    // A new script, read from its first number; the counts go back to 0.
    void script(std::initializer_list<float> numbers)
    {
        script_ = numbers;
        at_ = 0;
        reseeds = 0;
        draws = 0;
    }

    void reseed() override { ++reseeds; }
    float next() override
    {
        ++draws;
        if (script_.empty())
            return 0.0f;
        const float x = script_[at_];
        at_ = (at_ + 1) % script_.size();
        return x;
    }

    int reseeds = 0;
    int draws = 0;

private:
    std::vector<float> script_;
    std::size_t at_ = 0;
};

// A temporary data folder. add() copies the fixture workbook
// QHJX_FIXTURE_DIR/<fixture>.xls (made from tests/fixtures/<fixture>.tsv)
// into it as `workbook`, the fixed name a drill reads (jmz.xls, ...).
class DataFolder {
public:
    QString path() const { return dir_.path(); }

    bool add(const QString& fixture, const QString& workbook)
    {
        const QString from = QStringLiteral(QHJX_FIXTURE_DIR "/") + fixture + QStringLiteral(".xls");
        const QString to = QDir(dir_.path()).filePath(workbook);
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

    Tutor()
    {
        forms.onEnd = [] {};
        forms.onReport = [this](const QString& message) { reports << message; };
    }
};

} // namespace qhjx::test
