/*
 * Builds a window's entry controls from Field rows and moves values between those controls and a
 * record. A Field holds only settings and a maker; the control itself comes to exist in
 * EntryForm::makeField, which every layout method goes through and which notes the result in
 * m_made. Clearing, showing, reading and tab order work from m_made, so they reach only controls
 * made before the call. A record travels as an untyped pointer with its type_index, which picks
 * the controls bound to that type. Reading takes two calls: read() for texts, ids, flags and
 * dates, readNumbers() for numbers, which can be refused.
 */
#include "toolkit/EntryForm.h"

#include "toolkit/ChildWindow.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "toolkit/TypeAhead.h"
#include "text/Numbers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace toolkit {

namespace detail {

// IdCombo is tried before QComboBox because it is a combo box too, but has to choose an entry
// instead of taking typed text. An empty text removes its choice. A control of none of these kinds
// is left alone.
void showText(QWidget* control, const QString& text)
{
    if (auto* list = qobject_cast<IdCombo*>(control)) {
        if (text.isEmpty())
            list->setListIndex(-1);
        else
            list->selectText(text);
    } else if (auto* box = qobject_cast<QLineEdit*>(control)) {
        box->setText(text);
    } else if (auto* notes = qobject_cast<QPlainTextEdit*>(control)) {
        notes->setPlainText(text);
    } else if (auto* names = qobject_cast<QComboBox*>(control)) {
        names->setEditText(text);
    }
}

// Asks in the same order as showText; a control of another kind reads as a null string.
QString readText(const QWidget* control)
{
    if (const auto* list = qobject_cast<const IdCombo*>(control))
        return list->Text();
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return box->text();
    if (const auto* notes = qobject_cast<const QPlainTextEdit*>(control))
        return notes->toPlainText();
    if (const auto* names = qobject_cast<const QComboBox*>(control))
        return names->currentText();
    return QString();
}

// The control must be an IdCombo. Only an id above 0 is looked up; 0 or less removes the choice.
void showId(QWidget* control, qint64 id)
{
    auto* list = qobject_cast<IdCombo*>(control);
    list->setListIndex(id > 0 ? list->IndexOfId(id) : -1);
}

qint64 readId(const QWidget* control)
{
    return qobject_cast<const IdCombo*>(control)->CurrentId();
}

void showFlag(QWidget* control, bool flag)
{
    qobject_cast<QCheckBox*>(control)->setChecked(flag);
}

bool readFlag(const QWidget* control)
{
    return qobject_cast<const QCheckBox*>(control)->isChecked();
}

namespace {

// A day or a moment in a date box; one not given leaves the box as it is, and a box reads
// what it shows.
void showDate(QWidget* control, FieldKind kind, const QVariant& value)
{
    auto* box = qobject_cast<QDateTimeEdit*>(control);
    if (!box || !value.isValid())
        return;
    // setDate replaces only the day and keeps the time of day the box holds; setDateTime replaces
    // both.
    if (kind == FieldKind::Day)
        box->setDate(value.toDate());
    else
        box->setDateTime(value.toDateTime());
}

QVariant readDate(const QWidget* control, FieldKind kind)
{
    const auto* box = qobject_cast<const QDateTimeEdit*>(control);
    if (!box)
        return {};
    return kind == FieldKind::Day ? QVariant(box->date()) : QVariant(box->dateTime());
}

}  // namespace

}  // namespace detail

// ---- The rows of the table ----

Field::Field(Kind kind, const char* caption, const char* name, std::function<QWidget*(QWidget*)> make)
    : m_kind(kind), m_caption(caption ? QString::fromUtf8(caption) : QString()), m_name(name ? QString::fromLatin1(name) : QString()),
      m_make(std::move(make))
{
}

// A negative row stands for the next row of the grid, which placeInGrid works out when it places
// the control.
Field& Field::at(int row, int column, int rowSpan, int columnSpan)
{
    m_cell.row = row;
    m_cell.column = column;
    m_cell.rowSpan = rowSpan;
    m_cell.columnSpan = columnSpan;
    return *this;
}

