#pragma once
// An entry window's controls declared as a table. Each row (a Field) says what a control is,
// its name, the caption beside it, its place in a frame's grid, the column it shows and
// whether a save requires it; the form makes, names and places it and hands it to the
// window's pointer. A record's fields are described once, without controls, in its module
// (RecordFields); the form is told that description (describe) and attaches each control to
// the field of its column, so the control shows the field's member and reads it back as the
// field's kind says. The controls of a part that several windows show (an address) are
// described once as a ControlTable beside those windows. Afterwards the form knows its
// controls: it shows a record in them and reads it back (its numbers read and checked against
// their columns), empties them for a new record, checks the required ones, names the boxes in
// the width and range checks of a save by their columns, and sets the tab order in the order
// they were declared.
#include "toolkit/MessageBox.h"
#include "toolkit/RecordFields.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>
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
// lines, an editable list by its text, or a pick-only list by its text: an empty text or one
// the list does not hold chooses nothing), an ID (a list by its ID twin: 0 or less chooses
// nothing, none chosen reads 0), a flag (a check box) or a day or moment (a date box).
void showText(QWidget* control, const QString& text);
QString readText(const QWidget* control);
void showId(QWidget* control, qint64 id);
qint64 readId(const QWidget* control);
void showFlag(QWidget* control, bool flag);
bool readFlag(const QWidget* control);
}  // namespace detail

// One row of a window's table: a control, its caption and its place. Made by the functions
// below (textBox, listBox ...); the setters say the rest. By default a control stands in the
// grid's next row in column 1 with its caption in column 0.
class Field {
public:
    // The control's cell; its caption goes in the column before it, on the same row.
    Field& at(int row, int column, int rowSpan = 1, int columnSpan = 1);
    Field& aligned(Qt::Alignment alignment);
    // The caption beside the control, where the window shows another than its table's.
    Field& captioned(const char* caption);
    // The caption's own cell, where it is not beside the control.
    Field& captionAt(int row, int column, Qt::Alignment alignment = {});
    Field& captionAligned(Qt::Alignment alignment);
    // The column of the table the field is stored in. The form attaches the control to the
    // record's field of that column when it is told the record's description (EntryForm::
    // describe); the width and range checks of a save name the box by it (EntryForm::labels),
    // and a text box stops typing at the column's width in the schema where the table is known
    // (the description's, else the form's setTable).
    Field& column(const char* name);
    // What the width and range checks call the box (by default its caption).
    Field& checkedAs(const char* label);
    // The text the box holds when the form is emptied (by default none).
    Field& emptyAs(const char* text);
    // The text the box shows for a number the record does not hold (NULL; by default none).
    Field& absentAs(const char* text);
    // Left as it is when the form is emptied: the list a record is chosen from, or a control
    // the window sets itself.
    Field& keptOnClear();
    // Shown, never read back into the record (a box the user cannot change).
    Field& shownOnly();
    // A field a save needs: a box with text, a list with a choice, a list of entries with one.
    Field& required();
    // Whether the whole text is selected when the user moves into the box (EntryForm's default
    // unless said here).
    Field& selectingAll(bool on);
    // A drop-down list without the type-ahead that lists have by default.
    Field& withoutTypeAhead();
    // A box the user types into past its column's width; the save's width check refuses the
    // longer text.
    Field& withoutTypingLimit();
    // At least this wide, in twips.
    Field& wide(int twips);
    // Its share of the free width in a row of controls (inRow, addRow).
    Field& stretch(int factor);
    // What the window does with the control once it is made and named (connect it ...).
    Field& whenMade(std::function<void(QWidget*)> then);
    // The member of the window's record that the control shows (EntryForm::show) and that a
    // save reads back (EntryForm::read), for a record without a description: its kind follows
    // the member's type, as a description's field does (RecordField).
    template <class Record, class Value>
    Field& shows(Value Record::*member)
    {
        m_bound = RecordField("", member);
        return *this;
    }

