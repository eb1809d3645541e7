#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The common-characters drill: a common character large, its code, the
// rhymes of the code's keys and the character's short-code level (the
// number of letters of its code); typed through the input method.
class Sub2 final : public DrillForm {
public:
    explicit Sub2(Registry& registry);

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("常用字"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { menu2_Click(); }

private:
    void ShowLevel();
};

} // namespace qhjx
