/*
 * Reads a whole worksheet into memory once, then serves its rows through a cursor that only moves
 * forward. The constructor matches the wanted headers to column indexes before it keeps the rows,
 * so a failure leaves rows_ empty and stands at the end of data at once. field looks ahead without
 * moving; MoveNext moves and rewrites the bound controls.
 */
#include "drills/engine/data_source.h"

#include "shell/ui.h"

#include <QDir>

#include <algorithm>

namespace qhjx {

namespace {

QString describe(WorkbookError error, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (error) {
    case WorkbookError::None:
        break;
    case WorkbookError::Missing:
        return QStringLiteral("找不到练习文件“%1”。").arg(file);
    case WorkbookError::Unreadable:
        return QStringLiteral("无法读取练习文件“%1”。").arg(file);
    case WorkbookError::NotExcel97:
        return QStringLiteral("练习文件“%1”不是 Excel 97 工作簿，或者已经损坏。").arg(file);
    case WorkbookError::NoSheet:
        return QStringLiteral("练习文件“%1”中没有工作表“Sheet1”。").arg(file);
    }
    return {};
}

} // namespace

DataSource::DataSource(const QString& path, std::vector<Binding> bindings)
{
    WorkbookSheet sheet = readWorksheet(path, QStringLiteral("Sheet1"));
    if (sheet.error != WorkbookError::None) {
        failure_ = describe(sheet.error, path);
        return;
    }
    // Row 0 holds the headers, which is why row_ starts at 1. A sheet without rows gives an empty
    // list here, so the first binding looked up fails.
    const QStringList header = sheet.rows.empty() ? QStringList() : sheet.rows.front();
    for (const Binding& binding : bindings) {
        const auto column = header.indexOf(binding.column);
        if (column < 0) {
            failure_ = QStringLiteral("练习文件“%1”的工作表“Sheet1”缺少列“%2”。")
                           .arg(QDir::toNativeSeparators(path), binding.column);
            return;
        }
        bound_.emplace_back(binding.control, static_cast<int>(column));
    }
    rows_ = std::move(sheet.rows);
    showRow(row_);
}

int DataSource::MoveNext(int rows)
{
    const std::size_t from = row_;
    // With a header and 10 item rows the size is 11: from row 1, a move by 24 stops at 11, gives
    // 10 and shows row 10.
    row_ = std::min(rows_.size(), row_ + static_cast<std::size_t>(std::max(rows, 0)));
    if (row_ != from)
        showRow(EOF_() ? row_ - 1 : row_);   // at the end of data, the last row read
    return static_cast<int>(row_ - from);
}

QString DataSource::field(const ui::Captioned* control, int ahead) const
{
    const std::size_t row = row_ + static_cast<std::size_t>(ahead);
    if (row >= rows_.size())
        return {};
    const QStringList& cells = rows_[row];
    for (const auto& [bound, column] : bound_)
        if (bound == control)
            return column < cells.size() ? cells[column] : QString();
    return {};
}

void DataSource::showRow(std::size_t row)
{
    if (row >= rows_.size())
        return;
    const QStringList& cells = rows_[row];
    // A row shorter than the bound column blanks the control, so the previous row's text does not
    // linger.
    for (const auto& [control, column] : bound_)
        control->setCaption(column < cells.size() ? cells[column] : QString());
}

} // namespace qhjx
