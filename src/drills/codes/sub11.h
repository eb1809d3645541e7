#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The first-level short-code drill: the family's window over yjjm.xls, with
// a first item that the first tick counts and hints that leave row 1's
// visibility to ResetHintRows.
class Sub11 final : public DrillForm {
public:
    explicit Sub11(Registry& registry);

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("一级简码"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { menu2_Click(); }
};

} // namespace qhjx