Field& Field::aligned(Qt::Alignment alignment)
{
    m_cell.alignment = alignment;
    return *this;
}

Field& Field::captioned(const char* caption)
{
    m_caption = QString::fromUtf8(caption);
    return *this;
}

// Without this call the caption goes in the cell left of the control. With it, the alignment given
// to captionAligned has no effect, as the caption's cell brings its own.
Field& Field::captionAt(int row, int column, Qt::Alignment alignment)
{
    m_captionCell = {row, column, 1, 1, alignment};
    m_captionPlaced = true;
    return *this;
}

Field& Field::captionAligned(Qt::Alignment alignment)
{
    m_captionAlignment = alignment;
    return *this;
}

Field& Field::column(const char* name)
{
    m_column = QLatin1String(name);
    return *this;
}

// Takes the caption's place in the form's labels, which readNumber uses to name a box whose number
// is refused.
Field& Field::checkedAs(const char* label)
{
    m_checkLabel = QString::fromUtf8(label);
    return *this;
}

// What clear() puts in a text box, unlike absentAs, which is what show() puts there for a number
// the record lacks.
Field& Field::emptyAs(const char* text)
{
    m_emptyText = QString::fromUtf8(text);
    return *this;
}

Field& Field::absentAs(const char* text)
{
    m_absentText = QString::fromUtf8(text);
    return *this;
}

Field& Field::keptOnClear()
{
    m_keptOnClear = true;
    return *this;
}

// show() and clear() still reach the control, but read() and readNumbers() pass it over, so the
// record's own value stays.
Field& Field::shownOnly()
{
    m_shownOnly = true;
    return *this;
}

Field& Field::required()
{
    m_required = true;
    return *this;
}

// Overrides the form's setting in either direction; a negative value, which this never stores,
// means the form decides.
Field& Field::selectingAll(bool on)
{
    m_selectAll = on ? 1 : 0;
    return *this;
}

Field& Field::withoutTypeAhead()
{
    m_typeAhead = false;
    return *this;
}

Field& Field::wide(int twips)
{
    m_wide = twips;
    return *this;
}

// Counts only among controls side by side (addRow, row, inRow); a control alone in its grid cell
// ignores it.
Field& Field::stretch(int factor)
{
    m_stretch = factor;
    return *this;
}

Field& Field::whenMade(std::function<void(QWidget*)> then)
{
    m_then = std::move(then);
    return *this;
}

// Drops only the limit taken from the column's width; a limit above 0 given to the maker still
// holds.
Field& Field::withoutTypingLimit()
{
    m_typingLimited = false;
    return *this;
}

Field& Field::fractionRefusedAs(const char* message)
{
    m_fractionRefusal = QString::fromUtf8(message);
    return *this;
}

Field& Field::refusedAs(const char* message)
{
    m_outsideRefusal = QString::fromUtf8(message);
    return *this;
}

// Goes to CheckedNumber only when the text reads as a number; otherwise the form's own
// not-a-number text goes in its place.
Field& Field::belowRangeRefusedAs(const QString& message)
{
    m_belowRefusal = message;
    return *this;
}

Field textBox(const char* caption, const char* name, int limit)
{
    Field box(Field::Kind::Box, caption, name, [](QWidget* parent) { return new QLineEdit(parent); });
    box.m_limit = limit;
    return box;
}

// The control exists only once the form makes it, so the caller's pointer must outlive the Field
// and is not usable before then.
Field textBox(const char* caption, QLineEdit*& box, const char* name, int limit)
{
    return textBox(caption, name, limit).handTo(box);
}

Field formattedBox(const char* caption, const char* name, const QString& format, int limit)
{
    Field box(Field::Kind::Box, caption, name, [format](QWidget* parent) { return new FormattedEdit(format, parent); });
    box.m_limit = limit;
    return box;
}

Field formattedBox(const char* caption, FormattedEdit*& box, const char* name, const QString& format, int limit)
{
    return formattedBox(caption, name, format, limit).handTo(box);
}

