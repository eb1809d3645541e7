#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

class Sub1 final : public DrillForm {
public:
    explicit Sub1(Registry& registry);

    void Timer1_Timer() override {}
    void men1_Click();
    void exit1_Click();

protected:
    QString title() const override { return QStringLiteral("五笔字根口诀练习"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
};

} // namespace qhjx
