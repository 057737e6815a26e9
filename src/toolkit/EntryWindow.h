#pragma once
// What every entry window needs besides its controls: typing limits that leave the texts the
// window sets whole, the tab order, lists of records filled from the database, and the width
// and range checks of a save.
#include "schema/Schema.h"
#include "toolkit/MessageBox.h"
#include "toolkit/RecordFields.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <initializer_list>
#include <optional>
#include <utility>

class QComboBox;
class QDateEdit;
class QEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace toolkit {

class IdCombo;

// The most characters the user can type or paste into the box (a paste is cut to fit), counted
// as the width check counts them (schema::characterCount: an emoji is one character). Texts
// the window puts in with setText stay whole however long they are, so that a save sees them
// and can refuse them; while the box holds more than the limit the user can delete, not add.
void setTypingLimit(QLineEdit* box, int limit);
int typingLimit(const QLineEdit* box);  // 0 when the box has none
// The width of a text column of the schema's table: 0 when the table has no text column of that
// name or its width is not fixed.
int textColumnWidth(const QString& table, const QString& column);
// The box stops typing at the width of the column it is saved to (setTypingLimit; no limit for
// a column of no fixed width), so that what it takes and what a save's width check allows are
// one.
void setColumnTypingLimit(QLineEdit* box, const QString& table, const QString& column);
// A box the window fills and the user never types into (a hidden one, carried to the save)
// cuts what it is given at limit characters, counted as the width check counts them, so that
// a save never refuses what the user cannot change. A character outside the 16-bit range is
// kept or left out whole (the box's own maximum length would cut it in half, which no
// database stores).
void setCarriedLimit(QLineEdit* box, int limit);

// A control of a window, made with the window as parent and named (objectName) as the
// window's code and tests know it.
template <class T>
T* namedControl(QWidget* parent, const char* name)
{
    T* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}
// A named text box of a window, with a typing limit when limit is above 0.
QLineEdit* namedTextBox(QWidget* parent, const char* name, int limit = 0);
// A named label framed as a sunken panel, at least 1200 twips wide: a value the window shows
// and the user cannot change (an ID, a status).
QLabel* framedLabel(QWidget* parent, const char* name);
// A command button with its caption; it never becomes the default button by taking the focus.
QPushButton* commandButton(QWidget* parent, const char* caption, const char* name);

// Adds a row to a form grid: the caption as a label in column 0, the control in column 1.
void addLabelledRow(QGridLayout* grid, const QString& caption, QWidget* control);

// Whether the event is the focus leaving a box for another control (not for a popup, or with
// the window for another one): where a window checks or tidies what was typed into the box.
bool leavesBox(const QEvent* event);

// The tab order of a window: the controls in the order given.
void setTabOrder(std::initializer_list<QWidget*> controls);
void setTabOrder(const QList<QWidget*>& controls);

// The lists of records (ListEntry, readList, readTexts) are read in RecordFields.h.

// Makes the list hold these entries, texts and IDs in one pass (entries it holds already are
// kept, so a refill after one change is cheap). Nothing is chosen afterwards.
void fillList(IdCombo* list, const QList<ListEntry>& entries);
// The same for a list of texts without IDs.
void fillList(IdCombo* list, const QStringList& texts);

// The width check of a save: when a value is longer than its column of the table holds
// (counted in characters, schema::characterCount), says which box and how many characters it
// can hold ("Invalid Entry") and answers false; nothing should be written then. labels names
// the boxes by column; a column without a label is named by itself. A value the database
// cannot take (a NUL, half of a surrogate pair: db::checkValues) is refused first, with the
// database layer's sentence: a save runs this check before it opens its transaction, so such
// a text takes no lock.
bool CheckWidths(const QString& table, const QList<schema::FieldValue>& values,
                 const QHash<QString, QString>& labels = {});

// The range check of a save, on both engines alike: when a number lies outside what its column
// of the table takes (schema::holdsNumber: its kind and its declared range), says which box
// and what the column takes ("Invalid Entry"): "... must be a whole number." for a fraction in
// a whole-number column, "... is out of range: it must lie between ..." otherwise, with how to
// type a rate held as a fraction; answers false, and nothing should be written then. labels
// names the boxes by column as for CheckWidths.
bool CheckNumbers(const QString& table, const QList<schema::NumberValue>& values,
                  const QHash<QString, QString>& labels = {});

// The labels of those checks from pairs of a column and its box's caption: {"ShipMethod",
// "Ship Via"}; each caption after the prefix when one is given.
using ColumnCaptions = std::initializer_list<std::pair<const char*, const char*>>;
QHash<QString, QString> columnLabels(ColumnCaptions captions, const QString& prefix = {});
// The same for a document line's columns, after the line's number: {"Quantity", "Qty"} for line
// 3 names the column "Line 3: Qty".
QHash<QString, QString> lineLabels(const QString& row, ColumnCaptions captions);

// A number box's text for a column, read and checked as a save checks it: read as every number
// box is (readNumber; with a trailing "%" where the column holds a rate as a fraction, so
// "8.25%" is 0.0825), then against what the column takes (CheckNumbers, naming the box by
// label). A text that is no number is refused with "<label> must be a number.", or with
// refusal when one is given, which also refuses a number below the column's declared range
// (a print quantity's "Print quantity must be greater than 0."), shown with refusalIcon. On a
// refusal the message is shown ("Invalid Entry"), the focus goes back to the box, which keeps
// its text, and nothing is answered.
std::optional<double> CheckedNumber(QLineEdit* box, const QString& table, const QString& column, const QString& label,
                                    const QString& refusal = {}, Icon refusalIcon = Icon::Exclamation);

// The date picker: a date box with a calendar drop-down, showing month/day/year, wide enough
// for every date.
QDateEdit* newDatePicker(QWidget* parent, const char* name);

// Makes a date picker at least as wide as its widest date needs ("12/28/2088" in its own
// format), so no date is cut; a picker placed at a smaller size grows. Kept when its font
// changes.
void showWholeDates(QDateEdit* picker);

// Makes a drop-down list at least wide enough to show a text of that many characters whole,
// each as wide as the digit 0 (the usual measure of a character's width). Kept when its font
// changes.
void showCharacters(QComboBox* list, int characters);

}  // namespace toolkit
