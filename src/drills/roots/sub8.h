#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

class Sub8 final : public DrillForm {
public:
    explicit Sub8(Registry& registry);

    void Timer1_Timer() override {}
    void return8_Click();
    void exit8_Click();

protected:
    QString title() const override { return QStringLiteral("常用字根练习"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
};

} // namespace qhjx
