#pragma once

#include "shell/form.h"

namespace qhjx {

// The start window: a picture, the product's title and the button that
// opens the main window.
class Start final : public Form {
public:
    explicit Start(Registry& registry) : Form(registry, "start") {}

    void Command1_Click();

protected:
    std::unique_ptr<QWidget> createWindow() override;
};

} // namespace qhjx
