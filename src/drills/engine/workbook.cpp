// Reading a worksheet of an Excel 97 (.xls) workbook as text.
//
// libgsf opens the compound file and hands over the workbook stream; the
// records of that stream are read here.  Everything read from the file is
// treated as hostile: every length and offset is checked against the bytes
// that are really there, and no loop runs longer than the stream is long.
// Any damage found on the way surfaces as WorkbookError::NotExcel97, so the
// learner is told the file is damaged rather than shown half a drill.

#include "drills/engine/workbook.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

// Qt's `signals` keyword would clash with glib's struct members of that name.
#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#include <gsf/gsf-infile-impl.h>
#pragma pop_macro("signals")

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>

namespace qhjx {

namespace {

// Record types of the workbook stream.
enum : std::uint16_t {
    RecFormula = 0x0006,
    RecEof = 0x000A,
    RecFilePass = 0x002F,
    RecContinue = 0x003C,
    RecBoundSheet = 0x0085,
    RecMulRk = 0x00BD,
    RecMulBlank = 0x00BE,
    RecRString = 0x00D6,
    RecSst = 0x00FC,
    RecLabelSst = 0x00FD,
    RecBlank = 0x0201,
    RecNumber = 0x0203,
    RecLabel = 0x0204,
    RecBoolErr = 0x0205,
    RecString = 0x0207,
    RecRk = 0x027E,
    RecBof = 0x0809,
};

constexpr std::uint16_t Biff8 = 0x0600;
constexpr std::uint16_t BofGlobals = 0x0005;
constexpr std::uint16_t BofWorksheet = 0x0010;
constexpr int MaxColumns = 256; // columns A..IV

// Thrown wherever the stream turns out to be damaged; caught at the top.
struct Damaged {};

std::uint16_t le16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

double leDouble(const std::uint8_t* p)
{
    const std::uint64_t bits = std::uint64_t(le32(p)) | (std::uint64_t(le32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

struct Bytes {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

struct Record {
    std::uint16_t type = 0;
    Bytes body;
};

// Walks the records of the stream from a given offset.
class RecordReader {
public:
    RecordReader(Bytes stream, std::size_t offset) : m_stream(stream), m_pos(offset) {}

    // The next record; false at the clean end of the stream.  A record that
    // runs past the end of the stream is damage.
    bool next(Record& rec)
    {
        if (m_pos >= m_stream.size)
            return false;
        if (m_stream.size - m_pos < 4)
            throw Damaged{};
        const std::uint8_t* head = m_stream.data + m_pos;
        const std::size_t length = le16(head + 2);
        if (m_stream.size - m_pos - 4 < length)
            throw Damaged{};
        rec.type = le16(head);
        rec.body = {head + 4, length};
        m_pos += 4 + length;
        return true;
    }

    // The bodies of the CONTINUE records that follow, appended to `parts`.
    void takeContinues(std::vector<Bytes>& parts)
    {
        for (;;) {
            const std::size_t saved = m_pos;
            Record rec;
            if (!next(rec))
                return;
            if (rec.type != RecContinue) {
                m_pos = saved;
                return;
            }
            parts.push_back(rec.body);
        }
    }

private:
    Bytes m_stream;
    std::size_t m_pos;
};

// A record body together with its CONTINUE records, read as one run of
// bytes, except for the characters of a string: where those are cut by a
// CONTINUE, the continued part starts with a fresh option byte that says
// whether the rest is 8-bit or 16-bit.
class Chain {
public:
    explicit Chain(std::vector<Bytes> parts) : m_parts(std::move(parts)) {}

    bool atEnd()
    {
        while (m_part < m_parts.size() && m_off == m_parts[m_part].size) {
            ++m_part;
            m_off = 0;
        }
        return m_part >= m_parts.size();
    }

    std::uint8_t byte()
    {
        if (atEnd())
            throw Damaged{};
        return m_parts[m_part].data[m_off++];
    }

    std::uint16_t u16()
    {
        const std::uint16_t lo = byte();
        return std::uint16_t(lo | (byte() << 8));
    }

    std::uint32_t u32()
    {
        const std::uint32_t lo = u16();
        return lo | (std::uint32_t(u16()) << 16);
    }

    void skip(std::uint64_t n)
    {
        while (n > 0) {
            if (atEnd())
                throw Damaged{};
            const std::size_t take = std::size_t(std::min<std::uint64_t>(n, m_parts[m_part].size - m_off));
            m_off += take;
            n -= take;
        }
    }

    // `count` characters, 16-bit if `wide`, else 8-bit (the low byte of a
    // UTF-16 code unit).
    QString chars(std::size_t count, bool wide)
    {
        QString text;
        text.resize(qsizetype(count));
        char16_t* out = reinterpret_cast<char16_t*>(text.data());
        std::size_t done = 0;
        while (done < count) {
            if (m_part >= m_parts.size())
                throw Damaged{};
            if (m_off == m_parts[m_part].size) {
                // The characters go on in the next CONTINUE record.
                if (++m_part >= m_parts.size())
                    throw Damaged{};
                m_off = 0;
                wide = (byte() & 0x01) != 0;
                continue;
            }
            const Bytes& part = m_parts[m_part];
            const std::uint8_t* in = part.data + m_off;
            const std::size_t left = part.size - m_off;
            if (wide) {
                const std::size_t n = std::min(count - done, left / 2);
                if (n == 0) // a character cut in half
                    throw Damaged{};
                for (std::size_t i = 0; i < n; ++i)
                    out[done + i] = char16_t(le16(in + 2 * i));
                done += n;
                m_off += 2 * n;
            } else {
                const std::size_t n = std::min(count - done, left);
                for (std::size_t i = 0; i < n; ++i)
                    out[done + i] = char16_t(in[i]);
                done += n;
                m_off += n;
            }
        }
        return text;
    }

    // A string with a 16-bit character count, an option byte and, where
    // the options say so, formatting runs and phonetic data (both skipped).
    QString unicodeString()
    {
        const std::uint16_t count = u16();
        return stringBody(count);
    }

    QString stringBody(std::size_t count)
    {
        const std::uint8_t options = byte();
        std::uint16_t runs = 0;
        std::uint32_t phonetic = 0;
        if (options & 0x08)
            runs = u16();
        if (options & 0x04)
            phonetic = u32();
        QString text = chars(count, (options & 0x01) != 0);
        skip(std::uint64_t(runs) * 4);
        skip(phonetic);
        return text;
    }

private:
    std::vector<Bytes> m_parts;
    std::size_t m_part = 0;
    std::size_t m_off = 0;
};

QString numberText(double v)
{
    if (!std::isfinite(v))
        return {};
    if (v == 0)
        return QStringLiteral("0"); // also for -0
    // Shortest text that reads back as the same double; plain decimals for
    // every magnitude a drill could hold, exponents only for the extremes.
    const double magnitude = std::fabs(v);
    const auto format = (magnitude >= 1e-6 && magnitude < 1e21) ? std::chars_format::fixed
                                                                 : std::chars_format::general;
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, format);
    if (result.ec != std::errc())
        return {};
    return QString::fromLatin1(buf, result.ptr - buf);
}

double rkValue(std::uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    if (rk & 0x01)
        v /= 100;
    return v;
}

// The cells read so far, row by row.
class Grid {
public:
    void set(std::uint16_t row, std::uint16_t col, const QString& text)
    {
        if (col >= MaxColumns)
            return;
        if (text.isEmpty()) {
            if (row < m_rows.size() && col < m_rows[row].size())
                m_rows[row][col].clear();
            return;
        }
        if (row >= m_rows.size())
            m_rows.resize(std::size_t(row) + 1);
        QStringList& cells = m_rows[row];
        if (col >= cells.size())
            cells.resize(col + 1);
        cells[col] = text;
    }

    std::vector<QStringList> take()
    {
        for (QStringList& cells : m_rows) {
            while (!cells.isEmpty() && cells.constLast().isEmpty())
                cells.removeLast();
        }
        while (!m_rows.empty() && m_rows.back().isEmpty())
            m_rows.pop_back();
        return std::move(m_rows);
    }

private:
    std::vector<QStringList> m_rows;
};

struct Globals {
    std::vector<QString> sst;
    struct Sheet {
        QString name;
        std::uint32_t offset = 0;
        std::uint8_t kind = 0;
    };
    std::vector<Sheet> sheets;
};

void checkBof(const Record& rec, std::uint16_t kind)
{
    if (rec.type != RecBof || rec.body.size < 4 || le16(rec.body.data) != Biff8
        || le16(rec.body.data + 2) != kind)
        throw Damaged{};
}

void readSst(Chain& chain, std::vector<QString>& sst, std::size_t streamSize)
{
    chain.u32(); // total number of references
    const std::uint32_t unique = chain.u32();
    // Each string takes at least three bytes, which bounds the count a
    // damaged header can claim.
    sst.reserve(std::min<std::size_t>(unique, streamSize / 3));
    for (std::uint32_t i = 0; i < unique && !chain.atEnd(); ++i)
        sst.push_back(chain.unicodeString());
}

Globals readGlobals(Bytes stream)
{
    Globals globals;
    RecordReader reader(stream, 0);
    Record rec;
    if (!reader.next(rec))
        throw Damaged{};
    checkBof(rec, BofGlobals);
    bool sstSeen = false;
    while (reader.next(rec)) {
        const Bytes& b = rec.body;
        switch (rec.type) {
        case RecEof:
            return globals;
        case RecFilePass: // encrypted: nothing past here can be read
            throw Damaged{};
        case RecBoundSheet: {
            if (b.size < 8)
                throw Damaged{};
            Globals::Sheet sheet;
            sheet.offset = le32(b.data);
            sheet.kind = b.data[5];
            Chain name({{b.data + 7, b.size - 7}});
            sheet.name = name.chars(b.data[6], (name.byte() & 0x01) != 0);
            globals.sheets.push_back(std::move(sheet));
            break;
        }
        case RecSst: {
            std::vector<Bytes> parts{b};
            reader.takeContinues(parts);
            if (sstSeen)
                break;
            sstSeen = true;
            Chain chain(std::move(parts));
            readSst(chain, globals.sst, stream.size);
            break;
        }
        default:
            break;
        }
    }
    throw Damaged{}; // no EOF: the stream was cut short
}

std::vector<QStringList> readCells(Bytes stream, std::size_t offset, const std::vector<QString>& sst)
{
    RecordReader reader(stream, offset);
    Record rec;
    if (!reader.next(rec))
        throw Damaged{};
    checkBof(rec, BofWorksheet);

    Grid grid;
    int depth = 1; // embedded charts bring BOF..EOF substreams of their own
    bool pendingString = false; // a formula whose text result follows in a STRING record
    std::uint16_t pendingRow = 0, pendingCol = 0;
    const auto need = [](const Bytes& b, std::size_t n) {
        if (b.size < n)
            throw Damaged{};
    };

    while (reader.next(rec)) {
        const Bytes& b = rec.body;
        if (rec.type == RecBof) {
            ++depth;
            continue;
        }
        if (rec.type == RecEof) {
            if (--depth == 0)
                return grid.take();
            continue;
        }
        if (depth != 1)
            continue;
        if (rec.type == RecString) {
            std::vector<Bytes> parts{b};
            reader.takeContinues(parts);
            if (pendingString) {
                Chain chain(std::move(parts));
                grid.set(pendingRow, pendingCol, chain.unicodeString());
                pendingString = false;
            }
            continue;
        }

        switch (rec.type) {
        case RecLabelSst: {
            need(b, 10);
            const std::uint32_t index = le32(b.data + 6);
            if (index >= sst.size())
                throw Damaged{};
            grid.set(le16(b.data), le16(b.data + 2), sst[index]);
            break;
        }
        case RecLabel:
        case RecRString: {
            need(b, 9);
            Chain chain({{b.data + 6, b.size - 6}});
            const std::uint16_t count = chain.u16();
            const bool wide = (chain.byte() & 0x01) != 0;
            grid.set(le16(b.data), le16(b.data + 2), chain.chars(count, wide));
            break;
        }
        case RecNumber:
            need(b, 14);
            grid.set(le16(b.data), le16(b.data + 2), numberText(leDouble(b.data + 6)));
            break;
        case RecRk:
            need(b, 10);
            grid.set(le16(b.data), le16(b.data + 2), numberText(rkValue(le32(b.data + 6))));
            break;
        case RecMulRk: {
            need(b, 6);
            const std::uint16_t row = le16(b.data);
            const std::uint16_t first = le16(b.data + 2);
            const std::size_t count = (b.size - 6) / 6;
            for (std::size_t i = 0; i < count && first + i < MaxColumns; ++i)
                grid.set(row, std::uint16_t(first + i), numberText(rkValue(le32(b.data + 4 + 6 * i + 2))));
            break;
        }
        case RecBoolErr:
            need(b, 8);
            // A boolean reads as True or False, an error value as an empty cell.
            grid.set(le16(b.data), le16(b.data + 2),
                     b.data[7] ? QString() : b.data[6] ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case RecBlank:
            need(b, 6);
            grid.set(le16(b.data), le16(b.data + 2), QString());
            break;
        case RecMulBlank: {
            need(b, 6);
            const std::uint16_t row = le16(b.data);
            const std::uint16_t first = le16(b.data + 2);
            const std::size_t count = (b.size - 6) / 2;
            for (std::size_t i = 0; i < count && first + i < MaxColumns; ++i)
                grid.set(row, std::uint16_t(first + i), QString());
            break;
        }
        case RecFormula: {
            need(b, 14);
            const std::uint16_t row = le16(b.data);
            const std::uint16_t col = le16(b.data + 2);
            const std::uint8_t* result = b.data + 6;
            pendingString = false;
            if (le16(result + 6) != 0xFFFF) {
                grid.set(row, col, numberText(leDouble(result)));
                break;
            }
            switch (result[0]) {
            case 0: // text, in the STRING record that follows
                pendingString = true;
                pendingRow = row;
                pendingCol = col;
                grid.set(row, col, QString());
                break;
            case 1:
                grid.set(row, col, result[2] ? QStringLiteral("True") : QStringLiteral("False"));
                break;
            default: // an error value or the empty text
                grid.set(row, col, QString());
                break;
            }
            continue; // keep pendingString
        }
        default:
            continue; // formatting, shared formulas and the like
        }
        pendingString = false;
    }
    throw Damaged{}; // no EOF: the stream was cut short
}

WorkbookSheet readStream(Bytes stream, const QString& sheetName)
{
    WorkbookSheet result;
    try {
        const Globals globals = readGlobals(stream);
        const auto sheet = std::find_if(globals.sheets.begin(), globals.sheets.end(), [&](const auto& s) {
            return s.kind == 0 && s.name == sheetName;
        });
        if (sheet == globals.sheets.end()) {
            result.error = WorkbookError::NoSheet;
            return result;
        }
        result.rows = readCells(stream, sheet->offset, globals.sst);
    } catch (const Damaged&) {
        result.rows.clear();
        result.error = WorkbookError::NotExcel97;
    }
    return result;
}

struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

Q_LOGGING_CATEGORY(lcWorkbook, "qhjx.workbook", QtWarningMsg)

// libgsf complains on stderr about every damaged compound file it is given;
// the reader reports those as NotExcel97 itself, so the complaints only go
// to the debug log (QT_LOGGING_RULES="qhjx.workbook.debug=true").
void logGsf(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer)
{
    qCDebug(lcWorkbook, "%s: %s", domain, message);
}

void initGsf()
{
    static const bool done = [] {
        gsf_init();
        const auto levels = GLogLevelFlags(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE
                                           | G_LOG_LEVEL_INFO | G_LOG_LEVEL_DEBUG);
        for (const char* domain : {"libgsf:msole", "libgsf"})
            g_log_set_handler(domain, levels, logGsf, nullptr);
        return true;
    }();
    (void)done;
}

// The child `i` of the compound file.  Asked of the class directly: the
// public gsf_infile_child_by_index() prints a warning for every child a
// damaged file cannot deliver, where a null answer is all we need.
GRef<GsfInput> child(GsfInfile* ole, int i)
{
    GError* error = nullptr;
    GsfInput* input = G_TYPE_INSTANCE_GET_CLASS(ole, GSF_INFILE_TYPE, GsfInfileClass)->child_by_index(ole, i, &error);
    g_clear_error(&error);
    return GRef<GsfInput>(input);
}

// The workbook stream of the compound file: "Workbook", or the older name
// "Book" (which only counts if what it holds turns out to be BIFF8).
GRef<GsfInput> workbookStream(GsfInfile* ole)
{
    const int count = gsf_infile_num_children(ole);
    int book = -1;
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(ole, i);
        if (!name)
            continue;
        if (g_ascii_strcasecmp(name, "Workbook") == 0)
            return child(ole, i);
        if (book < 0 && g_ascii_strcasecmp(name, "Book") == 0)
            book = i;
    }
    return book >= 0 ? child(ole, book) : nullptr;
}

WorkbookSheet readContainer(GsfInput* input, const QString& sheetName)
{
    WorkbookSheet result;
    result.error = WorkbookError::NotExcel97;

    GError* error = nullptr;
    GRef<GsfInfile> ole(gsf_infile_msole_new(input, &error));
    g_clear_error(&error);
    if (!ole)
        return result;
    GRef<GsfInput> stream = workbookStream(ole.get());
    if (!stream || (GSF_IS_INFILE(stream.get()) && gsf_infile_num_children(GSF_INFILE(stream.get())) >= 0))
        return result; // missing, or a storage rather than a stream
    // A stream cannot hold more than the file it lives in; a size beyond
    // that comes from a damaged directory.
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size <= 0 || size > gsf_input_size(input))
        return result;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!gsf_input_read(stream.get(), bytes.size(), bytes.data()))
        return result;
    return readStream({bytes.data(), bytes.size()}, sheetName);
}

} // namespace

WorkbookSheet readWorksheet(const QString& path, const QString& sheetName)
{
    WorkbookSheet result;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        result.error = WorkbookError::Missing;
        return result;
    }
    // Only a regular file: a directory cannot be read, and a FIFO or a
    // device would block or never end.
    if (!info.isFile()) {
        result.error = WorkbookError::Unreadable;
        return result;
    }
    initGsf();
    GError* error = nullptr;
    GRef<GsfInput> input(gsf_input_stdio_new(QFile::encodeName(path).constData(), &error));
    if (!input) {
        const bool gone = error && error->domain == G_FILE_ERROR && error->code == G_FILE_ERROR_NOENT;
        g_clear_error(&error);
        result.error = gone ? WorkbookError::Missing : WorkbookError::Unreadable;
        return result;
    }
    return readContainer(input.get(), sheetName);
}

WorkbookSheet readWorksheet(const std::uint8_t* data, std::size_t size, const QString& sheetName)
{
    initGsf();
    WorkbookSheet result;
    result.error = WorkbookError::NotExcel97;
    if (!data || size == 0 || size > std::size_t(G_MAXINT64))
        return result;
    GRef<GsfInput> input(gsf_input_memory_new(data, gsf_off_t(size), FALSE));
    if (!input)
        return result;
    return readContainer(input.get(), sheetName);
}

} // namespace qhjx
