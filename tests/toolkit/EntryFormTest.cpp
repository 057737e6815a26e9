// One way to build an entry window: the table of controls (EntryForm) and the New / Save /
// Delete / Exit flow (RecordWindow), driven through a small window of their own.
#include "toolkit/EntryForm.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"
#include "toolkit/ChildWindow.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"
#include "text/Numbers.h"
#include "toolkit/RecordWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>

using testsupport::s;

namespace {

// The record the windows of these tests show.
struct Widget {
    // 0 stands for a record not stored yet: a save made after the ID label was emptied reads back
    // 0.
    qint64 id = 0;
    QString name;
    QString colour;
    // Holds the ID behind the chosen entry of the size list, not its text; 0 when nothing is
    // chosen.
    qint64 sizeId = 0;
    bool active = false;
    QString notes;
};

// An empty cell gives a null item, and a cell holding a layout or another kind of widget gives a
// null label. Both come back as "(none)", so a failed comparison prints a readable text instead of
// crashing.
QString captionAt(QGridLayout* grid, int row, int column)
{
    QLayoutItem* item = grid->itemAtPosition(row, column);
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label ? label->text() : s("(none)");
}

// ---- The table ----

class EntryFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame is a child of the window, so findChild on the window reaches the controls laid
        // out in it, and they are destroyed with it.
        auto* frame = new QGroupBox(&window);
        grid = new QGridLayout(frame);
        form.addRows(grid, {
            toolkit::idLabel(lblID),
            toolkit::textBox("Name", txtName, "txtName", 5).required().shows(&Widget::name).column("Name"),
            toolkit::listBox("Colour", cmbColour, "cmbColour").checkedAs("Paint").shows(&Widget::colour).column("Colour"),
            toolkit::listBox("Size", cmbSize, "cmbSize").at(1, 3).required().shows(&Widget::sizeId).column("Size"),
            toolkit::checkBox("Active", "chkActive").shows(&Widget::active),
            toolkit::notesBox("Notes", txtNotes, "txtNotes", 600).at(4, 2, 2, 2).captionAt(3, 2).shows(&Widget::notes).column("Notes"),
            toolkit::inRow("Price/Count", {toolkit::formattedBox(nullptr, "txtPrice", text::formats::Money).stretch(1),
                                         toolkit::textBox(nullptr, txtCount, "txtCount").emptyAs("1").checkedAs("Count").column("Count")}),
            toolkit::checkBox("Keep", chkKeep, "chkKeep").keptOnClear().at(7, 3),
        });
        // The lists can be filled only after addRows, which sets the two pointers. Both get the
        // same entries, Red with ID 7 and Blue with ID 9, so one list can be tested by text and
        // the other by ID.
        for (QComboBox* list : std::initializer_list<QComboBox*> {cmbColour, cmbSize})
            static_cast<toolkit::IdCombo*>(list)->setEntries({s("Red"), s("Blue")}, {7, 9});
    }

    // Reaches controls by object name, which is the way to those the table was given no pointer
    // for (chkActive, txtPrice). It uses EXPECT because the ASSERT macros of gtest need a function
    // returning void; a missing control is reported by name and returned as null.
    template <class T>
    T* control(const char* name) const
    {
        T* found = window.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }

    // Declared before the form, which takes its address; members are destroyed in reverse order,
    // so the window also outlives the form.
    QWidget window;
    toolkit::EntryForm form {&window};
    QGridLayout* grid = nullptr;
    QLabel* lblID = nullptr;
    QLineEdit* txtName = nullptr;
    toolkit::IdCombo* cmbColour = nullptr;
    toolkit::IdCombo* cmbSize = nullptr;
    QPlainTextEdit* txtNotes = nullptr;
    QLineEdit* txtCount = nullptr;
    QCheckBox* chkKeep = nullptr;
};

