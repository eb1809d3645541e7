#pragma once

#include "shell/form.h"

namespace qhjx {

// The main window: a picture under a menu bar of twenty items, the only
// way into the drills, the typing test and the help window.
class Tot1 final : public Form {
public:
    explicit Tot1(Registry& registry) : Form(registry, "tot1") {}

    void QHKJ_Click();
    void menu1_Click();
    void JMZ_Click();
    void CZZG_Click();
    void YJJM_Click();
    void erjjm_Click();
    void sbm_Click();
    void menu2_Click();
    void menu3_Click();
    void menu6_Click();
    void cs_Click();
    void exit_Click();
    void menu4_Click();

protected:
    std::unique_ptr<QWidget> createWindow() override;
    void Form_Load() override;
};

} // namespace qhjx