Field listBox(const char* caption, const char* name)
{
    return Field(Field::Kind::List, caption, name, [](QWidget* parent) { return new IdCombo(parent); });
}

Field listBox(const char* caption, IdCombo*& list, const char* name)
{
    return listBox(caption, name).handTo(list);
}

Field checkBox(const char* caption, const char* name)
{
    // The maker keeps the pointer, not a copy of the text, so the caption must live until the
    // control is made, as a string literal does.
    return Field(Field::Kind::Check, caption, name,
                 [caption](QWidget* parent) { return new QCheckBox(QString::fromUtf8(caption), parent); });
}

Field checkBox(const char* caption, QCheckBox*& box, const char* name)
{
    return checkBox(caption, name).handTo(box);
}

Field notesBox(const char* caption, const char* name, int heightTwips)
{
    return Field(Field::Kind::Notes, caption, name, [heightTwips](QWidget* parent) {
        auto* notes = new QPlainTextEdit(parent);
        // Without this, Tab would type a tab character into the notes and the keyboard could not
        // move on to the next control.
        notes->setTabChangesFocus(true);
        notes->setFixedHeight(twipsToPixelsY(heightTwips));
        return notes;
    });
}

Field notesBox(const char* caption, QPlainTextEdit*& box, const char* name, int heightTwips)
{
    return notesBox(caption, name, heightTwips).handTo(box);
}

Field idLabel(QLabel*& label)
{
    Field field(Field::Kind::Label, "ID", "lblID", [](QWidget* parent) {
        auto* id = new QLabel(parent);
        id->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        return id;
    });
    // 1200 twips are 5/6 of an inch, so 80 pixels at 96 to the inch. The alignment keeps the grid
    // from stretching the sunken frame across the whole cell.
    return field.handTo(label).wide(1200).aligned(Qt::AlignLeft);
}

Field button(const char* caption, QPushButton*& button, const char* name)
{
    return Field(Field::Kind::Button, caption, name, [caption](QWidget* parent) {
        auto* made = new QPushButton(QString::fromUtf8(caption), parent);
        // Qt makes buttons in a dialog auto-default, which would let Enter press whichever one has
        // the focus.
        made->setAutoDefault(false);
        return made;
    }).handTo(button);
}

Field control(const char* caption, QWidget* made, const char* name)
{
    // The maker hands back the same widget each time and ignores the parent, so such a Field is to
    // be placed once. Adding it to a layout gives it its new parent; make() leaves it with the one
    // it has.
    return Field(Field::Kind::Other, caption, name, [made](QWidget*) { return made; });
}

Field inRow(const char* caption, std::initializer_list<Field> controls)
{
    // A row has no maker of its own, so only placeInGrid can take it; makeField asserts against
    // it. The captions of the controls inside are not drawn, though they still serve as labels in
    // messages.
    Field row(Field::Kind::Row, caption, nullptr, {});
    row.m_row.assign(controls.begin(), controls.end());
    return row;
}

// ---- The controls of a part ----

ControlTable::ControlTable(std::initializer_list<Field> controls) : m_controls(controls) {}

// Gives a copy, so a window can adjust its control without changing the shared table. A column no
// control shows throws, which brings out a misspelt name while the window is being built.
Field ControlTable::field(const char* column) const
{
    for (const Field& control : m_controls)
        if (control.m_column == QLatin1String(column))
            return control;
    throw std::logic_error("no control shows the column " + std::string(column));
}

// Unlike field(), an unknown column is no error here and gives a null string.
QString ControlTable::caption(const QString& column) const
{
    for (const Field& control : m_controls)
        if (control.m_column == column)
            return control.m_caption;
    return {};
}

// Makes a second set of the same controls for columns that differ by a prefix. With "Ship" and
// "Ship ", the column City becomes ShipCity, txtCity becomes txtShipCity, and the label City
// becomes "Ship City"; the caption on the form stays City.
ControlTable ControlTable::prefixed(const QString& prefix, const QString& checkedPrefix) const
{
    std::vector<Field> controls = m_controls;
    for (Field& control : controls) {
        control.m_column = prefix + control.m_column;
        // A name starts with its control's kind: txt, cmb, chk.
        control.m_name = control.m_name.left(3) + prefix + control.m_name.mid(3);
        control.m_checkLabel = checkedPrefix + (control.m_checkLabel.isEmpty() ? control.m_caption : control.m_checkLabel);
    }
    return ControlTable(std::move(controls));
}