// Checks the layout from both sides: the pointers and names handed out, then the grid cells, where
// an explicit at() and the automatic next row have to work together.
TEST_F(EntryFormTest, EachControlStandsAtItsCellNamedAndHandedToTheWindow)
{
    // The pointers the table was given hold the controls made, named as declared.
    const QList<QPair<QWidget*, const char*>> handed = {{lblID, "lblID"},       {txtName, "txtName"},   {cmbColour, "cmbColour"},
                                                        {cmbSize, "cmbSize"},   {txtNotes, "txtNotes"}, {txtCount, "txtCount"},
                                                        {chkKeep, "chkKeep"}};
    // ASSERT stops the test on a null pointer, which the next line would dereference.
    for (const auto& [made, name] : handed) {
        ASSERT_TRUE(made) << name;
        EXPECT_EQ(made->objectName(), QLatin1String(name));
    }
    EXPECT_TRUE(control<toolkit::FormattedEdit>("txtPrice"));
    EXPECT_EQ(control<QCheckBox>("chkActive")->text(), s("Active")) << "a check box carries its caption";
    // The 5 is the last argument of the textBox row for the name.
    EXPECT_EQ(toolkit::typingLimit(txtName), 5);

    // Rows from the top of an empty grid, captions in the column before their controls.
    struct Cell {
        // The cell of the control itself; its caption is looked for one column to the left. The
        // size list at (1, 3) therefore has its caption at (1, 2), while the notes at (4, 2)
        // expect none at (4, 1), because theirs was placed elsewhere.
        int row, column;
        QWidget* control;
        QString caption;
    };
    const Cell cells[] = {{0, 1, lblID, s("ID")},          {1, 1, txtName, s("Name")},
                          {2, 1, cmbColour, s("Colour")},  {1, 3, cmbSize, s("Size")},
                          {4, 2, txtNotes, s("(none)")}};
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        ASSERT_TRUE(grid->itemAtPosition(c.row, c.column));
        EXPECT_EQ(grid->itemAtPosition(c.row, c.column)->widget(), c.control);
        EXPECT_EQ(captionAt(grid, c.row, c.column - 1), c.caption);
    }
    EXPECT_EQ(captionAt(grid, 3, 2), s("Notes")) << "a caption placed in a cell of its own";
    // getItemPosition returns its result through these four variables. The expected 4, 2, 2, 2
    // means rows 4 to 5 and columns 2 to 3.
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(grid->indexOf(txtNotes), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(QList<int>({row, column, rowSpan, columnSpan}), QList<int>({4, 2, 2, 2}));
    EXPECT_EQ(grid->itemAtPosition(0, 1)->alignment(), Qt::AlignLeft) << "the ID keeps to the left of its cell";
    // The controls of a row sit side by side in one cell, the caption beside them, in the row
    // below the ones taken (the notes reach down to row 5).
    EXPECT_EQ(captionAt(grid, 6, 0), s("Price/Count"));
    // layout() is null when the cell holds a plain widget, so this also proves that the two boxes
    // share a nested layout.
    QLayout* inRow = grid->itemAtPosition(6, 1)->layout();
    ASSERT_TRUE(inRow);
    EXPECT_EQ(inRow->itemAt(0)->widget(), control<QWidget>("txtPrice"));
    EXPECT_EQ(inRow->itemAt(1)->widget(), txtCount);
    EXPECT_EQ(grid->itemAtPosition(7, 3)->widget(), chkKeep);
}

// Goes through what the form derives from the table apart from the placing: what clear() empties,
// which fields are required, the column captions and the focus order.
TEST_F(EntryFormTest, ClearingTheRequiredFieldsTheWidthLabelsAndTheTabOrderFollowTheTable)
{
    // Each of these controls gets a value that differs from its cleared state, so a control that
    // clear() skips shows up below.
    lblID->setText(s("12"));
    txtName->setText(s("Bolt"));
    cmbColour->setListIndex(1);
    cmbSize->setListIndex(0);
    control<QCheckBox>("chkActive")->setChecked(true);
    chkKeep->setChecked(true);
    txtNotes->setPlainText(s("round"));
    txtCount->setText(s("40"));
    EXPECT_TRUE(form.requiredGiven());

    form.clear();
    EXPECT_EQ(lblID->text(), QString());
    EXPECT_EQ(txtName->text(), QString());
    EXPECT_EQ(cmbColour->ListIndex(), -1);
    EXPECT_FALSE(control<QCheckBox>("chkActive")->isChecked());
    EXPECT_EQ(txtNotes->toPlainText(), QString());
    EXPECT_EQ(txtCount->text(), s("1")) << "emptied to its own empty text";
    EXPECT_TRUE(chkKeep->isChecked()) << "a kept control is left as it is";

    // Each required field: a box needs text, a list a choice.
    EXPECT_FALSE(form.requiredGiven());
    // The name alone is not enough, because clear() also took back the choice in the size list.
    // This is where the emptying of that list is checked.
    txtName->setText(s("Nut"));
    EXPECT_FALSE(form.requiredGiven());
    cmbSize->setListIndex(1);
    EXPECT_TRUE(form.requiredGiven());

    // The width check names each record box by its caption, or as it says (a box without
    // either by its column); a check box and a kept control are no record boxes.
    EXPECT_EQ(form.labels(), (QHash<QString, QString> {{s("Name"), s("Name")},   {s("Colour"), s("Paint")},
                                                        {s("Size"), s("Size")},   {s("Notes"), s("Notes")},
                                                        {s("Count"), s("Count")}}));
    // Names are collected so that a failure prints them rather than pointers. The order is that of
    // the table and not of the grid: cmbSize comes after cmbColour although it stands a row
    // higher. The ID label is left out.
    const QStringList order = [this] {
        QStringList names;
        for (QWidget* c : form.declared())
            names << c->objectName();
        return names;
    }();
    EXPECT_EQ(order, (QStringList {"txtName", "cmbColour", "cmbSize", "chkActive", "txtNotes", "txtPrice", "txtCount", "chkKeep"}))
        << "the controls that take the focus, as declared";
}

