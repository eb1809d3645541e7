#pragma once

#include "drills/engine/workbook.h"

#include <QString>

#include <vector>

namespace qhjx {

namespace ui { class Captioned; }

// The hidden data source of a drill window: worksheet Sheet1 of the drill's
// workbook, opened when the window is loaded, with a forward cursor over the
// item rows and the controls bound to its columns.
class DataSource {
public:
    struct Binding {
        ui::Captioned* control;
        QString column;   // the header text, matched exactly
    };

    // Opens the workbook with the cursor on the first item row and shows
    // that row in the bound controls.
    DataSource(const QString& path, std::vector<Binding> bindings);

    // Past the last item row (at once for a sheet without item rows, and
    // for a workbook that could not be used).
    bool EOF_() const { return row_ >= rows_.size(); }
    // Moves to the next row and shows it in the bound controls. At the end
    // of data the bound controls keep the last row read.
    void MoveNext();

    // The text of the current row in the column that `control` is bound
    // to; empty at the end of data or for a control that is not bound.
    QString field(const ui::Captioned* control) const;

    // Why the workbook cannot serve this drill, in words for the learner; empty when it can.
    const QString& failure() const { return failure_; }

private:
    void showRow();

    std::vector<QStringList> rows_;
    std::vector<std::pair<ui::Captioned*, int>> bound_;   // control, column index
    std::size_t row_ = 1;
    QString failure_;
};

} // namespace qhjx
