#include "toolkit/EntryWindow.h"

#include "toolkit/ChildWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QPointer>
#include <QSqlQuery>
#include <QValidator>
#include <QWidget>

#include <cmath>
#include <functional>

namespace toolkit {

namespace {

const char* const kTypingLimitName = "typingLimit";

// Cuts what the user types or pastes to the limit. The line edit runs a validator on every
// change: the user's edits come with an undo step, while a text set by the window clears the
// undo history first, so a change without an undo step is the window's and stays whole.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int limit)
        : QValidator(box), m_box(box), m_limit(limit), m_length(schema::characterCount(box->text()))
    {
        setObjectName(QLatin1String(kTypingLimitName));
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_length = schema::characterCount(text); });
    }

    int limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override
    {
        if (!m_box || !m_box->isUndoAvailable())
            return Acceptable;
        // A text longer than the limit (set by the window) may shrink but not grow. Characters
        // are counted as the width check counts them (an emoji is one).
        const int allowed = qMax(m_limit, m_length);
        int excess = schema::characterCount(input) - allowed;
        if (excess > 0) {
            // The characters just typed or pasted end at the caret: drop those that do not fit,
            // never half of one.
            int from = pos;
            for (; excess > 0 && from > 0; --excess) {
                --from;
                if (from > 0 && input.at(from).isLowSurrogate() && input.at(from - 1).isHighSurrogate())
                    --from;
            }
            input.remove(from, pos - from);
            pos = from;
            if (excess > 0)
                return Invalid;
        }
        return Acceptable;
    }

private:
    QPointer<QLineEdit> m_box;
    int m_limit;
    int m_length;  // the length of the box's text before the change
};

TypingLimit* typingLimitOf(const QLineEdit* box)
{
    return box ? box->findChild<TypingLimit*>(QLatin1String(kTypingLimitName), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

void setTypingLimit(QLineEdit* box, int limit)
{
    if (!box)
        return;
    delete typingLimitOf(box);
    // The line edit's own maximum would cut the window's texts too.
    box->setMaxLength(32767);
    box->setValidator(limit > 0 ? new TypingLimit(box, limit) : nullptr);
    showBeginningOfLoadedText(box);
}

int typingLimit(const QLineEdit* box)
{
    const TypingLimit* limit = typingLimitOf(box);
    return limit ? limit->limit() : 0;
}

int textColumnWidth(const QString& table, const QString& column)
{
    const schema::Table* stored = schema::findTable(table);
    const schema::Column* described = stored ? stored->column(column) : nullptr;
    return described && described->kind == schema::Kind::Text ? described->width : 0;
}

void setColumnTypingLimit(QLineEdit* box, const QString& table, const QString& column)
{
    setTypingLimit(box, textColumnWidth(table, column));
}

void setCarriedLimit(QLineEdit* box, int limit)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box, limit](const QString& text) {
        if (text.size() > limit && schema::characterCount(text) > limit)
            box->setText(schema::leftCharacters(text, limit));
    });
}

QLineEdit* namedTextBox(QWidget* parent, const char* name, int limit)
{
    auto* box = namedControl<QLineEdit>(parent, name);
    if (limit > 0)
        setTypingLimit(box, limit);
    return box;
}

QLabel* framedLabel(QWidget* parent, const char* name)
{
    auto* label = namedControl<QLabel>(parent, name);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(twipsToPixelsX(1200));
    return label;
}

QPushButton* commandButton(QWidget* parent, const char* caption, const char* name)
{
    auto* button = namedControl<QPushButton>(parent, name);
    button->setText(QLatin1String(caption));
    button->setAutoDefault(false);
    return button;
}

void addLabelledRow(QGridLayout* grid, const QString& caption, QWidget* control)
{
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, grid->parentWidget()), row, 0);
    grid->addWidget(control, row, 1);
}

