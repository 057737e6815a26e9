#pragma once
// An entry window's controls declared as a table. Each row (a Field) says what a control is,
// its name, the caption beside it, its place in a frame's grid, the member of the window's
// record it shows, the column it is stored in and whether a save requires it; the form makes,
// names and places it and hands it to the window's pointer. A record's fields are described
// once, with their columns, in its module (RecordFields); a window takes them from there and
// adds where they stand. Afterwards the form knows its controls: it shows a record in them and
// reads it back, empties them for a new record, checks the required ones, names the boxes in
// the width check of a save by their columns, and sets the tab order in the order they were
// declared.
#include "toolkit/MessageBox.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <typeindex>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace toolkit {

class FormattedEdit;
class IdCombo;

// A cell of a grid: row, column and spans.
struct GridCell {
    int row = -1;  // -1: the grid's next row
    int column = 1;
    int rowSpan = 1;
    int columnSpan = 1;
    Qt::Alignment alignment;
};

namespace detail {
// How a control shows a value of its record and gives it back: a text (a box, a box of several
// lines, or a list by its text: an empty text or one the list does not hold chooses nothing),
// an ID (a list by its ID twin: 0 or less chooses nothing, none chosen reads 0) or a flag (a
// check box).
void showText(QWidget* control, const QString& text);
QString readText(const QWidget* control);
void showId(QWidget* control, qint64 id);
qint64 readId(const QWidget* control);
void showFlag(QWidget* control, bool flag);
bool readFlag(const QWidget* control);
class FieldTable;
}  // namespace detail

template <class Record>
class RecordFields;

// One row of a window's table: a control, its caption and its place. Made by the functions
// below (textBox, listBox ...); the setters say the rest. By default a control stands in the
// grid's next row in column 1 with its caption in column 0.
class Field {
public:
    // The control's cell; its caption goes in the column before it, on the same row.
    Field& at(int row, int column, int rowSpan = 1, int columnSpan = 1);
    Field& aligned(Qt::Alignment alignment);
    // The caption beside the control, where the window shows another than its description's.
    Field& captioned(const char* caption);
    // The caption's own cell, where it is not beside the control.
    Field& captionAt(int row, int column, Qt::Alignment alignment = {});
    Field& captionAligned(Qt::Alignment alignment);
    // The column of the table the field is stored in. The width check of a save names the box
    // by it (EntryForm::labels), and a text box stops typing at the column's width in the
    // schema where the table is known: the record's description's (RecordFields), else the
    // form's (EntryForm::setTable).
    Field& column(const char* name);
    // What the width check calls the box (by default its caption).
    Field& checkedAs(const char* label);
    // The text the box holds when the form is emptied (by default none).
    Field& emptyAs(const char* text);
    // Left as it is when the form is emptied: the list a record is chosen from, or a control
    // the window sets itself.
    Field& keptOnClear();
    // A field a save needs: a box with text, a list with a choice, a list of entries with one.
    Field& required();
    // Whether the whole text is selected when the user moves into the box (EntryForm's default
    // unless said here).
    Field& selectingAll(bool on);
    // A drop-down list without the type-ahead that lists have by default.
    Field& withoutTypeAhead();
    // At least this wide, in twips.
    Field& wide(int twips);
    // Its share of the free width in a row of controls (inRow, addRow).
    Field& stretch(int factor);
    // What the window does with the control once it is made and named (connect it ...).
    Field& whenMade(std::function<void(QWidget*)> then);
    // The member of the window's record that the control shows (EntryForm::show) and that a
    // save reads back (EntryForm::read): a text, an ID or a flag.
    template <class Record>
    Field& shows(QString Record::*member)
    {
        return bind<Record>(member, Value::Text);
    }
    template <class Record>
    Field& shows(qint64 Record::*member)
    {
        return bind<Record>(member, Value::Id);
    }
    template <class Record>
    Field& shows(bool Record::*member)
    {
        return bind<Record>(member, Value::Flag);
    }

    // ---- How a save stores the field (RecordFields) ----
    // A box the user types into past its column's width; the save's width check refuses the
    // longer text.
    Field& withoutTypingLimit();
    // The text is stored, and checked, without the blanks around it.
    Field& trimmed();
    // A save writes the text only when it is not empty, so emptying the box never erases what
    // is stored (a new row keeps NULL there).
    Field& savedWhenGiven();

