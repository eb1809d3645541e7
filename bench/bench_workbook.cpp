// Opening and reading a drill workbook of 1,001 rows (header and 1,000
// characters), from disk and from memory.

#include "drills/engine/workbook.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

const QString Path = QStringLiteral(QHJX_BENCH_DIR "/drill_1001.xls");
const QString Sheet = QStringLiteral("Sheet1");

bool check(benchmark::State& state, const qhjx::WorkbookSheet& sheet)
{
    // The row count is tested before back() is called, so an empty result fails here without
    // reaching for a last row. Only the last row's width is looked at.
    if (sheet.error != qhjx::WorkbookError::None || sheet.rows.size() != 1001 || sheet.rows.back().size() != 4) {
        state.SkipWithError("drill_1001.xls did not read as 1,001 rows of 4 cells");
        return false;
    }
    return true;
}

void BM_ReadWorkbookFile(benchmark::State& state)
{
    // This untimed read settles whether the workbook is usable; after SkipWithError the function
    // leaves before the timing loop.
    if (!check(state, qhjx::readWorksheet(Path, Sheet)))
        return;
    for (auto _ : state) {
        qhjx::WorkbookSheet sheet = qhjx::readWorksheet(Path, Sheet);
        // Marks the otherwise unused result as needed, so the compiler cannot drop the work being
        // timed.
        benchmark::DoNotOptimize(sheet);
    }
}
BENCHMARK(BM_ReadWorkbookFile)->Unit(benchmark::kMillisecond);

void BM_ReadWorkbookMemory(benchmark::State& state)
{
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("drill_1001.xls missing");
        return;
    }
    const QByteArray bytes = file.readAll();
    // A view into bytes, not a copy: bytes must stay alive and unchanged through the loop.
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    if (!check(state, qhjx::readWorksheet(data, std::size_t(bytes.size()), Sheet)))
        return;
    for (auto _ : state) {
        qhjx::WorkbookSheet sheet = qhjx::readWorksheet(data, std::size_t(bytes.size()), Sheet);
        benchmark::DoNotOptimize(sheet);
    }
    // The rate counts the file's bytes, once per iteration.
    state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ReadWorkbookMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
