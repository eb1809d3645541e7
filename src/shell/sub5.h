#pragma once

#include "shell/form.h"

namespace qhjx {

namespace ui { class Label; }

// The help window. It has no code of its own: the main window places it,
// writes its text and shows it.
class Sub5 final : public Form {
public:
    explicit Sub5(Registry& registry) : Form(registry, "sub5") {}

    // Sets the caption of Label1, loading the window hidden if need be.
    void setText(const QString& text);
    QString text() const;

protected:
    std::unique_ptr<QWidget> createWindow() override;
    void windowUnloaded() override { label1_ = nullptr; }
    bool opensMaximised() const override { return false; }

private:
    ui::Label* label1_ = nullptr;
};

} // namespace qhjx
