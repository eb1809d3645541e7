#pragma once

// The building blocks of every window: twips, the fonts of the tutor, and
// the label and text box kinds that the windows are made of.

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPixmap>

class QAction;
class QPushButton;
class QTimer;

namespace qhjx::ui {

// Window positions and sizes are given in twips: 1440 to the inch, turned
// into pixels at the screen's logical resolution (15 twips a pixel at 96 dpi).
int px(int twips);
QRect rect(int left, int top, int width, int height);

enum class Face { Song, Shu, Li };   // 宋体, 方正舒体, 隶书
QFont font(double points, Face face = Face::Song);

constexpr QColor lightGreen{192, 255, 192};
constexpr QColor grey{192, 192, 192};
constexpr QColor lightGrey{224, 224, 224};
constexpr QColor lightYellow{255, 255, 128};
constexpr QColor lightRed{255, 128, 128};
constexpr QColor red{255, 0, 0};

// What the bound columns of a workbook write into: a label's caption or a
// text box's text.
class Captioned {
public:
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& text) = 0;
protected:
    ~Captioned() = default;
};

struct LabelLook {
    double points = 9;          // the window's default font
    bool framed = false;
    bool autoSize = false;      // grows and shrinks with its caption
    bool wordWrap = false;
    bool transparent = false;
    QColor background;          // invalid: the window's colour
    QColor foreground;          // invalid: black
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    Face face = Face::Song;
};

// The look most labels are given by: size, frame, auto-size, background
// and alignment; the rest at their defaults.
inline LabelLook labelLook(double points, bool framed, bool autoSize, QColor background = {},
                           Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    LabelLook look;
    look.points = points;
    look.framed = framed;
    look.autoSize = autoSize;
    look.background = background;
    look.align = align;
    return look;
}

// A label placed in twips. A caption is plain text; line feeds break lines.
class Label final : public QLabel, public Captioned {
public:
    Label(QWidget* parent, const QString& name, const QString& caption, QRect place,
          const LabelLook& look);
    QString caption() const override { return caption_; }
    void setCaption(const QString& text) override;
    // Visibility as the window's code sets it, whether or not the window is on screen.
    void setShown(bool shown) { setVisible(shown); }
    bool shown() const { return !isHidden(); }
private:
    QString caption_;
    bool autoSize_;
};

// A one-line text box. Writes go through setCaption, which leaves the box
// alone when the text is already the same: a needless write would reset an
// input method's composition in progress.
class TextBox : public QLineEdit, public Captioned {
    Q_OBJECT
public:
    TextBox(QWidget* parent, const QString& name, const QString& text, QRect place, double points);
    QString caption() const override { return text(); }
    void setCaption(const QString& text) override;

signals:
    // A key going down in the box, with its key code (13 for Enter) and the
    // shift state. A key that the input method takes reaches the box only as
    // an input-method event; it is reported here with key code 229.
    void keyDown(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool composing_ = false;   // the input method shows a preedit in the box
};

constexpr int imeKeyCode = 229;

// A command button at `place` (pixels, as from rect). Enter and the keypad
// Enter press it while it holds the focus, as Space does.
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, QRect place);

// The loaded window of a form: a main window with a menu bar of plain items
// and a client area on which controls are placed in twips.
class FormWindow : public QMainWindow {
public:
    FormWindow(const QString& name, const QString& title, QColor background);
    QWidget* area() const { return area_; }
    QAction* addMenuItem(const QString& name, const QString& caption);
    QTimer* addTimer(int intervalMs);
    void setPicture(const QPixmap& picture);   // drawn at its own size from the top-left
private:
    QWidget* area_;
};

} // namespace qhjx::ui
