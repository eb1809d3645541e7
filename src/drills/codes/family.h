#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The window of the key-name-character drill, on which every drill typed
// through the input method is built: the item, the answer box, the speed,
// the code under its heading and the four hint rows, with the rhyme labels
// bound to 五笔码. Each drill states its differences from it.
ControlTable familyControls();

// The first step of the family's activation: the code (Label2) and its
// heading (Label5) shown, the four hint rows (headings Label6, Label7,
// Label8, Label15 and rhyme labels Label3, Label4, Label9, Label14) hidden.
// No caption changes, and no other control is touched.
void HideHintRows(DrillWindow& ui);

// The family's menu bar: menu2 "返回主菜单" and exit2 "退出".
std::vector<MenuItem> familyMenu(std::function<void()> menu2_Click, std::function<void()> exit2_Click);

} // namespace qhjx