    // ---- A number box's own refusals, before its column's range (EntryForm::readNumbers) ----
    // A number with a fraction is refused with this message (the whole-number columns').
    Field& fractionRefusedAs(const char* message);
    // A number its column does not take (a fraction in a whole-number column, one beyond its
    // kind or its declared range) is refused with this message.
    Field& refusedAs(const char* message);
    // A number below its column's declared range is refused with this message.
    Field& belowRangeRefusedAs(const QString& message);

    // The made control goes to the window's pointer.
    template <class T>
    Field& handTo(T*& target)
    {
        m_handTo = [&target](QWidget* made) { target = static_cast<T*>(made); };
        return *this;
    }

    // The column the field names (Field::column).
    const QString& columnName() const { return m_column; }

private:
    friend class EntryForm;
    friend class ControlTable;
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

    Field(Kind kind, const char* caption, const char* name, std::function<QWidget*(QWidget*)> make);

    Kind m_kind;
    QString m_caption;
    QString m_name;
    std::function<QWidget*(QWidget* parent)> m_make;
    std::function<void(QWidget*)> m_handTo;
    std::function<void(QWidget*)> m_then;
    GridCell m_cell;
    GridCell m_captionCell;
    bool m_captionPlaced = false;
    Qt::Alignment m_captionAlignment;
    QString m_column;
    QString m_checkLabel;
    QString m_emptyText;
    QString m_absentText;
    QString m_fractionRefusal;
    QString m_outsideRefusal;
    QString m_belowRefusal;
    int m_limit = 0;  // the typing limit the maker was given (0: none, or the column's width)
    bool m_typingLimited = true;
    bool m_keptOnClear = false;
    bool m_shownOnly = false;
    bool m_required = false;
    int m_selectAll = -1;  // -1: the form's default
    bool m_typeAhead = true;
    int m_wide = 0;
    int m_stretch = 0;
    std::vector<Field> m_row;             // the controls of a row (inRow)
    std::optional<RecordField> m_bound;  // the member shown, where no description gives it
};

// The controls of a part that several windows show (an address, a contact), described once:
// each a Field naming its column. A window takes each control by its column and places it,
// and may add to it (captioned, at ...).
class ControlTable {
public:
    ControlTable(std::initializer_list<Field> controls);

    // The control of the field stored in that column; a column the table does not hold throws
    // std::logic_error.
    Field field(const char* column) const;
    // The same, handed to the window's pointer when made.
    template <class Control>
    Field field(const char* column, Control*& control) const
    {
        return field(column).handTo(control);
    }
    // Every control, in the order described.
    const std::vector<Field>& controls() const { return m_controls; }
    // The caption of the control of that column (empty when there is none).
    QString caption(const QString& column) const;
    // The same controls for the part stored under a prefix of its columns: each column and
    // each name after the prefix (txtAddress1 for Address1 becomes txtShipAddress1 for
    // ShipAddress1), and the checks naming each box after checkedPrefix ("Shipping " +
    // "Address 1").
    ControlTable prefixed(const QString& prefix, const QString& checkedPrefix = {}) const;

private:
    explicit ControlTable(std::vector<Field> controls) : m_controls(std::move(controls)) {}
    std::vector<Field> m_controls;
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

// How a form reads its number boxes (EntryForm::readNumbers).
struct NumberReading {
    // What counts as an empty box, which reads as no number (optional) or 0: one of blanks,
    // only one without a character, or none (an empty box is refused as no number is).
    enum class Empty { Blank, Bare, Refused };
    Empty empty = Empty::Blank;
    // The refusal of a text that is no number; by default "<box> must be a number.".
    QString notANumber {};
    // The icon of that refusal and of a box's own refusals.
    Icon icon = Icon::Exclamation;
};

class EntryForm {
public:
    explicit EntryForm(QWidget* window);
    ~EntryForm();
    EntryForm(const EntryForm&) = delete;
    EntryForm& operator=(const EntryForm&) = delete;