// ---- The form ----

EntryForm::EntryForm(QWidget* window) : m_window(window) {}

EntryForm::~EntryForm() = default;

namespace {

// The most characters a text box takes: what its maker was given, else the width of its column
// of the table (none for a box that types freely or has no text column).
int boxLimit(int given, bool limited, const QString& table, const QString& column)
{
    // A result of 0 means no limit, and makeField then sets none.
    if (given > 0 || !limited || column.isEmpty() || table.isEmpty())
        return given;
    return textColumnWidth(table, column);
}

}  // namespace

// The one place where controls are made. The steps that need a certain control class go by the
// Field's kind, so a maker must return what its kind promises: a QLineEdit for Box, a combo box
// for List.
QWidget* EntryForm::makeField(const Field& field, QWidget* parent)
{
    Q_ASSERT(field.m_kind != Field::Kind::Row);  // a row of controls stands in a grid only
    // The record's field the control shows: the described one of its column, else a member the
    // window's table names itself.
    std::optional<RecordField> shown = field.m_bound;
    // Once the form has a described record, every column named by a control must be in it. A wrong
    // name stops the window here instead of leaving a box that is silently never filled or saved.
    if (!field.m_column.isEmpty() && !m_described.empty()) {
        const auto described = std::find_if(m_described.begin(), m_described.end(),
                                            [&](const RecordField& f) { return f.column() == field.m_column; });
        if (described == m_described.end())
            throw std::logic_error("no field of " + m_table.toStdString() + " is stored in the column " +
                                   field.m_column.toStdString());
        shown = *described;
    } else if (shown) {
        // A member bound directly does not know where it is stored; the column and table are added
        // here because readNumber needs them to find the limits.
        shown->m_column = field.m_column;
        shown->m_table = m_table;
    }
    QWidget* made = field.m_make(parent);
    if (field.m_kind == Field::Kind::Box)
        if (const int limit = boxLimit(field.m_limit, field.m_typingLimited, m_table, field.m_column))
            setTypingLimit(static_cast<QLineEdit*>(made), limit);
    if (field.m_handTo)
        field.m_handTo(made);
    if (!field.m_name.isEmpty())
        made->setObjectName(field.m_name);
    // Negative: the Field made no choice, so the form's setting holds.
    const bool selectAll = field.m_selectAll < 0 ? m_selectAll : field.m_selectAll == 1;
    if (field.m_kind == Field::Kind::Box && selectAll)
        setSelectAllOnFocus(made);
    if (field.m_kind == Field::Kind::List && field.m_typeAhead)
        toolkit::attachTypeAhead(static_cast<QComboBox*>(made));
    if (field.m_wide > 0)
        made->setMinimumWidth(twipsToPixelsX(field.m_wide));
    // Runs after the name, limit and width are set, so it can override them, but before the
    // control is noted in m_made: control() and show() do not find it yet.
    if (field.m_then)
        field.m_then(made);
    m_made.push_back(Made {made, field.m_column, field.m_keptOnClear, field.m_shownOnly, field.m_emptyText, field.m_absentText,
                           std::move(shown), field.m_required, field.m_fractionRefusal, field.m_outsideRefusal,
                           field.m_belowRefusal});
    // Kept by column for readNumber's messages; a control without a column has no entry.
    const QString label = field.m_checkLabel.isEmpty() ? field.m_caption : field.m_checkLabel;
    if (!field.m_column.isEmpty() && !label.isEmpty())
        m_labels.insert(field.m_column, label);
    return made;
}