// show() and read() move values between a record and the controls through the members named by
// shows(); a text member and an ID member of the same kind of list are treated differently.
TEST_F(EntryFormTest, ARecordIsShownAndReadBackThroughItsMembers)
{
    // The colour is matched by text and the size by ID: 7 is the ID of the first entry, so the
    // size list shows Red.
    form.show(Widget {3, s("Bolt"), s("Blue"), 7, true, s("zinc\nplated")});
    EXPECT_EQ(txtName->text(), s("Bolt"));
    EXPECT_EQ(cmbColour->Text(), s("Blue"));
    EXPECT_EQ(cmbSize->Text(), s("Red")) << "an ID member chooses by the ID twin";
    EXPECT_TRUE(control<QCheckBox>("chkActive")->isChecked());
    EXPECT_EQ(txtNotes->toPlainText(), s("zinc\nplated"));
    EXPECT_EQ(lblID->text(), QString()) << "the ID is the window's to show";

    // Starts from a default record, so the values compared below can have come only from the
    // controls.
    Widget read;
    form.read(read);
    EXPECT_EQ(read.name, s("Bolt"));
    EXPECT_EQ(read.colour, s("Blue"));
    EXPECT_EQ(read.sizeId, 7);
    EXPECT_TRUE(read.active);
    EXPECT_EQ(read.notes, s("zinc\nplated"));

    // A text the list does not hold, an empty one, or an ID of 0 or one it does not hold
    // chooses nothing, and nothing chosen reads back empty and 0.
    const struct {
        QString colour;
        qint64 sizeId;
    } nothingChosen[] = {{s("Green"), 0}, {QString(), 8}, {s("red"), -7}};
    // Green is not in the list and "red" differs from Red by its case, so the text match is exact.
    // The IDs 0, 8 and -7 are none of 7 and 9.
    for (const auto& c : nothingChosen) {
        form.show(Widget {1, s("x"), c.colour, c.sizeId, false, QString()});
        EXPECT_EQ(cmbColour->ListIndex(), -1) << c.colour.toStdString();
        EXPECT_EQ(cmbSize->ListIndex(), -1) << c.sizeId;
        // Filled beforehand with other values, so that an empty text and a 0 have to be written by
        // read() and cannot be left over from the start.
        Widget back {9, s("y"), s("z"), 5, true, s("w")};
        form.read(back);
        EXPECT_EQ(back.colour, QString());
        EXPECT_EQ(back.sizeId, 0);
        EXPECT_EQ(back.id, 9) << "members no control shows are left alone";
    }
}

// ---- The flow ----

// A window of widgets kept in memory; it logs the flow's steps in the order asked.
class WidgetWindow : public toolkit::RecordWindow {
public:
    // The texts given to RecordWindow are the ones the tests below expect in the title and the
    // messages. The controls must be made before setRecordControls, since cmbWidget and txtName
    // are null until their rows are built.
    WidgetWindow()
        : RecordWindow({.caption = s("Widget Entry"),
                        .permission = s("Customer Entry"),
                        .required = s("Name is required."),
                        .noun = s("widget"),
                        .deleteQuestion = s("Delete this widget?"),
                        .cannotDelete = s("The widget is in use.")})
    {
        // keptOnClear leaves the selector out of the form's clearing, so the fields can be emptied
        // without undoing the pick.
        QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Widget:", cmbWidget, "cmbWidget").keptOnClear().stretch(1)});
        auto* frame = new QGroupBox(this);
        auto* grid = new QGridLayout(frame);
        m_form.addRows(grid, {toolkit::idLabel(lblID), toolkit::textBox("Name", txtName, "txtName", 20).required().shows(&Widget::name),
                              toolkit::checkBox("Active", "chkActive").shows(&Widget::active)});
        arrange({selector, frame, m_form.row({newButton(), saveButton(), deleteButton(), exitButton()})});
        // Names the two places the focus goes to: the list after a save or a deletion, the name
        // box after New.
        setRecordControls(cmbWidget, txtName);
    }

