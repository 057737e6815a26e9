#include "toolkit/EntryWindow.h"

#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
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

#include <functional>

namespace shell {

namespace {

const char* const kTypingLimitName = "typingLimit";

// Cuts what the user types or pastes to the limit. The line edit runs a validator on every
// change: the user's edits come with an undo step, while a text set by the window clears the
// undo history first, so a change without an undo step is the window's and stays whole.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int limit) : QValidator(box), m_box(box), m_limit(limit), m_length(box->text().size())
    {
        setObjectName(QLatin1String(kTypingLimitName));
        connect(box, &QLineEdit::textChanged, this, [this](const QString& text) { m_length = text.size(); });
    }

    int limit() const { return m_limit; }

    State validate(QString& input, int& pos) const override
    {
        if (!m_box || !m_box->isUndoAvailable())
            return Acceptable;
        // A text longer than the limit (set by the window) may shrink but not grow.
        const int allowed = qMax(m_limit, m_length);
        const int excess = input.size() - allowed;
        if (excess > 0) {
            // The characters just typed or pasted end at the caret: drop those that do not fit.
            const int from = qMax(0, pos - excess);
            input.remove(from, pos - from);
            pos = from;
            if (input.size() > allowed)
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

void setTabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QList<ListEntry> readList(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QList<ListEntry> entries;
    const QList<db::KeyedText> rows = db::readKeyedTexts(database, sql, params);
    entries.reserve(rows.size());
    for (const db::KeyedText& row : rows)
        entries.append({row.text, row.key});
    return entries;
}

QStringList readTexts(const QSqlDatabase& database, const QString& sql, const QVariantList& params)
{
    QStringList texts;
    QSqlQuery rows = db::exec(database, sql, params);
    while (rows.next())
        texts.append(db::toText(rows.value(0)));
    return texts;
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
    const schema::FieldValue* tooLong = schema::firstTooLong(table, values);
    if (!tooLong)
        return true;
    const schema::Column* column = schema::findTable(table)->column(tooLong->column);
    MsgBox(QStringLiteral("%1 is too long: it can hold at most %2 characters, and it holds %3.")
               .arg(labels.value(tooLong->column, tooLong->column))
               .arg(column->width)
               .arg(tooLong->value.size()),
           QStringLiteral("Invalid Entry"), Buttons::Ok, Icon::Exclamation);
    return false;
}

bool CheckNumbers(const QString& table, const QList<schema::NumberValue>& values, const QHash<QString, QString>& labels)
{
    const schema::NumberValue* outside = schema::firstOutOfRange(table, values);
    if (!outside)
        return true;
    const schema::Column* column = schema::findTable(table)->column(outside->column);
    QString range;
    switch (column->kind) {
    case schema::Kind::Money:
    case schema::Kind::Quantity:
        range = QStringLiteral(": it must lie between -999,999,999,999,999.9999 and 999,999,999,999,999.9999");
        break;
    case schema::Kind::Integer:
        range = QStringLiteral(": it must lie between -2,147,483,648 and 2,147,483,647");
        break;
    default:
        break;
    }
    MsgBox(QStringLiteral("%1 is out of range%2.").arg(labels.value(outside->column, outside->column), range),
           QStringLiteral("Invalid Entry"), Buttons::Ok, Icon::Exclamation);
    return false;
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

}  // namespace shell
