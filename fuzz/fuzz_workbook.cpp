// Feeds arbitrary bytes to the workbook reader.  Besides the sanitizers'
// findings, a result that breaks the reader's promises is a finding too.

#include "drills/engine/workbook.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QString sheet = QStringLiteral("Sheet1");
    const qhjx::WorkbookSheet result = qhjx::readWorksheet(data, size, sheet);
    if (result.error != qhjx::WorkbookError::None && !result.rows.empty())
        __builtin_trap(); // an error comes with no rows
    if (result.rows.size() > 65536)
        __builtin_trap(); // more rows than a worksheet has
    if (!result.rows.empty() && result.rows.back().isEmpty())
        __builtin_trap(); // rows end at the last one with a non-empty cell
    for (const QStringList& row : result.rows) {
        if (row.size() > 256 || (!row.isEmpty() && row.constLast().isEmpty()))
            __builtin_trap(); // at most 256 columns, a row ends at its last non-empty cell
    }
    return 0;
}