    // Stands in for the database, keyed by record ID. Saving and deleting leave it unchanged; a
    // test edits it directly to imitate another workstation.
    std::map<qint64, Widget> stored;
    QStringList log;
    // What saveRecord and deleteRecord answer is set by the test, so each outcome of the flow can
    // be reached without a real failure.
    toolkit::Saved saveAnswer = toolkit::Saved::Written;
    bool deleteAnswer = true;
    // The record as the last save read it from the window, kept whatever the answer was.
    Widget saved;

protected:
    // Refills the selector from the stored records, in order of their IDs because the map is
    // sorted by key. Entries set by hand in SetUp are replaced the first time this runs.
    void bindRecords() override
    {
        log << s("bind");
        QList<toolkit::ListEntry> entries;
        for (const auto& [id, widget] : stored)
            entries.append({widget.name, id});
        toolkit::fillList(cmbWidget, entries);
    }
    void showRecord(qint64 id) override
    {
        log << s("show %1").arg(id);
        const auto found = stored.find(id);
        // A record no longer stored is passed on as nullopt, which leaves the window empty instead
        // of showing the previous record.
        showLoaded(found == stored.end() ? std::nullopt : std::optional<Widget>(found->second));
    }
    toolkit::Saved saveRecord() override
    {
        log << s("save");
        // Reads the fields together with the ID on show: picking Bolt and saving gives id 4, an
        // empty ID label gives 0.
        saved = shownRecord<Widget>();
        return saveAnswer;
    }
    bool deleteRecord() override
    {
        // Logs the ID from the label, which proves that the record is still on show when the flow
        // asks for its deletion.
        log << s("delete %1").arg(lblID->text());
        return deleteAnswer;
    }

private:
    toolkit::IdCombo* cmbWidget = nullptr;
    QLineEdit* txtName = nullptr;
};

class RecordWindowTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip in the base SetUp returns from that function alone, so this one has to stop by
        // itself before it uses what the base did not set up.
        if (IsSkipped())
            return;
        signInAdministrator();
        w = toolkit::openWindow<WidgetWindow>();
        // The records are stored after the window was opened, so the list is filled by hand on the
        // next line. Its third entry has an ID but no text, for the case of a pick that shows
        // nothing.
        w->stored = {{4, Widget {4, s("Bolt"), QString(), 0, true, QString()}}, {6, Widget {6, s("Nut"), QString(), 0, false, QString()}}};
        w->findChild<toolkit::IdCombo*>(s("cmbWidget"))->setEntries({s("Bolt"), s("Nut"), QString()}, {4, 6, 8});
        // Forgets the steps logged while the window was opened and filled, so each test starts
        // from an empty log.
        w->log.clear();
    }

    // These helpers look the controls up by name because the window keeps its own pointers
    // private.
    toolkit::IdCombo* list() const { return w->findChild<toolkit::IdCombo*>(s("cmbWidget")); }
    QLineEdit* name() const { return w->findChild<QLineEdit*>(s("txtName")); }
    QCheckBox* active() const { return w->findChild<QCheckBox*>(s("chkActive")); }
    QString shownId() const { return w->findChild<QLabel*>(s("lblID"))->text(); }
    void click(const char* button) const { QTest::mouseClick(w->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton); }
    // The messages shown, each as its title and text.
    QStringList said() const
    {
        QStringList all;
        for (const testsupport::RecordedMessage& m : messages.messages())
            all << m.title + s(": ") + m.text;
        return all;
    }

    // A member of the fixture, so it is in place before SetUp opens the window, and the questions
    // and refusals of the flow are recorded for the test to read.
    testsupport::MessageRecorder messages;
    WidgetWindow* w = nullptr;
};

TEST_P(RecordWindowTest, APickShowsTheRecordAndNewEmptiesTheWindow)
{
    EXPECT_EQ(w->windowTitle(), s("Widget Entry"));
    ASSERT_TRUE(list()->selectText(s("Bolt")));
    // One entry in the log means that one pick loads the record once.
    EXPECT_EQ(w->log, QStringList {s("show 4")});
    EXPECT_EQ(shownId(), s("4"));
    EXPECT_EQ(name()->text(), s("Bolt"));
    EXPECT_TRUE(active()->isChecked());

    // The next pick empties what the last one showed; an entry without text shows nothing,
    // and a record gone meanwhile leaves the window empty.
    ASSERT_TRUE(list()->selectText(s("Nut")));
    EXPECT_FALSE(active()->isChecked());
    // The entry without text asks for no record, so the log does not grow and the fields go on
    // showing Nut.
    list()->setListIndex(2);
    EXPECT_EQ(w->log, (QStringList {s("show 4"), s("show 6")}));
    EXPECT_EQ(name()->text(), s("Nut"));
    // The list still offers Nut after its record is gone. The empty entry is selected at this
    // point, so picking Nut again is a change of choice and triggers a new load.
    w->stored.erase(6);
    ASSERT_TRUE(list()->selectText(s("Nut")));
    EXPECT_EQ(shownId(), QString());
    EXPECT_EQ(name()->text(), QString());

    ASSERT_TRUE(list()->selectText(s("Bolt")));
    click("btnNew");
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_EQ(shownId(), QString());
    EXPECT_EQ(name()->text(), QString());
    EXPECT_EQ(w->focusWidget(), name()) << "New moves to the first field";
    EXPECT_TRUE(messages.empty());
}

