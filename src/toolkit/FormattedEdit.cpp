/*
 * Shows a number or other text through a display format while the box lacks the focus, and the raw
 * text while the user edits it. The format is applied only when painting, so text() gives the raw
 * text at all times and nothing has to be parsed back. The two free functions at the end work on
 * other boxes too: one keeps the start of a loaded text in view, the other selects the whole
 * content when the focus arrives.
 */
#include "toolkit/FormattedEdit.h"

#include "text/Numbers.h"

#include <QFocusEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextEdit>
#include <QTimer>

namespace toolkit {

namespace {
constexpr int kMaxLength = 64;
constexpr int kHorizontalMargin = 2;  // QLineEdit's own margin around its text
const char* const kSelectAllFilterName = "selectAllOnFocus";

// A QPlainTextEdit is not a QTextEdit, so each needs its own cast; a widget of another kind is
// left as it is.
void selectAll(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(box))
        plain->selectAll();
    else if (auto* rich = qobject_cast<QTextEdit*>(box))
        rich->selectAll();
}

class SelectAllFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;  // the focus comes back with the window: the typing stays
            auto* box = static_cast<QWidget*>(watched);
            selectAll(box);
            // The box's own focus handling, or the click that brought the focus, may place the
            // caret afterwards: select again once they are done.
            QPointer<QWidget> guard(box);
            // With the box as context the call is dropped if the box is destroyed first; the focus
            // test spares a box the user has already left.
            QTimer::singleShot(0, box, [guard] {
                if (guard && guard->hasFocus())
                    selectAll(guard);
            });
        }
        return false;
    }
};
}  // namespace

FormattedEdit::FormattedEdit(QWidget* parent) : FormattedEdit(QString(), parent) {}

FormattedEdit::FormattedEdit(const QString& displayFormat, QWidget* parent)
    : QLineEdit(parent), m_format(displayFormat)
{
    // This also cuts texts set by code: of 70 characters the first 64 stay. The formatted text is
    // not limited, as it never enters the box.
    setMaxLength(kMaxLength);
    showBeginningOfLoadedText(this);
}

void FormattedEdit::setDisplayFormat(const QString& format)
{
    m_format = format;
    update();
}

QString FormattedEdit::shownText() const
{
    if (hasFocus() || m_format.isEmpty())
        return text();
    return text::formatText(text(), m_format);
}

void FormattedEdit::paintEvent(QPaintEvent* event)
{
    // A box with a hidden echo mode must take this path, since shownText() would paint its content
    // readable.
    if (hasFocus() || m_format.isEmpty() || echoMode() != QLineEdit::Normal) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(kHorizontalMargin, 0, -kHorizontalMargin, 0);
    painter.setClipRect(r);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    const Qt::Alignment horizontal = QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
    painter.drawText(r, horizontal | (vertical ? vertical : Qt::AlignVCenter) | Qt::TextSingleLine, shownText());
}

void showBeginningOfLoadedText(QLineEdit* box)
{
    static const char* const kMark = "showsBeginningOfLoadedText";
    if (!box || box->property(kMark).toBool())
        return;
    box->setProperty(kMark, true);
    // setText leaves the caret at the end, which would scroll a long text to its tail. While the
    // box has the focus the caret stays where the typing put it.
    QObject::connect(box, &QLineEdit::textChanged, box, [box] {
        if (!box->hasFocus())
            box->setCursorPosition(0);
    });
}

void setSelectAllOnFocus(QWidget* box, bool on)
{
    if (!box)
        return;
    // The filter is found by its name among the box's children, so switching on twice installs
    // only one.
    QObject* existing = box->findChild<QObject*>(QLatin1String(kSelectAllFilterName), Qt::FindDirectChildrenOnly);
    if (on && !existing) {
        auto* filter = new SelectAllFilter(box);
        filter->setObjectName(QLatin1String(kSelectAllFilterName));
        box->installEventFilter(filter);
    } else if (!on && existing) {
        delete existing;  // removes itself from the box's event filters
    }
}

}  // namespace toolkit
