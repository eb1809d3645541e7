#include "typing_test/text_area.h"

#include "shell/ui.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

namespace qhjx {

namespace {

bool isBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The longest start of `text` whose count is at most `room`; a line break
// that does not fit whole is left out with the rest.
QString fitting(const QString& text, qsizetype room)
{
    qsizetype used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype width = 1;
        qsizetype cost = 1;
        if (isBreak(text[i])) {
            cost = 2;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                width = 2;
        }
        if (used + cost > room)
            break;
        used += cost;
        i += width;
    }
    return text.left(i);
}

} // namespace

TextArea::TextArea(QWidget* parent, const QString& name, QRect place, double points)
    : QPlainTextEdit(parent)
{
    setObjectName(name);
    setFont(ui::font(points));
    setGeometry(place);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Tab goes on to the next control, as in the other boxes of the tutor.
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChanged, this, &TextArea::documentChanged);
}

qsizetype TextArea::countOf(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        count += isBreak(text[i]) ? 2 : 1;
    }
    return count;
}

void TextArea::setText(const QString& text)
{
    if (text == text_)
        return;
    writing_ = true;
    setPlainText(text);
    writing_ = false;
    text_ = text;
    emit changed();
}

QString TextArea::documentText() const
{
    QString raw = document()->toRawText();
    QString text;
    text.reserve(raw.size() + raw.size() / 8);
    for (QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text += QLatin1String("\r\n");
        else
            text += c;
    }
    return text;
}

bool TextArea::composing() const
{
    const QTextLayout* layout = textCursor().block().layout();
    return layout && !layout->preeditAreaText().isEmpty();
}

void TextArea::documentChanged()
{
    if (writing_)
        return;
    QString now = documentText();
    // The guards at the ways in keep the box within its limit; what still
    // passes it (an undo, say) is cut from the end, but never under a
    // composition: the committed text is cut at the next change instead.
    if (maxLength_ > 0 && now.size() > maxLength_ && !composing()) {
        cutTo(maxLength_);
        now = documentText();
    }
    if (now == text_)
        return;   // a preedit or a format changed, not the text
    text_ = now;
    emit changed();
}

void TextArea::cutTo(qsizetype length)
{
    // The document holds a line break as one character; find the document
    // position at which `length` characters of the box's counting end.
    const QString raw = document()->toRawText();
    const qsizetype keep = fitting(raw, length).size();
    QTextCursor cursor(document());
    cursor.setPosition(int(keep));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    writing_ = true;
    cursor.removeSelectedText();
    writing_ = false;
}

qsizetype TextArea::room(qsizetype replaced) const
{
    const qsizetype selected = countOf(textCursor().selectedText());
    return maxLength_ - (countOf(document()->toRawText()) - selected - replaced);
}

void TextArea::keyPressEvent(QKeyEvent* event)
{
    if (maxLength_ > 0 && !isReadOnly()) {
        qsizetype cost = 0;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            cost = 2;
        else if (const QString typed = event->text(); !typed.isEmpty() && typed.at(0).isPrint()
                 && !(event->modifiers() & Qt::ControlModifier))
            cost = countOf(typed);
        if (cost > 0 && cost > room()) {
            // A full box takes no more: the key is swallowed.
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TextArea::inputMethodEvent(QInputMethodEvent* event)
{
    if (maxLength_ > 0 && !event->commitString().isEmpty()) {
        const QString commit = event->commitString();
        const QString fitted = fitting(commit, room(event->replacementLength()));
        if (fitted.size() != commit.size()) {
            // The same event with the commit cut to what fits: the preedit
            // and its attributes pass on unchanged.
            QInputMethodEvent cut(event->preeditString(), event->attributes());
            cut.setCommitString(fitted, event->replacementStart(), event->replacementLength());
            QPlainTextEdit::inputMethodEvent(&cut);
            event->setAccepted(cut.isAccepted());
            return;
        }
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void TextArea::insertFromMimeData(const QMimeData* source)
{
    if (maxLength_ > 0 && source && source->hasText()) {
        QMimeData cut;
        cut.setText(fitting(source->text(), room()));
        QPlainTextEdit::insertFromMimeData(&cut);
        return;
    }
    QPlainTextEdit::insertFromMimeData(source);
}

} // namespace qhjx