void EntryForm::placeInGrid(QGridLayout* grid, const Field& field)
{
    // The row is settled before the caption is added, because adding the caption may itself make
    // the grid longer and the control would then land one row lower. With rows 0 and 1 in use,
    // rowCount() is 2 and both go in row 2.
    const GridCell& cell = field.m_cell;
    // An empty grid still counts one row.
    const int row = cell.row >= 0 ? cell.row : grid->count() == 0 ? 0 : grid->rowCount();
    // Check boxes and buttons carry their caption themselves.
    const bool captioned = !field.m_caption.isEmpty() && field.m_kind != Field::Kind::Check &&
                           field.m_kind != Field::Kind::Button;
    // A grid not yet set on a widget has no parent widget, so its controls start out as children
    // of the window.
    QWidget* owner = grid->parentWidget() ? grid->parentWidget() : m_window;
    if (captioned) {
        // Unless captionAt was called, the caption needs a free column to the left, so the control
        // must stand in column 1 or higher.
        const GridCell at = field.m_captionPlaced ? field.m_captionCell : GridCell {row, cell.column - 1, 1, 1, field.m_captionAlignment};
        grid->addWidget(new QLabel(field.m_caption, owner), at.row, at.column, at.alignment);
    }
    if (field.m_kind == Field::Kind::Row) {
        auto* controls = new QHBoxLayout;
        // The parts share the row's single grid cell; their own cells are ignored and only their
        // stretch factors count.
        for (const Field& part : field.m_row)
            controls->addWidget(makeField(part, owner), part.m_stretch);
        grid->addLayout(controls, row, cell.column, cell.rowSpan, cell.columnSpan, cell.alignment);
        return;
    }
    grid->addWidget(makeField(field, owner), row, cell.column, cell.rowSpan, cell.columnSpan, cell.alignment);
}

void EntryForm::addRows(QGridLayout* grid, std::initializer_list<Field> fields)
{
    for (const Field& field : fields)
        placeInGrid(grid, field);
}

void EntryForm::addRows(QGridLayout* grid, const std::vector<Field>& fields)
{
    for (const Field& field : fields)
        placeInGrid(grid, field);
}

void EntryForm::addRows(QFormLayout* form, std::initializer_list<Field> fields)
{
    // The form layout makes the caption's label itself, so none is made here, and the Field's grid
    // cell is not used.
    for (const Field& field : fields)
        form->addRow(field.m_caption, makeField(field, form->parentWidget() ? form->parentWidget() : m_window));
}

void EntryForm::addRow(QBoxLayout* row, std::initializer_list<Field> fields)
{
    for (const Field& field : fields) {
        if (!field.m_caption.isEmpty() && field.m_kind != Field::Kind::Check && field.m_kind != Field::Kind::Button)
            row->addWidget(new QLabel(field.m_caption, m_window));
        row->addWidget(makeField(field, m_window), field.m_stretch);
    }
}

// The layout comes back without a parent, and the caller has to add it to one of the window's
// layouts. A stretch in front pushes the controls right; one on each side centres them.
QHBoxLayout* EntryForm::row(std::initializer_list<Field> fields, Qt::Alignment alignment)
{
    auto* row = new QHBoxLayout;
    if (alignment & (Qt::AlignRight | Qt::AlignHCenter))
        row->addStretch(1);
    addRow(row, fields);
    if (alignment & Qt::AlignHCenter)
        row->addStretch(1);
    return row;
}

// For controls the window places itself: they get no caption or layout here, but are filled, read
// and cleared like the others.
void EntryForm::make(std::initializer_list<Field> fields)
{
    for (const Field& field : fields)
        makeField(field, m_window);
}

// Goes by m_made, which holds no caption labels, so captions stay while a label made as a field,
// such as the ID, is emptied. Kinds without a branch, such as date boxes, keep what they show.
void EntryForm::clear() const
{
    for (const Made& made : m_made) {
        QWidget* control = made.control;
        if (!control || made.keptOnClear)
            continue;
        if (auto* list = qobject_cast<IdCombo*>(control))
            list->setListIndex(-1);
        else if (auto* box = qobject_cast<QLineEdit*>(control))
            made.emptyText.isNull() ? box->clear() : box->setText(made.emptyText);
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(control))
            notes->clear();
        else if (auto* check = qobject_cast<QCheckBox*>(control))
            check->setChecked(false);
        else if (auto* label = qobject_cast<QLabel*>(control))
            label->clear();
    }
}

