#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace qhjx {

class Registry;

// A window of the tutor, in its two lifetimes. The form object lives from the
// first reference by name to the end of the program and holds the window's
// own variables. The loaded window (controls, data source, timer) is built
// from its design values at every load and destroyed at every unload.
class Form : public QObject {
public:
    Form(Registry& registry, const char* name);
    ~Form() override;

    QString name() const { return objectName(); }
    bool isLoaded() const { return window_ != nullptr; }
    bool isVisible() const;
    QWidget* window() const { return window_.get(); }

    // What a handler may do to a window named by it.
    void show();
    void hide();
    void place(int leftTwips, int topTwips);
    void unload();

    // Loads the window if it is not loaded, leaving it hidden.
    void load();

protected:
    // Builds the loaded window with every control at its design value.
    virtual std::unique_ptr<QWidget> createWindow() = 0;
    // The loaded window is about to be destroyed.
    virtual void windowUnloaded() {}
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual bool opensMaximised() const { return true; }
    // The learner closed the window from its title bar. A window with a way
    // back to the main menu runs its "返回主菜单" handler here; any other is
    // unloaded, and the program ends if no window is left on screen.
    virtual void closedFromTitleBar();
    // Why the window cannot be opened (a drill whose workbook is unusable), or empty.
    virtual QString openFailure() const { return {}; }

    Registry& forms;

private:
    friend class Registry;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activated();

    std::unique_ptr<QWidget> window_;
};

} // namespace qhjx
