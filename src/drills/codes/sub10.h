#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The character-forming-root drill: the family's window over czzg.xls, with
// a first item that the first tick counts, a pool kept to 30 items and a
// draw at every key.
class Sub10 final : public DrillForm {
public:
    explicit Sub10(Registry& registry);

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("成字字根"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { menu2_Click(); }
};

} // namespace qhjx
