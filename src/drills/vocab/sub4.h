#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

class Sub4 final : public DrillForm {
public:
    explicit Sub4(Registry& registry);

    void Timer1_Timer() override {}
    void men4_Click();
    void exit4_Click();

protected:
    QString title() const override { return QStringLiteral("常用词"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
};

} // namespace qhjx
