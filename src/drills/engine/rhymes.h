#pragma once

#include <QString>

namespace qhjx {

// The Wubi mnemonic rhyme of each of the 25 keys A to Y, its lines joined
// by a line feed.
struct KeyRhyme {
    QChar key;
    QString rhyme;
};
extern const KeyRhyme KeyRhymes[25];

// The rhyme of the key whose upper-case letter equals `key` as a whole text,
// or null when none does (a lower-case letter, "Z", "", "AB", ...).
const QString* RhymeForKey(const QString& key);

} // namespace qhjx