TEST_P(RecordWindowTest, SaveAsksThePermissionThenTheRequiredFieldsThenWrites)
{
    // Without the permission nothing else is asked.
    const qint64 clerk = addUser(s("clerk"));
    // The user changes while the window is already open, so the refusal shows that the permission
    // is checked at the click and not just on opening.
    signIn(clerk, s("clerk"));
    // The name is empty as well, yet the one message is about the permission: that check comes
    // first and ends the save.
    click("btnSave");
    testsupport::expectOneMessage(messages, toolkit::refusalText(toolkit::Refusal::Save), s("Invalid Permission"),
                                  toolkit::Icon::Exclamation);
    EXPECT_TRUE(w->log.isEmpty());

    // Granted with the window still open; the next click gets past the permission and stops at the
    // empty name.
    grant(clerk, s("Customer Entry"));
    messages.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages, s("Name is required."), s("Required Fields"), toolkit::Icon::None);
    EXPECT_TRUE(w->log.isEmpty());

    // A written record: the window reads its fields, then is emptied with the records refilled
    // and the focus on the list.
    messages.clear();
    ASSERT_TRUE(list()->selectText(s("Bolt")));
    name()->setText(s("Bolt M6"));
    // Drops the "show 4" of the pick, so that the log holds the steps of the save alone.
    w->log.clear();
    click("btnSave");
    EXPECT_TRUE(messages.empty());
    // The record is read and written before the list is refilled. In the reverse order, or with
    // the fields emptied first, saveRecord would have nothing left to read.
    EXPECT_EQ(w->log, (QStringList {s("save"), s("bind")}));
    EXPECT_EQ(w->saved.id, 4);
    EXPECT_EQ(w->saved.name, s("Bolt M6"));
    EXPECT_TRUE(w->saved.active);
    EXPECT_EQ(shownId(), QString());
    EXPECT_EQ(name()->text(), QString());
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), list());

    // A check of the window's own that refuses stops there, the window as it was.
    name()->setText(s("Washer"));
    w->saveAnswer = toolkit::Saved::Refused;
    w->log.clear();
    click("btnSave");
    // No "bind" follows a refused save: the list is not refilled, and the typed name stays for the
    // user to correct.
    EXPECT_EQ(w->log, QStringList {s("save")});
    EXPECT_EQ(name()->text(), s("Washer"));
}

// Saved::Missing falls between the other two answers: the list is refilled as after a written
// save, but the typed text stays as after a refused one. The message and its title are built from
// the noun given in the constructor.
TEST_P(RecordWindowTest, ARecordGoneMeanwhileIsKeptAsANewOne)
{
    ASSERT_TRUE(list()->selectText(s("Bolt")));
    name()->setText(s("Bolt M8"));
    w->saveAnswer = toolkit::Saved::Missing;
    w->log.clear();
    click("btnSave");
    testsupport::expectOneMessage(messages,
                                  s("This widget has been deleted at another workstation, so nothing was saved.\n"
                                    "Save again to add it as a new widget."),
                                  s("Widget Not Found"), toolkit::Icon::Exclamation);
    EXPECT_EQ(w->log, (QStringList {s("save"), s("bind")}));
    EXPECT_EQ(shownId(), QString()) << "saved again, it is added as a new one";
    EXPECT_EQ(name()->text(), s("Bolt M8")) << "what was typed stays";

    w->saveAnswer = toolkit::Saved::Written;
    messages.clear();
    click("btnSave");
    // The ID label was emptied by the first attempt, so the second one hands over id 0, a new
    // record, with the name typed before.
    EXPECT_EQ(w->saved.id, 0);
    EXPECT_EQ(w->saved.name, s("Bolt M8"));
}