namespace {

// A box with text, a list with a choice, a box of names with a name, a list of entries with one.
bool holdsSomething(const QWidget* control)
{
    // The choice counts, not the text: a list whose typed text has chosen no entry is still empty.
    if (const auto* list = qobject_cast<const IdCombo*>(control))
        return list->ListIndex() >= 0;
    if (const auto* box = qobject_cast<const QLineEdit*>(control))
        return !box->text().isEmpty();
    if (const auto* names = qobject_cast<const QComboBox*>(control))
        return !names->currentText().isEmpty();
    if (const auto* entries = qobject_cast<const QListWidget*>(control))
        return entries->count() > 0;
    // Other kinds, such as check boxes and dates, count as filled, so marking them required never
    // holds anything back.
    return true;
}

}  // namespace

// Shows no message and does not say which control is empty; telling the user is up to the caller.
bool EntryForm::requiredGiven() const
{
    for (const Made& made : m_made)
        if (made.required && made.control && !holdsSomething(made.control))
            return false;
    return true;
}

// `values` must point to a record of exactly the type `record` names, as nothing can check the
// untyped pointer. An empty `only` shows all its fields; otherwise just those of that column.
void EntryForm::show(std::type_index record, const void* values, const QString& only) const
{
    for (const Made& made : m_made) {
        if (!made.control || !made.field || made.field->recordType() != record || (!only.isEmpty() && made.column != only))
            continue;
        const RecordField& field = *made.field;
        const QVariant value = field.get(values);
        switch (field.kind()) {
        case FieldKind::Text:
            detail::showText(made.control, value.toString());
            break;
        case FieldKind::Id:
            detail::showId(made.control, value.toLongLong());
            break;
        case FieldKind::Flag:
            detail::showFlag(made.control, value.toBool());
            break;
        case FieldKind::Number:
            // An invalid value means the record has no number, which is not the same as 0: it
            // shows the absent text, or an empty box when none was set.
            detail::showText(made.control, value.isValid() ? text::plainNumber(value.toDouble()) : made.absentText);
            break;
        case FieldKind::Whole:
            detail::showText(made.control, value.isValid() ? QString::number(value.toLongLong()) : made.absentText);
            break;
        case FieldKind::Day:
        case FieldKind::Moment:
            detail::showDate(made.control, field.kind(), value);
            break;
        }
    }
}

// Cannot fail and leaves the number fields untouched, so a complete record needs readNumbers() as
// well.
void EntryForm::read(std::type_index record, void* values) const
{
    for (const Made& made : m_made) {
        if (!made.control || !made.field || made.field->recordType() != record || made.shownOnly)
            continue;
        const RecordField& field = *made.field;
        switch (field.kind()) {
        case FieldKind::Text:
            field.set(values, detail::readText(made.control));
            break;
        case FieldKind::Id:
            field.set(values, detail::readId(made.control));
            break;
        case FieldKind::Flag:
            field.set(values, detail::readFlag(made.control));
            break;
        case FieldKind::Number:
        case FieldKind::Whole:
            break;  // read and checked by readNumbers
        case FieldKind::Day:
        case FieldKind::Moment:
            field.set(values, detail::readDate(made.control, field.kind()));
            break;
        }
    }
}

// Stops at the first number refused, so the user gets one message at a time. Numbers before it are
// already written by then: after false, `values` is partly filled and not fit to be saved.
bool EntryForm::readNumbers(std::type_index record, void* values) const
{
    // In the order of the record's description, whatever the order of the form.
    std::vector<const Made*> numbers;
    for (const Made& made : m_made)
        if (made.control && made.field && made.field->recordType() == record && made.field->isNumber() && !made.shownOnly)
            numbers.push_back(&made);
    // A stable sort, so two boxes bound to the same field keep the order in which they were made.
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const Made* a, const Made* b) { return a->field->position() < b->field->position(); });
    for (const Made* made : numbers)
        if (!readNumber(*made, values))
            return false;
    return true;
}

