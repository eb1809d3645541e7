#include "typing_test/cp936.h"

#include <cerrno>
#include <iconv.h>
#include <string>

namespace qhjx {

QString decodeCp936(const QByteArray& bytes)
{
    iconv_t cd = iconv_open("UTF-8", "CP936");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);   // glibc always has CP936; a last resort that loses nothing

    std::string out;
    out.reserve(static_cast<size_t>(bytes.size()) * 3 / 2 + 16);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    static constexpr char replacement[] = "\xEF\xBF\xBD";   // U+FFFD

    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<size_t>(outPtr - buffer));
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ: not a character here; EINVAL: a lead byte cut off by the
        // end of the file. Either way one byte is replaced and passed over.
        out.append(replacement, 3);
        ++in;
        --inLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(cd);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

} // namespace qhjx
