#pragma once

// Builds Excel 97 workbooks byte by byte, for streams no spreadsheet program
// writes on purpose: every RK encoding, strings switching between 8-bit and
// 16-bit characters at a CONTINUE boundary, damaged records.  The records go
// into a compound file written by libgsf.

#include <QByteArray>
#include <QString>

#pragma push_macro("signals")
#undef signals
#include <gsf/gsf.h>
#pragma pop_macro("signals")

#include <cstdint>
#include <cstring>
#include <vector>

namespace biff {

inline QByteArray u8(unsigned v) { return QByteArray(1, char(v & 0xFF)); }

inline QByteArray u16(unsigned v)
{
    QByteArray b;
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
    return b;
}

inline QByteArray u32(std::uint32_t v) { return u16(v & 0xFFFF) + u16(v >> 16); }

inline QByteArray f64(double v)
{
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(std::uint32_t(bits)) + u32(std::uint32_t(bits >> 32));
}

// Characters only, 8-bit (Latin-1) or 16-bit.
inline QByteArray chars(const QString& s, bool wide)
{
    QByteArray b;
    for (QChar c : s)
        b += wide ? u16(c.unicode()) : u8(c.unicode());
    return b;
}

inline bool needsWide(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

// A string with a 16-bit length and an option byte, no runs.
inline QByteArray xlString(const QString& s)
{
    const bool wide = needsWide(s);
    return u16(unsigned(s.size())) + u8(wide ? 1 : 0) + chars(s, wide);
}

inline QByteArray record(unsigned type, const QByteArray& body)
{
    return u16(type) + u16(unsigned(body.size())) + body;
}

enum : unsigned {
    Formula = 0x0006, Eof = 0x000A, FilePass = 0x002F, Continue = 0x003C, BoundSheet = 0x0085,
    MulRk = 0x00BD, MulBlank = 0x00BE, RString = 0x00D6, Sst = 0x00FC, LabelSst = 0x00FD,
    Blank = 0x0201, Number = 0x0203, Label = 0x0204, BoolErr = 0x0205, String = 0x0207,
    ShrFmla = 0x04BC, Rk = 0x027E, Bof = 0x0809,
};

inline QByteArray bof(unsigned kind, unsigned version = 0x0600)
{
    return record(Bof, u16(version) + u16(kind) + QByteArray(12, '\0'));
}
inline QByteArray eof() { return record(Eof, {}); }

inline QByteArray cell(unsigned row, unsigned col) { return u16(row) + u16(col) + u16(0x0F); }

inline QByteArray labelSst(unsigned row, unsigned col, std::uint32_t index)
{
    return record(LabelSst, cell(row, col) + u32(index));
}
inline QByteArray label(unsigned row, unsigned col, const QString& s)
{
    return record(Label, cell(row, col) + xlString(s));
}
inline QByteArray number(unsigned row, unsigned col, double v) { return record(Number, cell(row, col) + f64(v)); }
inline QByteArray rk(unsigned row, unsigned col, std::uint32_t v) { return record(Rk, cell(row, col) + u32(v)); }
inline QByteArray blank(unsigned row, unsigned col) { return record(Blank, cell(row, col)); }
inline QByteArray boolErr(unsigned row, unsigned col, unsigned value, bool error)
{
    return record(BoolErr, cell(row, col) + u8(value) + u8(error ? 1 : 0));
}
// A formula cell whose cached result is the given eight bytes.
inline QByteArray formula(unsigned row, unsigned col, const QByteArray& result)
{
    // flags, chn, then the expression "=1" (ptgInt 1)
    return record(Formula, cell(row, col) + result + u16(0) + u32(0) + u16(3) + u8(0x1E) + u16(1));
}
inline QByteArray special(unsigned type, unsigned value = 0)
{
    return u8(type) + u8(0) + u8(value) + u8(0) + u16(0) + u16(0xFFFF);
}

// The SST record alone, for strings that fit in it.
inline QByteArray sst(const std::vector<QString>& strings)
{
    QByteArray body = u32(std::uint32_t(strings.size())) + u32(std::uint32_t(strings.size()));
    for (const QString& s : strings)
        body += xlString(s);
    return record(Sst, body);
}

struct Sheet {
    QString name;
    QByteArray cells; // records between the sheet's BOF and EOF
    unsigned kind = 0; // 0 worksheet, 2 chart
    bool wideName = false; // store the name as 16-bit even if 8-bit would do
};

inline QByteArray boundSheet(std::uint32_t offset, const Sheet& sheet)
{
    const bool wide = sheet.wideName || needsWide(sheet.name);
    return record(BoundSheet, u32(offset) + u8(0) + u8(sheet.kind) + u8(unsigned(sheet.name.size()))
                                  + u8(wide ? 1 : 0) + chars(sheet.name, wide));
}

// A workbook stream: globals (BOF, `globals`, the sheet list, EOF), then each
// sheet's substream.
inline QByteArray stream(const QByteArray& globals, const std::vector<Sheet>& sheets)
{
    qsizetype size = bof(0x0005).size() + globals.size() + eof().size();
    for (const Sheet& s : sheets)
        size += boundSheet(0, s).size();
    QByteArray list, bodies;
    for (const Sheet& s : sheets) {
        list += boundSheet(std::uint32_t(size + bodies.size()), s);
        bodies += bof(s.kind == 2 ? 0x0020 : 0x0010) + s.cells + eof();
    }
    return bof(0x0005) + globals + list + eof() + bodies;
}

inline QByteArray stream(const QByteArray& cells) { return stream({}, {{QStringLiteral("Sheet1"), cells}}); }

// A compound file holding `data` as the stream `name`.
inline QByteArray compoundFile(const QByteArray& data, const char* name = "Workbook")
{
    gsf_init();
    GsfOutput* memory = gsf_output_memory_new();
    GsfOutfile* ole = gsf_outfile_msole_new(memory);
    GsfOutput* child = gsf_outfile_new_child(ole, name, FALSE);
    gsf_output_write(child, data.size(), reinterpret_cast<const guint8*>(data.constData()));
    gsf_output_close(child);
    g_object_unref(child);
    gsf_output_close(GSF_OUTPUT(ole));
    g_object_unref(ole);
    const QByteArray bytes(reinterpret_cast<const char*>(gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory))),
                           qsizetype(gsf_output_size(memory)));
    g_object_unref(memory);
    return bytes;
}

inline QByteArray workbook(const QByteArray& cells) { return compoundFile(stream(cells)); }

} // namespace biff
