#pragma once

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qhjx {

// Why a workbook could not be read.
enum class WorkbookError {
    None,
    Missing,      // no file at the path
    Unreadable,   // the file exists but cannot be opened or read
    NotExcel97,   // not a compound file with a BIFF8 workbook stream, or the stream is damaged
    NoSheet,      // the workbook has no worksheet of the asked name
};

// One worksheet read as text. rows[0] is the first row of the sheet (the
// column names); every cell is text: numbers in their shortest decimal form,
// a formula as its cached result, an empty cell as the empty text. Rows run
// from the sheet's first row to the last row that holds a non-empty cell;
// a row that holds no cell in between is an empty list.
//
// How cells read: a row's list ends at its last non-empty cell (blank cells
// that only carry formatting leave no trace, whichever program wrote the
// file); a boolean reads as "True" or "False"; an error value (#N/A, #DIV/0!
// and the like) reads as the empty text, as does a formula whose cached
// result is an error.  Numbers are written without an exponent unless they
// are smaller than 1e-6 or at least 1e21.
//
// A damaged workbook (a record running past the end of its stream, a text
// cell pointing past the shared-string table, a sheet without its end
// record) and an encrypted one read as NotExcel97, never as part of a sheet.
struct WorkbookSheet {
    WorkbookError error = WorkbookError::None;
    std::vector<QStringList> rows;
};

// Reads the worksheet `sheetName` (matched exactly, case and blanks
// included; a chart sheet of that name does not count) of the Excel 97
// workbook at `path`.  Anything but a regular file (a directory, a FIFO, a
// device) is Unreadable.
WorkbookSheet readWorksheet(const QString& path, const QString& sheetName);

// The same for a workbook held in memory (any bytes at all: never crashes,
// hangs or reads out of bounds).
WorkbookSheet readWorksheet(const std::uint8_t* data, std::size_t size, const QString& sheetName);

} // namespace qhjx
