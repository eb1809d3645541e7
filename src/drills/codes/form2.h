#pragma once

#include "drills/engine/drill.h"

namespace qhjx {

class Form2 final : public DrillForm {
public:
    explicit Form2(Registry& registry);

    void Timer1_Timer() override {}
    void menu_Click();
    void exit_Click();

protected:
    QString title() const override { return QStringLiteral("识别码"); }
    ControlTable controls() const override;
    std::vector<MenuItem> menuItems() override;
};

} // namespace qhjx