TEST_P(RecordWindowTest, DeleteAsksFirstAndTellsARefusal)
{
    // Nothing shown: nothing asked, the fields emptied.
    name()->setText(s("typed"));
    // With no ID on show there is no record to delete, so the typed text is dropped without a
    // question and deleteRecord is not called.
    click("btnDelete");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(name()->text(), QString());
    EXPECT_TRUE(w->log.isEmpty());

    ASSERT_TRUE(list()->selectText(s("Nut")));
    w->log.clear();
    // The answer has to be queued before the click, because the question is asked and answered
    // while the click is being handled.
    messages.answerNext(toolkit::Answer::No);
    click("btnDelete");
    EXPECT_EQ(said(), QStringList {s("Delete Confirmation: Delete this widget?")});
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::YesNo);
    EXPECT_TRUE(w->log.isEmpty()) << "No deletes nothing";
    EXPECT_EQ(shownId(), s("6"));

    // Refused: told, the record still shown.
    messages.clear();
    w->deleteAnswer = false;
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    // The refusal comes as a second message after the confirmed question, under its own title and
    // with the text given as cannotDelete.
    EXPECT_EQ(said(), (QStringList {s("Delete Confirmation: Delete this widget?"), s("Cannot Delete: The widget is in use.")}));
    EXPECT_EQ(w->log, QStringList {s("delete 6")});
    EXPECT_EQ(shownId(), s("6"));

    // Deleted: the window emptied, the records refilled, the focus on the list.
    messages.clear();
    w->deleteAnswer = true;
    w->log.clear();
    messages.answerNext(toolkit::Answer::Yes);
    click("btnDelete");
    // The question is the one message; a deletion that succeeds is not announced.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(w->log, (QStringList {s("delete 6"), s("bind")}));
    EXPECT_EQ(shownId(), QString());
    EXPECT_EQ(list()->ListIndex(), -1);
    EXPECT_EQ(w->focusWidget(), list());
}

// Tests written with TEST_P do not run until they are instantiated with parameters.
INSTANTIATE_DB_TEST(RecordWindowTest);

}  // namespace

// ---- Number boxes: read and checked against their columns, in the description's order ----

namespace {

// An optional member can tell an empty box from a 0. The rate is a plain number, so for it an
// empty box reads 0.
struct PrintSettings {
    qint64 id = 0;
    std::optional<double> delay;
    std::optional<int> copies;
    std::optional<int> invoices;
    double rate = 0;
};

// Stored in the company's columns: a number of no range, two whole numbers from 1 to 32,767
// and a rate held as a fraction from 0 up to 1.
const toolkit::RecordFields<PrintSettings>& printSettingsFields()
{
    // A local static is built on the first call and lives until the program ends, so the reference
    // handed to a form stays valid for as long as the form uses it.
    static const toolkit::RecordFields<PrintSettings> fields("Company", {
        {"KeyPressDelay", &PrintSettings::delay},
        {"SalesOrderPrintQty", &PrintSettings::copies},
        {"InvoicePrintQty", &PrintSettings::invoices},
        {"TaxRate", &PrintSettings::rate},
    });
    return fields;
}

// A window whose boxes stand in another order than the description's.
struct PrintSettingsWindow {
    explicit PrintSettingsWindow(toolkit::NumberReading reading = {})
    {
        form.describe(printSettingsFields());
        form.setNumberReading(std::move(reading));
        // Counts the calls made before a refusal is told, the moment at which a window with pages
        // would turn to the right one.
        form.setBeforeRefusal([this] { ++reveals; });
        // The rows run in reverse to the description, which lets a test tell the two orders apart.
        // Their refusal texts differ in reach: refusedAs covers a fraction as well as a number out
        // of range, while Copies has one text for a fraction and one for too small a number, so
        // 40000 still gets the general range message.
        form.addRows(new QGridLayout(&window), {
            toolkit::textBox("Rate", rate, "txtRate").column("TaxRate"),
            toolkit::textBox("Invoices", invoices, "txtInvoices").column("InvoicePrintQty").absentAs("1")
                .refusedAs("Invoices take one copy or more."),
            toolkit::textBox("Copies", copies, "txtCopies").column("SalesOrderPrintQty")
                .fractionRefusedAs("Copies must be a whole number of copies.").belowRangeRefusedAs(s("At least one copy.")),
            toolkit::textBox("Delay", delay, "txtDelay").column("KeyPressDelay"),
        });
        // Qt reports a focus widget only within the active window, so the window is shown and
        // activated for the focus check after a refusal.
        window.show();
        QApplication::setActiveWindow(&window);
    }
    QWidget window;
    toolkit::EntryForm form {&window};
    QLineEdit* rate = nullptr;
    QLineEdit* invoices = nullptr;
    QLineEdit* copies = nullptr;
    QLineEdit* delay = nullptr;
    int reveals = 0;
};

}  // namespace

