#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The identification-code drill: the family's window over sbm.xls with the
// identification code beside the code, pool slot 1 as every activation's
// first item, and the next item drawn at the top of every tick.
class Form2 final : public DrillForm {
public:
    explicit Form2(Registry& registry);

    // The pool array of the identification codes (after itemChar, itemKey
    // and itemCodeBox).
    static constexpr int itemIdCode = 3;

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void menu_Click();
    void exit_Click();

protected:
    QString title() const override { return QStringLiteral("识别码"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { menu_Click(); }
};

} // namespace qhjx
