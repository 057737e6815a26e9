#pragma once
// Formatted boxes (phone, fax, money and rate boxes): a line edit that holds the raw text and,
// while it does not have the focus, shows that text through its display format. text() and
// setText() are always the raw text, also through a QLineEdit pointer; only the painting
// differs. Free text of at most 64 characters, no input mask.
//
// Also here: select-all on focus, for any line edit or multi-line box that a window names.
#include <QLineEdit>

namespace toolkit {

class FormattedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FormattedEdit(QWidget* parent = nullptr);
    explicit FormattedEdit(const QString& displayFormat, QWidget* parent = nullptr);

    // A format of Numbers (formats::Money, formats::Rate, formats::Phone ...); empty shows the
    // raw text.
    QString displayFormat() const { return m_format; }
    void setDisplayFormat(const QString& format);

    // What the box shows now: the raw text while it has the focus, the formatted text
    // otherwise.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_format;
};

// Selects the whole text of the box whenever the user moves into it (by keyboard, mouse or a
// window's own setFocus), but not when the focus comes back to it with its window (after a
// message box), so that the next key does not replace what was typed. Works on QLineEdit,
// QPlainTextEdit and QTextEdit; other widgets are left alone.
void setSelectAllOnFocus(QWidget* box, bool on = true);

// A text the window puts into the box (setText while the user is not in it) shows its
// beginning: the caret goes to the start. Formatted boxes and boxes with a typing limit do this
// already.
void showBeginningOfLoadedText(QLineEdit* box);

}  // namespace toolkit
