#include "parties/frmLocationEntry.h"

#include "parties/Customers.h"
#include "parties/EntryMessages.h"
#include "parties/Locations.h"
#include "schema/Schema.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TypeAhead.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmLocationEntry::frmLocationEntry()
{
    setWindowTitle(QStringLiteral("Location Entry/Edit"));

    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    // The boxes set no limit of their own; typing stops at the width of the column.
    const schema::Table* table = schema::findTable(QStringLiteral("Location"));
    const auto textBox = [this, &named, table](const char* name) {
        auto* box = new QLineEdit(this);
        named(box, name);
        shell::setTypingLimit(box, table->column(QLatin1String(name).mid(3))->width);
        m_textBoxes << box;
        return box;
    };
    const auto button = [this, &named](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };

    cmbName = new shell::IdCombo(this);
    named(cmbName, "cmbName");
    lblID = new QLabel(this);
    named(lblID, "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    txtName = textBox("txtName");
    txtAddress1 = textBox("txtAddress1");
    txtAddress2 = textBox("txtAddress2");
    txtCity = textBox("txtCity");
    cmbState = new shell::IdCombo(this);
    named(cmbState, "cmbState");
    txtZip = textBox("txtZip");
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout: the selector, the frame, the buttons; a client area of 4890 x 3810 twips ----
    auto* frame = new QGroupBox(QStringLiteral("Location Information"), this);
    auto* form = new QFormLayout(frame);
    form->setVerticalSpacing(2);
    const QList<QPair<QString, QWidget*>> rows = {
        {QStringLiteral("ID"), lblID},           {QStringLiteral("Name"), txtName},
        {QStringLiteral("Address 1"), txtAddress1}, {QStringLiteral("Address 2"), txtAddress2},
        {QStringLiteral("City"), txtCity},       {QStringLiteral("State"), cmbState},
        {QStringLiteral("Zip"), txtZip},
    };
    for (const auto& [caption, control] : rows) {
        form->addRow(caption, control);
        if (control != lblID && control != cmbState)
            m_labels.insert(control->objectName().mid(3), caption);
    }
    m_labels.insert(QStringLiteral("State"), QStringLiteral("State"));

    auto* selector = new QHBoxLayout;
    selector->addWidget(new QLabel(QStringLiteral("Select Location:"), this));
    selector->addWidget(cmbName, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnNew, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addLayout(selector);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    setFixedSize(shell::twipsToPixelsX(4890), shell::twipsToPixelsY(3810));

    shell::setTabOrder({cmbName, txtName, txtAddress1, txtAddress2, txtCity, cmbState, txtZip, btnNew, btnSave, btnExit});
    setDefaultButton(btnSave);

    // ---- Events ----
    for (shell::IdCombo* combo : {cmbName, cmbState})
        MainMod::attachTypeAhead(combo);
    connect(cmbName, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbName_Click(); }); });
    const auto onClick = [this](QPushButton* b, void (frmLocationEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNew, &frmLocationEntry::btnNew_Click);
    onClick(btnSave, &frmLocationEntry::btnSave_Click);
    onClick(btnExit, &frmLocationEntry::btnExit_Click);
}

// ---- Opening ----

void frmLocationEntry::Form_Load()
{
    moveToTopLeft();
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindLocations();
        shell::fillList(cmbState, parties::stateList(MainMod::g_Connection));
    });
    setFixedBorder();
    cmbName->setFocus();
}

void frmLocationEntry::BindLocations()
{
    shell::fillList(cmbName, parties::locationList(MainMod::g_Connection));
}

// ---- Loading a location, New ----

void frmLocationEntry::cmbName_Click()
{
    FillForm();
}

void frmLocationEntry::FillForm()
{
    ClearForm();
    if (cmbName->ListIndex() < 0)
        return;
    const std::optional<parties::Location> found = parties::loadLocation(MainMod::g_Connection, cmbName->CurrentId());
    if (!found)
        return;
    const parties::Location& l = *found;
    lblID->setText(QString::number(l.id));
    txtName->setText(l.name);
    txtAddress1->setText(l.address1);
    txtAddress2->setText(l.address2);
    txtCity->setText(l.city);
    txtZip->setText(l.zip);
    // A stored state that the list does not hold shows no choice; a save keeps it.
    if (!l.state.isEmpty())
        cmbState->selectText(l.state);
}

void frmLocationEntry::ClearForm()
{
    lblID->clear();
    for (QLineEdit* box : std::as_const(m_textBoxes))
        box->clear();
    cmbState->setListIndex(-1);
}

void frmLocationEntry::btnNew_Click()
{
    ClearForm();
    cmbName->setListIndex(-1);
    txtName->setFocus();
}

// ---- Save, Exit ----

void frmLocationEntry::btnSave_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Location Entry"), shell::Refusal::Save))
        return;
    if (txtName->text().isEmpty()) {
        shell::MsgBox(QStringLiteral("Name is Required."), QStringLiteral("Required Fields"));
        return;
    }
    parties::Location l;
    l.id = lblID->text().toLongLong();
    l.name = txtName->text();
    l.address1 = txtAddress1->text();
    l.address2 = txtAddress2->text();
    l.city = txtCity->text();
    l.state = cmbState->Text();
    l.zip = txtZip->text();
    if (!shell::CheckWidths(QStringLiteral("Location"), parties::textValues(l), m_labels))
        return;

    if (parties::saveLocation(MainMod::g_Connection, l) == parties::SaveResult::Missing) {
        lblID->clear();
        BindLocations();
        parties::ShowDeletedElsewhere(QStringLiteral("location"));
        return;
    }
    ClearForm();
    BindLocations();
    cmbName->setFocus();
}

void frmLocationEntry::btnExit_Click()
{
    Unload();
}
