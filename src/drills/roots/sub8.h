#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

// The common-roots drill: a root drawn at random with the rhyme of its key,
// the key's zone-position code and key letter; the learner types the bare
// key letter with the input method off.
class Sub8 final : public DrillForm {
public:
    explicit Sub8(Registry& registry);

    void Form_Activate() override;
    void Timer1_Timer() override;
    void return8_Click();
    void exit8_Click();

    const QString& itemCodeBox(int slot) const { return pool(2, slot); }
    const QString& itemCode(int slot) const { return pool(3, slot); }

protected:
    QString title() const override { return QStringLiteral("常用字根练习"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
    // The title-bar close returns to the main menu, as "返回主菜单" does.
    void closedFromTitleBar() override { return8_Click(); }
};

} // namespace qhjx
