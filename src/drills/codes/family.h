#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The window of the key-name-character drill, on which every drill typed
// through the input method is built: the item, the answer box, the speed,
// the code under its heading and the four hint rows, with the rhyme labels
// bound to 五笔码. Each drill states its differences from it.
ControlTable familyControls();

// The family's menu bar: menu2 "返回主菜单" and exit2 "退出".
std::vector<MenuItem> familyMenu(std::function<void()> menu2_Click, std::function<void()> exit2_Click);

} // namespace qhjx