TEST(EntryFormNumbersTest, EachBoxIsReadAndCheckedAgainstItsColumnTheFirstRefusalTold)
{
    testsupport::MessageRecorder messages;
    PrintSettingsWindow w;
    // The texts stand in the order of the description. With "abc" and "x" the delay is refused
    // first, and with "x" and a rate of 2 the copies are, although the rate box is declared first.
    // The upper limit of the rate is excluded: 1 is refused, and 8.25 needs its percent sign.
    const struct {
        const char* delay;
        const char* copies;
        const char* invoices;
        const char* rate;
        const char* refusal;  // empty: read
        const char* refused;  // the box the focus goes back to
    } cases[] = {
        {"", " ", "", "", "", ""},
        {" 1.5 ", "2", "1,000", "8.25%", "", ""},
        {"abc", "x", "", "", "Delay must be a number.", "txtDelay"},
        {"", "x", "", "2", "Copies must be a number.", "txtCopies"},
        {"", "2.5", "", "", "Copies must be a whole number of copies.", "txtCopies"},
        {"", "0", "", "", "At least one copy.", "txtCopies"},
        {"", "40000", "", "", "Copies is out of range: it must lie between 1 and 32,767.", "txtCopies"},
        {"", "", "0", "", "Invoices take one copy or more.", "txtInvoices"},
        {"", "", "2.5", "", "Invoices take one copy or more.", "txtInvoices"},
        {"", "", "", "1",
         "Rate is out of range: it must be at least 0 and less than 1 (a fraction: type 8.25 % as 0.0825 or 8.25%).", "txtRate"},
        {"", "", "", "8.25", "Rate is out of range: it must be at least 0 and less than 1 (a fraction: type 8.25 % as 0.0825 or 8.25%).",
         "txtRate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.delay) + " | " + c.copies + " | " + c.invoices + " | " + c.rate);
        w.delay->setText(s(c.delay));
        w.copies->setText(s(c.copies));
        w.invoices->setText(s(c.invoices));
        w.rate->setText(s(c.rate));
        messages.clear();
        // The window serves all the cases, so the count and the recorded messages start afresh for
        // each.
        w.reveals = 0;
        PrintSettings read {0, 9.0, 9, 9, 9.0};
        const bool taken = w.form.readNumbers(read);
        if (QLatin1String(c.refusal).isEmpty()) {
            EXPECT_TRUE(taken);
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(w.reveals, 0);
            continue;
        }
        EXPECT_FALSE(taken);
        testsupport::expectOneMessage(messages, s(c.refusal), s("Invalid Entry"), toolkit::Icon::Exclamation);
        // One call per refused reading, even where a second box is wrong too: the check stops at
        // the first.
        EXPECT_EQ(w.reveals, 1) << "the page of the box shown first";
        EXPECT_EQ(QApplication::focusWidget(), w.window.findChild<QLineEdit*>(s(c.refused)));
    }

    // What was read: empty boxes give nothing (or 0), a rate typed as a percentage its fraction.
    PrintSettings read;
    w.delay->setText(s(""));
    w.copies->setText(s("2"));
    w.invoices->setText(s(" "));
    w.rate->setText(s("8.25%"));
    ASSERT_TRUE(w.form.readNumbers(read));
    EXPECT_EQ(read.delay, std::nullopt);
    EXPECT_EQ(read.copies, 2);
    EXPECT_EQ(read.invoices, std::nullopt);
    EXPECT_DOUBLE_EQ(read.rate, 0.0825);
    w.rate->clear();
    // Set to 5 so that the 0 below must have been written by readNumbers.
    read.rate = 5;
    ASSERT_TRUE(w.form.readNumbers(read));
    EXPECT_EQ(read.rate, 0.0) << "an empty box of a number that is not optional reads 0";

    // Shown as plain numbers; a number not held as the box's absent text.
    w.form.show(PrintSettings {0, 0.5, 3, std::nullopt, 0.0825});
    // The invoices hold no number and show "1" from absentAs. The rate comes back as the fraction
    // 0.0825, not as the percentage it may have been typed as.
    EXPECT_EQ(w.delay->text(), s("0.5"));
    EXPECT_EQ(w.copies->text(), s("3"));
    EXPECT_EQ(w.invoices->text(), s("1"));
    EXPECT_EQ(w.rate->text(), s("0.0825"));
}

// NumberReading sets these rules for a whole form. By default blanks count as empty; with Bare
// just a text of no characters does, so two spaces are no number; with Refused an empty box is
// turned down. The notANumber text replaces that one message, so "0" and "1.5" keep the texts of
// their box.
TEST(EntryFormNumbersTest, AFormMaySayWhatAnEmptyBoxIsAndHowANumberIsAskedFor)
{
    testsupport::MessageRecorder messages;
    const struct {
        toolkit::NumberReading reading;
        const char* copies;
        const char* refusal;  // empty: read
        toolkit::Icon icon;
    } cases[] = {
        {{}, "  ", "", toolkit::Icon::Exclamation},
        {{.empty = toolkit::NumberReading::Empty::Bare}, "", "", toolkit::Icon::Exclamation},
        {{.empty = toolkit::NumberReading::Empty::Bare}, "  ", "Copies must be a number.", toolkit::Icon::Exclamation},
        {{.empty = toolkit::NumberReading::Empty::Refused, .icon = toolkit::Icon::None}, "", "Copies must be a number.",
         toolkit::Icon::None},
        {{.notANumber = s("You must enter a numeric value."), .icon = toolkit::Icon::None}, "two",
         "You must enter a numeric value.", toolkit::Icon::None},
        {{.notANumber = s("You must enter a numeric value."), .icon = toolkit::Icon::None}, "0", "At least one copy.",
         toolkit::Icon::None},
        {{.notANumber = s("You must enter a numeric value."), .icon = toolkit::Icon::None}, "1.5",
         "Copies must be a whole number of copies.", toolkit::Icon::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copies);
        // A window for each case, because the reading is handed over when the form is built.
        PrintSettingsWindow w(c.reading);
        // The other boxes get valid numbers so that the copies alone decide. Under Refused an
        // empty delay would be turned down first, as it comes earlier in the description.
        w.delay->setText(s("1"));
        w.invoices->setText(s("1"));
        w.rate->setText(s("0"));
        w.copies->setText(s(c.copies));
        messages.clear();
        PrintSettings read;
        EXPECT_EQ(w.form.readNumbers(read), QLatin1String(c.refusal).isEmpty());
        if (QLatin1String(c.refusal).isEmpty()) {
            EXPECT_TRUE(messages.empty());
        } else {
            testsupport::expectOneMessage(messages, s(c.refusal), s("Invalid Entry"), c.icon);
        }
    }
}

// One table of controls can serve several parts of a record, each with its own prefix for columns
// and control names.
TEST(EntryFormNumbersTest, APartsControlsTakeThePrefixOfItsColumns)
{
    const toolkit::ControlTable controls({
        toolkit::textBox("Address 1", "txtAddress1").column("Address1"),
        toolkit::listBox("State", "cmbState").column("State").checkedAs("Region"),
    });
    // The first prefix goes into the column and, after the txt or cmb, into the control name:
    // Address1 becomes ShipAddress1 and txtShipAddress1. The second goes before the name used in
    // checks, so Region becomes Shipping Region.
    const toolkit::ControlTable shipping = controls.prefixed(s("Ship"), s("Shipping "));
    QWidget window;
    toolkit::EntryForm form {&window};
    // The rows state no typing limit, so the 50 expected below has to come from the column
    // ShipAddress1 of this table.
    form.setTable("Customer");
    form.addRows(new QGridLayout(&window), shipping.controls());
    // ASSERT, because the box is used further down for its typing limit and must exist.
    ASSERT_TRUE(window.findChild<QLineEdit*>(s("txtShipAddress1")));
    ASSERT_TRUE(window.findChild<toolkit::IdCombo*>(s("cmbShipState")));
    EXPECT_EQ(form.control(s("ShipAddress1")), window.findChild<QLineEdit*>(s("txtShipAddress1")));
    EXPECT_EQ(form.labels(), (QHash<QString, QString> {{s("ShipAddress1"), s("Shipping Address 1")},
                                                        {s("ShipState"), s("Shipping Region")}}));
    EXPECT_EQ(toolkit::typingLimit(window.findChild<QLineEdit*>(s("txtShipAddress1"))), 50);
    EXPECT_EQ(shipping.caption(s("ShipAddress1")), s("Address 1")) << "the caption stays";
    EXPECT_EQ(controls.field("State").columnName(), s("State")) << "the table itself keeps its columns";
    // Asking for a column the table does not have throws instead of returning an empty field, so a
    // misspelt name shows at once.
    EXPECT_THROW(controls.field("Zip"), std::logic_error);
}

TEST(EntryFormNumbersTest, ADayIsShownInADateBoxAndReadBack)
{
    struct Stock {
        qint64 id = 0;
        QDate counted;
    };
    // A date member is described by its column like a number or a text; the same description
    // serves the form and the values bound for the database.
    const toolkit::RecordFields<Stock> fields("Adjustments", {{"EnteredDate", &Stock::counted}});
    QWidget window;
    toolkit::EntryForm form {&window};
    form.describe(fields);
    auto* picker = new QDateEdit;
    // Here the test makes the widget itself and control() only wraps it; make() takes it without a
    // grid to place it in.
    form.make({toolkit::control("Counted", picker, "dtpCounted").column("EnteredDate")});
    form.show(Stock {0, QDate(2026, 2, 28)});
    EXPECT_EQ(picker->date(), QDate(2026, 2, 28));
    // Changed after it was shown, so the day read back must come from the picker and not from the
    // record shown before.
    picker->setDate(QDate(2026, 3, 1));
    Stock read;
    form.read(read);
    EXPECT_EQ(read.counted, QDate(2026, 3, 1));
    EXPECT_EQ(fields.values(read).value(0).value.toDate(), QDate(2026, 3, 1)) << "bound as a day";
}
