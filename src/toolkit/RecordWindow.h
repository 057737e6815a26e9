#pragma once
// The flow every entry window shares, written once: a record is chosen from a list and shown,
// New empties the window, Save asks the permission and the required fields, then lets the
// window check, read and write its record, Delete asks and deletes, Exit closes; after a write
// the list is filled again, the window emptied and the focus put back on the list. A window
// derives from RecordWindow, declares its controls in its form (EntryForm), which attaches them
// to the fields of the record's description (RecordFields) by column, and fills in its own
// reads, writes and messages by overriding the steps below; each step has the common behaviour
// as its default.
#include "toolkit/ChildWindow.h"
#include "toolkit/EntryForm.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/RecordFields.h"

#include <QLabel>
#include <QString>

#include <optional>

class QComboBox;
class QPushButton;
class QVBoxLayout;

namespace toolkit {

// Tells the user that the record on screen was deleted at another workstation, so nothing was
// saved, and that saving again adds it as a new one. noun is the record's kind in small
// letters ("vendor"); the title is "Vendor Not Found".
void ShowDeletedElsewhere(const QString& noun);

// What a window's save came to.
enum class Saved {
    Refused,  // a check refused a value and told the user; nothing was written
    Missing,  // the record went at another workstation since it was shown; nothing was written
    Written,
};

// The window's texts and ways in the flow; a window names those it has.
struct EntryFlow {
    QString caption {};         // the window's title
    QString permission {};      // Save asks it ("Customer Entry"); empty: none
    QString required {};        // the message when a required field is empty ("Required Fields")
    QString noun {};            // the record's kind in small letters, for a record gone meanwhile
    QString deleteQuestion {};  // asked before a delete ("Delete Confirmation")
    QString cannotDelete {};    // when the record may not be deleted ("Cannot Delete")
    bool showsUnnamed = false;  // an entry of the list without text is shown too (else ignored)
    bool movesFocus = true;     // opening, New and a write put the focus on the list or the first field
};

class RecordWindow : public ChildWindow {
    Q_OBJECT
protected:
    explicit RecordWindow(EntryFlow flow, QWidget* parent = nullptr);

    // The list the record is chosen from (a pick from an IdCombo shows the record) and the
    // field New moves to. Either may be absent.
    void setRecordControls(QComboBox* list, QWidget* firstField);

    // The window's shape: the parts one under another (the selector row, the frames, the row of
    // buttons; each a layout or a widget), the window as large as its contents need, the tab
    // order as declared in the form.
    QVBoxLayout* arrange(std::initializer_list<QObject*> parts);

    // The command buttons of the flow, for the window's table: captioned, named btnNew,
    // btnSave, btnDelete and btnExit, and connected to their handlers.
    Field newButton();
    Field saveButton(const char* caption = "Save");
    Field deleteButton();
    Field exitButton();

    // ---- The window's own steps ----
    // Refills the list of records; nothing is chosen afterwards.
    virtual void bindRecords() {}
    // Fills the other lists as the window opens, after the records.
    virtual void bindLists() {}
    // Shows the record of that ID in the emptied fields; shows nothing when it is gone.
    virtual void showRecord(qint64 id) { Q_UNUSED(id); }
    // Empties the record's fields (by default every control of the form not kept on clear).
    virtual void clearFields();
    // Whether the required fields hold something (by default those the form marks required);
    // otherwise Save shows the required message.
    virtual bool requiredGiven() const { return m_form.requiredGiven(); }
    // Reads the fields, makes the window's checks (the width check among them) and writes.
    virtual Saved saveRecord() = 0;
    // After a write: the fields emptied, the records refilled, the focus on the list.
    virtual void afterSave();
    // After a save found its record gone: the ID emptied (the record is now a new one), the
    // records refilled, and the user told.
    virtual void recordMissing();
    // Whether a record is shown that Delete can ask about (an ID is shown); without one,
    // nothingToDelete.
    virtual bool deletable();
    virtual void nothingToDelete() { clearFields(); }
    virtual QString deleteQuestion() const { return m_flow.deleteQuestion; }
    // Deletes the record shown; false when it may not be deleted (the flow tells the user).
    virtual bool deleteRecord() { return false; }
    // After a delete: the window emptied, the records refilled, the focus on the list.
    virtual void afterDelete();
    // A pick from the list (IdCombo's Click): shows the chosen record.
    virtual void cmbList_Click() { FillForm(); }

    // ---- The flow ----
    // Fills the records and the lists, fixes the border and places the window at the top left.
    void Form_Load() override;
    // Loading the chosen record: the fields emptied, then the record shown (nothing for an
    // entry without text, unless the window shows those too).
    virtual void FillForm();
    virtual void btnNew_Click();
    virtual void btnSave_Click();
    virtual void btnDelete_Click();
    virtual void btnExit_Click();

    // The clearing of New and Delete: no choice in the list and empty fields.
    void ClearForm();

    // A record loaded for showRecord, into the ID and the boxes that show its members; nothing
    // when it is gone.
    template <class Record>
    void showLoaded(const std::optional<Record>& found)
    {
        if (!found)
            return;
        lblID->setText(QString::number(found->id));
        m_form.show(*found);
    }
    // The record as the window holds it, for a save: the ID shown (0: a new one, or a window
    // without one) and the values of the controls that show its fields, but its numbers, which
    // the form reads and checks (EntryForm::readNumbers).
    template <class Record>
    Record shownRecord() const
    {
        Record record;
        record.id = lblID ? lblID->text().toLongLong() : 0;
        m_form.read(record);
        return record;
    }
    // The width check of a save (CheckWidths): each text of the record against its column, as
    // its description says; a box named by its caption in the form. False, the user told, when
    // one is too long.
    template <class Record>
    bool widthsFit(const RecordFields<Record>& fields, const Record& record) const
    {
        return CheckWidths(fields.table(), fields.texts(record), m_form.labels());
    }
    // What a write came to, from the result of a save that tells a row gone meanwhile (Missing).
    template <class Result>
    static Saved savedAs(Result result)
    {
        return result == Result::Missing ? Saved::Missing : Saved::Written;
    }
    // The first checks of Save: the permission, then the required fields; each refusal told.
    bool saveAllowed() const;
    // The focus back on the list (or the first field when there is no list).
    void focusList();

    EntryForm m_form;
    QLabel* lblID = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;

private:
    Field commandButton(const char* caption, QPushButton*& button, const char* name, void (RecordWindow::*handler)());

    EntryFlow m_flow;
    QComboBox* m_list = nullptr;
    QWidget* m_firstField = nullptr;
};

}  // namespace toolkit
