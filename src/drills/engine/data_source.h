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
    // Moves the cursor on by `rows` rows (never past the end of data) and
    // shows the row it then stands at in the bound controls; at the end of
    // data they keep the last row read. A load moves over all its rows at
    // once, so the controls are written once, as row-by-row moves would
    // have left them: nothing can look at them in between, the load runs
    // inside one handler. Gives the number of rows moved over.
    int MoveNext(int rows = 1);

    // The text, in the column that `control` is bound to, of the row `ahead`
    // rows after the current one; empty past the end of data or for a
    // control that is not bound.
    QString field(const ui::Captioned* control, int ahead = 0) const;
    // Item rows from the current one to the end of data.
    int rowsLeft() const { return static_cast<int>(rows_.size() - std::min(row_, rows_.size())); }

    // Why the workbook cannot serve this drill, in words for the learner; empty when it can.
    const QString& failure() const { return failure_; }

private:
    void showRow(std::size_t row);

    std::vector<QStringList> rows_;
    std::vector<std::pair<ui::Captioned*, int>> bound_;   // control, column index
    std::size_t row_ = 1;
    QString failure_;
};

} // namespace qhjx
