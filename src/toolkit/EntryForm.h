#pragma once
// An entry window's controls declared as a table. Each row (a Field) says what a control is,
// its name, the caption beside it, its place in a frame's grid, the member of the window's
// record it shows and whether a save requires it; the form makes, names and places it and
// hands it to the window's pointer. Afterwards the form knows its controls: it shows a record
// in them and reads it back, empties them for a new record, checks the required ones, names
// the boxes in the width check of a save by their captions, and sets the tab order in the order
// they were declared.
#include "toolkit/MessageBox.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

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
void showId(QWidget* control, const qint64& id);
qint64 readId(const QWidget* control);
void showFlag(QWidget* control, const bool& flag);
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
    // The caption's own cell, where it is not beside the control.
    Field& captionAt(int row, int column, Qt::Alignment alignment = {});
    Field& captionAligned(Qt::Alignment alignment);
    // What the width check of a save calls the box (by default its caption). The column it
    // checks is the control's name without its three-letter prefix (txtAddress1: Address1).
    Field& checkedAs(const char* label);
    // The text the box holds when the form is emptied (by default none).
    Field& emptyAs(const char* text);
    // Left as it is when the form is emptied, and not one of the record's boxes that the width
    // check names (the list a record is chosen from).
    Field& kept();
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
        return bind<Record>(member, &detail::showText, &detail::readText);
    }
    template <class Record>
    Field& shows(qint64 Record::*member)
    {
        return bind<Record>(member, &detail::showId, &detail::readId);
    }
    template <class Record>
    Field& shows(bool Record::*member)
    {
        return bind<Record>(member, &detail::showFlag, &detail::readFlag);
    }

private:
    friend class EntryForm;
    friend Field textBox(const char*, QLineEdit*&, const char*, int);
    friend Field textBox(const char*, const char*, int);
    friend Field formattedBox(const char*, FormattedEdit*&, const char*, const QString&, int);
    friend Field formattedBox(const char*, const char*, const QString&, int);
    friend Field listBox(const char*, IdCombo*&, const char*);
    friend Field checkBox(const char*, QCheckBox*&, const char*);
    friend Field checkBox(const char*, const char*);
    friend Field notesBox(const char*, QPlainTextEdit*&, const char*, int);
    friend Field idLabel(QLabel*&);
    friend Field button(const char*, QPushButton*&, const char*);
    friend Field control(const char*, QWidget*, const char*);
    friend Field inRow(const char*, std::initializer_list<Field>);

    enum class Kind { Box, List, Check, Notes, Label, Button, Other, Row };

    // A control's record member, shown and read through the record's type.
    struct Binding {
        std::type_index record = typeid(void);
        std::function<void(QWidget*, const void*)> show;
        std::function<void(const QWidget*, void*)> read;
    };

    Field(Kind kind, const char* caption, const char* name, std::function<QWidget*(QWidget*)> make);
    // The made control goes to the window's pointer.
    template <class T>
    Field& handTo(T*& target)
    {
        m_handTo = [&target](QWidget* made) { target = static_cast<T*>(made); };
        return *this;
    }
    template <class Record, class Value>
    Field& bind(Value Record::*member, void (*show)(QWidget*, const Value&), Value (*read)(const QWidget*))
    {
        m_binding = {typeid(Record),
                     [member, show](QWidget* c, const void* r) { show(c, static_cast<const Record*>(r)->*member); },
                     [member, read](const QWidget* c, void* r) { static_cast<Record*>(r)->*member = read(c); }};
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
    QString m_checkLabel;
    QString m_emptyText;
    bool m_kept = false;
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
// A one-line text box; limit is the most characters the user can type into it (0: no limit).
Field textBox(const char* caption, QLineEdit*& box, const char* name, int limit = 0);
Field textBox(const char* caption, const char* name, int limit = 0);
// A box that shows its text through a display format (formats::Phone, formats::Money ...).
Field formattedBox(const char* caption, FormattedEdit*& box, const char* name, const QString& format, int limit = 0);
Field formattedBox(const char* caption, const char* name, const QString& format, int limit = 0);
// A pick-only list with its ID twin.
Field listBox(const char* caption, IdCombo*& list, const char* name);
// A check box; the caption is its own text.
Field checkBox(const char* caption, QCheckBox*& box, const char* name);
Field checkBox(const char* caption, const char* name);
// A box of several lines, heightTwips high; Tab leaves it.
Field notesBox(const char* caption, QPlainTextEdit*& box, const char* name, int heightTwips);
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

    // Empties every control that is not kept: boxes to their empty text, lists to no choice,
    // check boxes unticked, the ID empty.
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
    // The captions of the boxes by column, for the width check of a save (CheckWidths).
    const QHash<QString, QString>& labels() const { return m_labels; }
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
        bool kept;
        QString emptyText;
        Field::Binding binding;
        bool required;
    };
    QWidget* m_window;
    bool m_selectAll = true;
    std::vector<Made> m_made;
    QHash<QString, QString> m_labels;
};

}  // namespace toolkit
