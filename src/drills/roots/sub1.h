#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The root mnemonic-rhyme drill: a key of the keyboard drawn at random with
// its key-name character, rhyme, roots, zone-position code and key letter;
// the learner types the bare key letter with the input method off.
class Sub1 final : public DrillForm {
public:
    explicit Sub1(Registry& registry);

    void Form_Activate() override;
    void Timer1_Timer() override;
    void men1_Click();
    void exit1_Click();

    const QString& itemCodeBox(int slot) const { return pool(2, slot); }
    const QString& itemCode(int slot) const { return pool(3, slot); }
    const QString& itemRoots(int slot) const { return pool(4, slot); }

protected:
    QString title() const override { return QStringLiteral("五笔字根口诀练习"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { men1_Click(); }
};

} // namespace qhjx
