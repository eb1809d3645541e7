#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The second-level short-code drill: the family's window over erjjm.xls,
// with a pool of 701 slots kept to 700 items at every tick, the next item
// drawn at the top of every tick, and a first item that the first tick counts.
class Sub13 final : public DrillForm {
public:
    explicit Sub13(Registry& registry);

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("二级简码"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { menu2_Click(); }
};

} // namespace qhjx
