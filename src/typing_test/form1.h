#pragma once

#include "shell/form.h"

namespace qhjx {

// The typing test: a numbered text of the installation folder typed against
// a one-second clock, with speed and accuracy.
class Form1 final : public Form {
public:
    explicit Form1(Registry& registry) : Form(registry, "Form1") {}

    qint16 elapsedSeconds = 0;

    void csfh_Click();
    void csexit_Click();

protected:
    std::unique_ptr<QWidget> createWindow() override;
};

} // namespace qhjx
