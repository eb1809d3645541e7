#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The rare-characters drill: a rare character large, its code and the
// rhymes of the code's keys; typed through the input method.
class Sub12 final : public DrillForm {
public:
    explicit Sub12(Registry& registry);

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("生僻字"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { menu2_Click(); }
};

} // namespace qhjx
