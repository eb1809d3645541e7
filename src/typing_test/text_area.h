#pragma once

#include <QPlainTextEdit>

class QMimeData;

namespace qhjx {

// A multi-line text box without scroll bars. Its text counts a line break
// as two characters, carriage return and line feed, as the texts of the test
// are written: text() gives every break as CR LF, whichever way it got in
// (Enter, Shift+Enter, a paste), and every length and position is one of that
// text. A text set by the program is kept exactly as it was given.
//
// A maximum length holds for every way text gets in: a key that would pass
// it is refused, and a paste or an input method's commit is cut to what
// fits. A composition in progress is never touched: nothing here rewrites
// the box while the input method shows a preedit.
class TextArea final : public QPlainTextEdit {
    Q_OBJECT
public:
    TextArea(QWidget* parent, const QString& name, QRect place, double points);

    QString text() const { return text_; }
    qsizetype length() const { return text_.size(); }
    // Writes the box only when the text differs: a needless write would
    // reset an input method's composition.
    void setText(const QString& text);

    // 0: no limit.
    void setMaxLength(qsizetype length) { maxLength_ = length; }
    qsizetype maxLength() const { return maxLength_; }

    // The number of characters of `text` in the box's counting: every line
    // break (CR LF, CR, LF, or a paragraph or line separator) counts two.
    static qsizetype countOf(QStringView text);

signals:
    // The text changed, by the learner or by the program.
    void changed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void documentChanged();
    QString documentText() const;
    bool composing() const;
    // Characters that may still go in in place of the selection (and of
    // `replaced` further characters); only meaningful with a limit.
    qsizetype room(qsizetype replaced = 0) const;
    void cutTo(qsizetype length);

    QString text_;
    qsizetype maxLength_ = 0;
    bool writing_ = false;
};

} // namespace qhjx
