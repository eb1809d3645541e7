#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

class Sub12 final : public DrillForm {
public:
    explicit Sub12(Registry& registry);

    void Timer1_Timer() override {}
    void menu2_Click();
    void exit2_Click();

protected:
    QString title() const override { return QStringLiteral("生僻字"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
};

} // namespace qhjx