    // The made control goes to the window's pointer.
    template <class T>
    Field& handTo(T*& target)
    {
        m_handTo = [&target](QWidget* made) { target = static_cast<T*>(made); };
        return *this;
    }

private:
    friend class EntryForm;
    friend class detail::FieldTable;
    template <class Record>
    friend class RecordFields;
    friend Field textBox(const char*, const char*, int);
    friend Field formattedBox(const char*, const char*, const QString&, int);
    friend Field listBox(const char*, const char*);
    friend Field checkBox(const char*, const char*);
    friend Field notesBox(const char*, const char*, int);
    friend Field idLabel(QLabel*&);
    friend Field button(const char*, QPushButton*&, const char*);
    friend Field control(const char*, QWidget*, const char*);
    friend Field inRow(const char*, std::initializer_list<Field>);

    enum class Kind { Box, List, Check, Notes, Label, Button, Other, Row };
    enum class Value { Text, Id, Flag };

    // A control's record member, shown and read through the record's type: a QString, a
    // qint64 or a bool held in a QVariant.
    struct Binding {
        std::type_index record = typeid(void);
        Value value = Value::Text;
        std::function<QVariant(const void*)> get;
        std::function<void(void*, const QVariant&)> set;
    };

    Field(Kind kind, const char* caption, const char* name, std::function<QWidget*(QWidget*)> make);
    template <class Record, class Member>
    Field& bind(Member Record::*member, Value value)
    {
        m_binding = {typeid(Record), value,
                     [member](const void* r) { return QVariant::fromValue(static_cast<const Record*>(r)->*member); },
                     [member](void* r, const QVariant& v) { static_cast<Record*>(r)->*member = v.value<Member>(); }};
        return *this;
    }
    // Bound to the member of a part of the record (an address) instead: shown and read through
    // the record that holds the part.
    template <class Record, class Part>
    Field& within(Part Record::*part)
    {
        Q_ASSERT(m_binding.record == typeid(Part));
        auto get = std::move(m_binding.get);
        auto set = std::move(m_binding.set);
        m_binding.record = typeid(Record);
        m_binding.get = [get, part](const void* r) { return get(&(static_cast<const Record*>(r)->*part)); };
        m_binding.set = [set, part](void* r, const QVariant& v) { set(&(static_cast<Record*>(r)->*part), v); };
        return *this;
    }

    Kind m_kind;
    QString m_caption;
    const char* m_name;
    std::function<QWidget*(QWidget* parent)> m_make;
    std::function<void(QWidget*)> m_handTo;
    std::function<void(QWidget*)> m_then;
    GridCell m_cell;
    GridCell m_captionCell;
    bool m_captionPlaced = false;
    Qt::Alignment m_captionAlignment;
    QString m_table;
    QString m_column;
    QString m_checkLabel;
    QString m_emptyText;
    int m_limit = 0;  // the typing limit the maker was given (0: none, or the column's width)
    bool m_typingLimited = true;
    bool m_trimmed = false;
    bool m_savedWhenGiven = false;
    bool m_keptOnClear = false;
    bool m_required = false;
    int m_selectAll = -1;  // -1: the form's default
    bool m_typeAhead = true;
    int m_wide = 0;
    int m_stretch = 0;
    std::vector<Field> m_row;  // the controls of a row (inRow)
    Binding m_binding;
};

