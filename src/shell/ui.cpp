#include "shell/ui.h"

#include "shell/timer_grid.h"

#include <QAction>
#include <QBackingStore>
#include <QGuiApplication>
#include <QHideEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace qhjx::ui {

int px(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

QRect rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

QFont font(double points, Face face)
{
    QFont f;
    switch (face) {
    case Face::Song:
        f.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")});
        break;
    case Face::Shu:
        f.setFamilies({QStringLiteral("方正舒体"), QStringLiteral("AR PL UKai CN")});
        break;
    case Face::Li:
        f.setFamilies({QStringLiteral("隶书"), QStringLiteral("AR PL UKai CN")});
        break;
    }
    f.setPointSizeF(points);
    f.setWeight(QFont::Normal);
    return f;
}

namespace {

QString styleFor(const LabelLook& look)
{
    QString sheet;
    if (look.framed)
        sheet += QStringLiteral("border: 1px solid black;");
    if (look.background.isValid() && !look.transparent)
        sheet += QStringLiteral("background-color: %1;").arg(look.background.name());
    if (look.foreground.isValid())
        sheet += QStringLiteral("color: %1;").arg(look.foreground.name());
    return sheet;
}

} // namespace

Label::Label(QWidget* parent, const QString& name, const QString& caption, QRect place,
             const LabelLook& look)
    : QLabel(parent), autoSize_(look.autoSize)
{
    setObjectName(name);
    setTextFormat(Qt::PlainText);
    setFont(ui::font(look.points, look.face));
    setWordWrap(look.wordWrap);
    setIndent(0);   // text starts at the frame, with no indent of its own
    setAlignment(look.align);
    setStyleSheet(styleFor(look));
    if (look.transparent)
        setAttribute(Qt::WA_TranslucentBackground);
    setGeometry(place);
    setCaption(caption);
}

void Label::setCaption(const QString& text)
{
    if (text == caption_ && !caption_.isNull())
        return;
    caption_ = text;
    // A carriage return, alone or before a line feed, breaks the line as a
    // line feed does.
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setText(shown);
    if (autoSize_) {
        ensurePolished();   // the frame of the style sheet counts in the size
        // Sized to the caption: the top-left corner stays, width and height
        // follow the text (a word-wrapped label keeps its width).
        if (wordWrap())
            resize(width(), heightForWidth(width()));
        else
            resize(sizeHint());
    }
}

TextBox::TextBox(QWidget* parent, const QString& name, const QString& text, QRect place, double points)
    : QLineEdit(parent)
{
    setObjectName(name);
    setFont(ui::font(points));
    setGeometry(place);
    setText(text);
}

void TextBox::setCaption(const QString& text)
{
    if (text == QLineEdit::text())
        return;
    if (!composing_) {
        setText(text);
        return;
    }
    // setText() would reset the input method and make it commit the code
    // being composed, and so would anything that moves the cursor or the
    // selection: take the committed text out key by key around the preedit,
    // which stays as it is, and put the new text in.
    for (qsizetype n = QLineEdit::text().size(); n > 0 && cursorPosition() > 0; --n)
        backspace();
    for (qsizetype n = QLineEdit::text().size(); n > 0; --n)
        del();
    if (!text.isEmpty())
        insert(text);
}

void TextBox::keyPressEvent(QKeyEvent* event)
{
    int shift = 0;
    if (event->modifiers() & Qt::ShiftModifier) shift |= 1;
    if (event->modifiers() & Qt::ControlModifier) shift |= 2;
    if (event->modifiers() & Qt::AltModifier) shift |= 4;
    // Letter keys report their upper-case letter (Qt::Key_A is 65), Enter is 13.
    const int key = event->key();
    const int code = (key == Qt::Key_Return || key == Qt::Key_Enter) ? 13 : key;
    emit keyDown(code, shift);
    QLineEdit::keyPressEvent(event);
}

void TextBox::inputMethodEvent(QInputMethodEvent* event)
{
    if (!event->commitString().isEmpty() || !event->preeditString().isEmpty()
        || event->replacementLength() != 0)
        emit keyDown(imeKeyCode, 0);
    composing_ = !event->preeditString().isEmpty();
    QLineEdit::inputMethodEvent(event);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, QRect place)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(place);
    // Outside a dialog a button takes Enter only when it is auto-default.
    b->setAutoDefault(true);
    return b;
}

namespace {

class PictureArea final : public QWidget {
public:
    explicit PictureArea(QWidget* parent) : QWidget(parent) {}
    QPixmap picture;
protected:
    void paintEvent(QPaintEvent*) override
    {
        if (picture.isNull())
            return;
        QPainter painter(this);
        painter.drawPixmap(0, 0, picture);
    }
};

} // namespace

FormWindow::FormWindow(const QString& name, const QString& title, QColor background)
    : area_(new PictureArea(this))
{
    setObjectName(name);
    setWindowTitle(title);
    area_->setObjectName(name + QStringLiteral("_area"));
    area_->setAutoFillBackground(true);
    QPalette palette = area_->palette();
    palette.setColor(QPalette::Window, background.isValid() ? background : palette.color(QPalette::Window));
    area_->setPalette(palette);
    setCentralWidget(area_);
    setFont(ui::font(9));
}

QAction* FormWindow::addMenuItem(const QString& name, const QString& caption)
{
    QAction* action = menuBar()->addAction(caption);
    action->setObjectName(name);
    return action;
}

QTimer* FormWindow::addTimer(int intervalMs)
{
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(intervalMs);
    startOnGrid(timer);
    return timer;
}

void FormWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
#ifndef QHJX_BENCH_BASELINE
    // A hidden window keeps its native window (with it the state the window
    // manager gave it and the input method's context), but gives back the
    // image of its contents that the program shares with the X server
    // (5 MiB for a maximised window): the backing store shrinks to a pixel,
    // and the next show, finding it smaller than the window, paints the
    // window whole into a new one. Once the handler has returned: it may be
    // running inside a signal of this window's own menu.
    if (!event->spontaneous())
        QTimer::singleShot(0, this, [this] {
            if (QBackingStore* store = backingStore(); store && isHidden())
                store->resize(QSize(1, 1));
        });
#endif
}

void FormWindow::setPicture(const QPixmap& picture)
{
    static_cast<PictureArea*>(area_)->picture = picture;
    area_->update();
}

} // namespace qhjx::ui
