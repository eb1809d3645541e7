#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The window of the root mnemonic-rhyme drill, on which the common-roots
// drill is built: the rhyme of the key at the top, the item large beside the
// answer box, the roots of the key, the key's zone-position code and key
// letter at the bottom, and the speed on the left. The rhyme label and the
// key letter are bound to 五笔码.
ControlTable rootControls();

// The rhyme of the key letter on show in Label2, written into Label3; a key
// letter without a rhyme leaves Label3 as it is.
void showKeyRhyme(DrillWindow& window);

} // namespace qhjx
