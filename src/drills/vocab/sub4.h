#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The common-words drill: a common word, typed whole through the input
// method into a four-character box; the speed counts its characters.
class Sub4 final : public DrillForm {
public:
    explicit Sub4(Registry& registry);

    void Form_Activate() override;
    void Text1_KeyDown(int& keyCode, int shift) override;
    void Timer1_Timer() override;
    void men4_Click();
    void exit4_Click();

protected:
    QString title() const override { return QStringLiteral("常用词"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { men4_Click(); }

private:
    void PollAnswer();
};

} // namespace qhjx