// The makers hand the control to the window's pointer; a control the window never addresses
// itself (only the form shows, reads and empties it) needs none.
// A one-line text box; limit is the most characters the user can type into it (0: none, or
// the width of its column).
Field textBox(const char* caption, QLineEdit*& box, const char* name, int limit = 0);
Field textBox(const char* caption, const char* name, int limit = 0);
// A box that shows its text through a display format (formats::Phone, formats::Money ...).
Field formattedBox(const char* caption, FormattedEdit*& box, const char* name, const QString& format, int limit = 0);
Field formattedBox(const char* caption, const char* name, const QString& format, int limit = 0);
// A pick-only list with its ID twin.
Field listBox(const char* caption, IdCombo*& list, const char* name);
Field listBox(const char* caption, const char* name);
// A check box; the caption is its own text.
Field checkBox(const char* caption, QCheckBox*& box, const char* name);
Field checkBox(const char* caption, const char* name);
// A box of several lines, heightTwips high; Tab leaves it.
Field notesBox(const char* caption, QPlainTextEdit*& box, const char* name, int heightTwips);
Field notesBox(const char* caption, const char* name, int heightTwips);
// The record's ID as the window shows it, "ID" beside it: a sunken panel 1200 twips wide,
// at the left of its cell.
Field idLabel(QLabel*& label);
// A command button; it never becomes the default button by taking the focus.
Field button(const char* caption, QPushButton*& button, const char* name);
// A control the window made itself, placed and named as the others.
Field control(const char* caption, QWidget* made, const char* name);
// Controls side by side in one cell, the caption beside them.
Field inRow(const char* caption, std::initializer_list<Field> controls);

class EntryForm {
public:
    explicit EntryForm(QWidget* window);
    ~EntryForm();
    EntryForm(const EntryForm&) = delete;
    EntryForm& operator=(const EntryForm&) = delete;

    // Whether text boxes select their whole text when the user moves into them, for the
    // fields that do not say (on unless set).
    void setSelectAll(bool on) { m_selectAll = on; }
    // The table the fields with a column are stored in, where their description names none: a
    // text box then stops typing at its column's width (Field::column).
    void setTable(const char* table) { m_table = QLatin1String(table); }

    // Makes the fields and places them in the grid, each at its cell.
    void addRows(QGridLayout* grid, std::initializer_list<Field> fields);
    // Makes the fields and adds each as a row of the form layout, caption and control.
    void addRows(QFormLayout* form, std::initializer_list<Field> fields);
    // Makes the fields and adds them to the row one after another, each caption before its
    // control (the selector row: "Select Customer:" and the list; the command buttons).
    void addRow(QBoxLayout* row, std::initializer_list<Field> fields);
    // A new row of these fields; at the right (free room before it) or in the middle (free room
    // on both sides) when so aligned.
    QHBoxLayout* row(std::initializer_list<Field> fields, Qt::Alignment alignment = {});
    // Makes the fields; the window places them itself.
    void make(std::initializer_list<Field> fields);

    // Empties every control that is not kept on clear: boxes to their empty text, lists to no
    // choice, check boxes unticked, the ID empty.
    void clear() const;
    // Shows the record in the controls that show its members (Field::shows), in the order
    // declared; reads them back into the record.
    template <class Record>
    void show(const Record& record) const
    {
        show(typeid(Record), &record);
    }
    template <class Record>
    void read(Record& record) const
    {
        read(typeid(Record), &record);
    }
    // Whether every required field holds something.
    bool requiredGiven() const;
    // The captions of the fields by column (Field::column), for the width check of a save
    // (CheckWidths). A field without a caption is left out: the check names it by its column.
    const QHash<QString, QString>& labels() const { return m_labels; }
    // The control of the field stored in that column, or nullptr.
    QWidget* control(const char* column) const;
    template <class Control>
    Control* control(const char* column) const
    {
        return static_cast<Control*>(control(column));
    }
    // The column of the field a control shows, or an empty text.
    QString column(const QWidget* control) const;
    // The controls that take the focus, in the order declared.
    QList<QWidget*> declared() const;
    // Sets the tab order to the order declared.
    void setTabOrder() const;

private:
    void show(std::type_index record, const void* values) const;
    void read(std::type_index record, void* values) const;
    QWidget* makeField(const Field& field, QWidget* parent);
    void placeInGrid(QGridLayout* grid, const Field& field);

    // A control the form made, with what emptying, showing and checking it mean.
    struct Made {
        QPointer<QWidget> control;
        QString column;
        bool keptOnClear;
        QString emptyText;
        Field::Binding binding;
        bool required;
    };
    QWidget* m_window;
    QString m_table;
    bool m_selectAll = true;
    std::vector<Made> m_made;
    QHash<QString, QString> m_labels;
};

}  // namespace toolkit
