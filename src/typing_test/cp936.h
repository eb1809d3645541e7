#pragma once

#include <QByteArray>
#include <QString>

namespace qhjx {

// The text of `bytes` in code page 936 (GBK, as Windows defines it). A byte
// sequence that is not a character of the code page becomes U+FFFD and the
// decoding goes on with the next byte, so nothing after it is lost.
QString decodeCp936(const QByteArray& bytes);

} // namespace qhjx
