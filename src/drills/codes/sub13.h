#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

class Sub13 final : public DrillForm {
public:
    explicit Sub13(Registry& registry);

    void Timer1_Timer() override {}
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("二级简码"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
};

} // namespace qhjx