// Writes the field only when the number is accepted. The order is: empty box, the box's own
// refusals, then the column's check by CheckedNumber.
bool EntryForm::readNumber(const Made& made, void* values) const
{
    const RecordField& field = *made.field;
    auto* box = qobject_cast<QLineEdit*>(made.control.data());
    Q_ASSERT(box);
    const QString text = box->text();
    // With Blank, a box holding only spaces counts as empty; otherwise the spaces go on to be read
    // as a number.
    const bool empty = m_numbers.empty == NumberReading::Empty::Blank ? text.trimmed().isEmpty() : text.isEmpty();
    if (empty && m_numbers.empty != NumberReading::Empty::Refused) {
        // An optional field becomes absent, any other becomes 0. With Refused, an empty box does
        // not get here and goes through the number check below.
        field.set(values, field.optional() ? QVariant() : QVariant(qint64(0)));
        return true;
    }
    const schema::Column* column = field.schemaColumn();
    Q_ASSERT(column);
    // Falls back on the column's name when the control has neither a label nor a caption.
    const QString label = m_labels.value(field.column(), field.column());
    const std::optional<double> read = text::readNumber(text, column && column->holdsFraction());
    // The box's own refusals come before its column's.
    QString own;
    // 2.5 differs from its floor 2 and is refused, while 3.0 passes. The finite test keeps out
    // NaN, which differs from everything and would pass for a fraction. A refused fraction is not
    // tested against the column's range as well.
    if (read && !made.fractionRefusal.isEmpty() && std::isfinite(*read) && *read != std::floor(*read))
        own = made.fractionRefusal;
    else if (read && !made.outsideRefusal.isEmpty() && column && !schema::holdsNumber(*column, *read))
        own = made.outsideRefusal;
    // m_reveal runs before the message opens and the focus moves, since a hidden box cannot take
    // the focus.
    if (!own.isEmpty()) {
        if (m_reveal)
            m_reveal();
        MsgBox(own, QStringLiteral("Invalid Entry"), Buttons::Ok, m_numbers.icon);
        box->setFocus();
        return false;
    }
    // Tests ahead of CheckedNumber whether the number will be refused, because m_reveal has to run
    // before that call and should not run for a good number.
    if (m_reveal && (!read || (column && !schema::holdsNumber(*column, *read))))
        m_reveal();
    const std::optional<double> value = CheckedNumber(box, field.table(), field.column(), label,
                                                      read ? made.belowRefusal : m_numbers.notANumber, m_numbers.icon);
    if (!value)
        return false;
    // A whole field gets an integer, so that 12.0 is stored as 12; the conversion would cut off
    // any fraction.
    field.set(values, field.kind() == FieldKind::Whole ? QVariant(qint64(*value)) : QVariant(*value));
    return true;
}

// Gives the first control made for the column, or nullptr. An empty name finds the first control
// made without a column.
QWidget* EntryForm::control(const QString& column) const
{
    for (const Made& made : m_made)
        if (made.column == column)
            return made.control;
    return nullptr;
}

// The empty string stands both for a control the form did not make and for one without a column.
QString EntryForm::column(const QWidget* control) const
{
    for (const Made& made : m_made)
        if (made.control == control)
            return made.column;
    return QString();
}

// In the order made. Labels take no focus by default and drop out; the policy is read at the call,
// so one set in whenMade counts.
QList<QWidget*> EntryForm::declared() const
{
    QList<QWidget*> controls;
    for (const Made& made : m_made)
        if (made.control && made.control->focusPolicy() != Qt::NoFocus)
            controls.append(made.control);
    return controls;
}

// Call it once all controls are made and stand in the same window. Each pair is linked from first
// to last, as Qt needs for a chain: A to B, then B to C. Fewer than two controls change nothing.
void EntryForm::setTabOrder() const
{
    const QList<QWidget*> controls = declared();
    for (int i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

}  // namespace toolkit