bool leavesBox(const QEvent* event)
{
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

void setTabOrder(std::initializer_list<QWidget*> controls)
{
    setTabOrder(QList<QWidget*>(controls));
}

void setTabOrder(const QList<QWidget*>& controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void fillList(IdCombo* list, const QList<ListEntry>& entries)
{
    QStringList texts;
    QVariantList ids;
    texts.reserve(entries.size());
    ids.reserve(entries.size());
    for (const ListEntry& entry : entries) {
        texts.append(entry.text);
        ids.append(entry.id);
    }
    list->setEntries(texts, ids);
}

void fillList(IdCombo* list, const QStringList& texts)
{
    list->setEntries(texts);
}

bool CheckWidths(const QString& table, const QList<schema::FieldValue>& values, const QHash<QString, QString>& labels)
{
    // A text no database takes is refused here, with the database layer's own sentence, before
    // the save opens its transaction and takes the writer lock.
    QVariantList texts;
    texts.reserve(values.size());
    for (const schema::FieldValue& v : values)
        texts.append(v.value);
    try {
        db::checkValues(texts);
    } catch (const db::DbError& e) {
        MsgBox(e.message(), QStringLiteral("Invalid Entry"), Buttons::Ok, Icon::Exclamation);
        return false;
    }

    const schema::FieldValue* tooLong = schema::firstTooLong(table, values);
    if (!tooLong)
        return true;
    const schema::Column* column = schema::findTable(table)->column(tooLong->column);
    MsgBox(QStringLiteral("%1 is too long: it can hold at most %2 characters, and it holds %3.")
               .arg(labels.value(tooLong->column, tooLong->column))
               .arg(column->width)
               .arg(schema::characterCount(tooLong->value)),
           QStringLiteral("Invalid Entry"), Buttons::Ok, Icon::Exclamation);
    return false;
}

namespace {

// What a column's range asks for, as the range check's message says it.
QString rangeText(const schema::Column& column)
{
    if (!column.range) {
        switch (column.kind) {
        case schema::Kind::Money:
        case schema::Kind::Quantity:
            return QStringLiteral(": it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999");
        case schema::Kind::Integer:
            return QStringLiteral(": it must lie between -2,147,483,648 and 2,147,483,647");
        default:
            return {};
        }
    }
    const schema::Range& r = *column.range;
    const auto bound = [](double value) {
        return text::formatNumber(value, value == std::floor(value) ? QStringLiteral("#,##0") : QStringLiteral("#,##0.####"));
    };
    const QString low = bound(r.low);
    const QString high = bound(r.high);
    QString text;
    if (r.lowIncluded && r.highIncluded)
        text = QStringLiteral(": it must lie between %1 and %2").arg(low, high);
    else
        text = QStringLiteral(": it must be %1 %2 and %3 %4")
                   .arg(r.lowIncluded ? QStringLiteral("at least") : QStringLiteral("more than"), low,
                        r.highIncluded ? QStringLiteral("at most") : QStringLiteral("less than"), high);
    if (column.holdsFraction())
        text += QStringLiteral(" (a fraction: type 8.25 % as 0.0825 or 8.25%)");
    return text;
}

}  // namespace

QHash<QString, QString> columnLabels(ColumnCaptions captions, const QString& prefix)
{
    QHash<QString, QString> labels;
    for (const auto& [column, caption] : captions)
        labels.insert(QLatin1String(column), prefix + QLatin1String(caption));
    return labels;
}

QHash<QString, QString> lineLabels(const QString& row, ColumnCaptions captions)
{
    return columnLabels(captions, QStringLiteral("Line %1: ").arg(row));
}

bool CheckNumbers(const QString& table, const QList<schema::NumberValue>& values, const QHash<QString, QString>& labels)
{
    const schema::NumberValue* outside = schema::firstOutOfRange(table, values);
    if (!outside)
        return true;
    const schema::Column* column = schema::findTable(table)->column(outside->column);
    const QString label = labels.value(outside->column, outside->column);
    const bool fraction = std::isfinite(outside->value) && outside->value != std::floor(outside->value);
    const QString text = column->kind == schema::Kind::Integer && fraction
                             ? QStringLiteral("%1 must be a whole number.").arg(label)
                             : QStringLiteral("%1 is out of range%2.").arg(label, rangeText(*column));
    MsgBox(text, QStringLiteral("Invalid Entry"), Buttons::Ok, Icon::Exclamation);
    return false;
}

std::optional<double> CheckedNumber(QLineEdit* box, const QString& table, const QString& column, const QString& label,
                                    const QString& refusal, Icon refusalIcon)
{
    const schema::Table* t = schema::findTable(table);
    const schema::Column* c = t ? t->column(column) : nullptr;
    Q_ASSERT(c);
    const std::optional<double> value = text::readNumber(box->text(), c && c->holdsFraction());
    const bool below = value && c && c->range && (c->range->lowIncluded ? *value < c->range->low : *value <= c->range->low);
    bool taken = false;
    if (!value || (below && !refusal.isEmpty()))
        MsgBox(refusal.isEmpty() ? QStringLiteral("%1 must be a number.").arg(label) : refusal,
               QStringLiteral("Invalid Entry"), Buttons::Ok, refusalIcon);
    else
        taken = CheckNumbers(table, {{column, *value}}, {{column, label}});
    if (!taken) {
        box->setFocus();
        return std::nullopt;
    }
    return value;
}

namespace {

// The outer width of a drop-down box (a list, or a date picker with its calendar button) whose
// text area is textWidth pixels wide, in the box's style.
int dropDownWidthFor(const QWidget* box, int textWidth, bool editable)
{
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = editable;
    option.frame = true;
    const QSize text(textWidth, box->fontMetrics().height());
    return box->style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, box).width();
}

// Keeps a box at least as wide as its text needs: measured now, and again whenever the box is
// polished or its font or style changes (a window's font reaches its boxes only once they sit
// in it).
class WidthKeeper : public QObject {
public:
    WidthKeeper(QWidget* box, std::function<int()> needed) : QObject(box), m_box(box), m_needed(std::move(needed))
    {
        apply();
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && (event->type() == QEvent::Polish || event->type() == QEvent::FontChange ||
                                 event->type() == QEvent::StyleChange))
            apply();
        return false;
    }

private:
    void apply() { m_box->setMinimumWidth(qMax(m_box->minimumWidth(), m_needed())); }

    QWidget* m_box;
    std::function<int()> m_needed;
};

}  // namespace

void showWholeDates(QDateEdit* picker)
{
    new WidthKeeper(picker, [picker] {
        // The text box inside keeps two pixels at each side of its text and one for the cursor.
        const QString widest = QDate(2088, 12, 28).toString(picker->displayFormat());
        return dropDownWidthFor(picker, picker->fontMetrics().horizontalAdvance(widest) + 6, true);
    });
}

void showCharacters(QComboBox* list, int characters)
{
    new WidthKeeper(list, [list, characters] {
        // A few pixels beside the text, as the box draws it.
        const int text = list->fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 4;
        return dropDownWidthFor(list, text, list->isEditable());
    });
}

QDateEdit* newDatePicker(QWidget* parent, const char* name)
{
    auto* picker = namedControl<QDateEdit>(parent, name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(QStringLiteral("M/d/yyyy"));
    showWholeDates(picker);
    return picker;
}

}  // namespace toolkit