    // Whether text boxes select their whole text when the user moves into them, for the
    // fields that do not say (on unless set).
    void setSelectAll(bool on) { m_selectAll = on; }
    // The description of the record the form shows: every control made afterwards with a
    // column is attached to the field of that column (one the description does not hold
    // throws std::logic_error), and a text box stops typing at the column's width in the
    // description's table unless its maker says otherwise.
    template <class Record>
    void describe(const RecordFields<Record>& fields)
    {
        m_described = fields.fields();
        m_table = fields.table();
    }
    // The table the fields with a column are stored in, for a form without a description: a
    // text box then stops typing at its column's width (Field::column).
    void setTable(const char* table) { m_table = QLatin1String(table); }
    // How the number boxes read (an empty box, the refusal of a text that is no number).
    void setNumberReading(NumberReading reading) { m_numbers = std::move(reading); }
    // What the window does before it refuses a number box: show the page the box is on.
    void setBeforeRefusal(std::function<void()> reveal) { m_reveal = std::move(reveal); }

    // Makes the fields and places them in the grid, each at its cell.
    void addRows(QGridLayout* grid, std::initializer_list<Field> fields);
    void addRows(QGridLayout* grid, const std::vector<Field>& fields);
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
    // Shows the record in the controls attached to its fields, in the order declared: a number
    // as its plain text (text::plainNumber), one the record does not hold as the box's absent
    // text.
    template <class Record>
    void show(const Record& record) const
    {
        show(typeid(Record), &record, {});
    }
    // The same for the control of one column only.
    template <class Record>
    void show(const Record& record, const QString& column) const
    {
        show(typeid(Record), &record, column);
    }
    // Reads the controls back into the record, but for the number boxes (readNumbers) and the
    // controls shown only.
    template <class Record>
    void read(Record& record) const
    {
        read(typeid(Record), &record);
    }
    // Reads the number boxes into the record, in the order of the record's description, each
    // read and checked as a save checks a number (toolkit::CheckedNumber): an empty box gives
    // no number (an optional field) or 0; a text that is no number, a box's own refusal, and a
    // number its column does not take (its kind, its declared range) are refused with their
    // message, the page shown, the focus back in the box, and false answered.
    template <class Record>
    bool readNumbers(Record& record) const
    {
        return readNumbers(typeid(Record), &record);
    }
    // Whether every required field holds something.
    bool requiredGiven() const;
    // The captions of the fields by column (Field::column), for the width and range checks of a
    // save (CheckWidths, CheckNumbers). A field without a caption is left out: the checks name
    // it by its column.
    const QHash<QString, QString>& labels() const { return m_labels; }
    // The control of the field stored in that column, or nullptr.
    QWidget* control(const QString& column) const;
    template <class Control>
    Control* control(const QString& column) const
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
    // A control the form made, with what emptying, showing, reading and checking it mean.
    struct Made {
        QPointer<QWidget> control;
        QString column;
        bool keptOnClear;
        bool shownOnly;
        QString emptyText;
        QString absentText;
        std::optional<RecordField> field;
        bool required;
        QString fractionRefusal;
        QString outsideRefusal;
        QString belowRefusal;
    };

    void show(std::type_index record, const void* values, const QString& only) const;
    void read(std::type_index record, void* values) const;
    bool readNumbers(std::type_index record, void* values) const;
    bool readNumber(const Made& made, void* values) const;
    QWidget* makeField(const Field& field, QWidget* parent);
    void placeInGrid(QGridLayout* grid, const Field& field);

    QWidget* m_window;
    QString m_table;
    std::vector<RecordField> m_described;
    NumberReading m_numbers;
    std::function<void()> m_reveal;
    bool m_selectAll = true;
    std::vector<Made> m_made;
    QHash<QString, QString> m_labels;
};

}  // namespace toolkit
