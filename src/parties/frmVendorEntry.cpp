#include "parties/frmVendorEntry.h"

#include "parties/Customers.h"
#include "parties/EntryMessages.h"
#include "parties/Vendors.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

frmVendorEntry::PurchaseOrderHandBack& purchaseOrderHandBack()
{
    static frmVendorEntry::PurchaseOrderHandBack handBack;
    return handBack;
}

}  // namespace

frmVendorEntry::PurchaseOrderHandBack frmVendorEntry::setPurchaseOrderHandBack(PurchaseOrderHandBack handBack)
{
    PurchaseOrderHandBack previous = std::move(purchaseOrderHandBack());
    purchaseOrderHandBack() = std::move(handBack);
    return previous;
}

frmVendorEntry::frmVendorEntry()
{
    setWindowTitle(QStringLiteral("Vendor Entry/Edit"));

    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto textBox = [this, &named](const char* name) {
        auto* box = new QLineEdit(this);
        named(box, name);
        shell::setTypingLimit(box, 50);
        m_textBoxes << box;
        return box;
    };
    const auto phoneBox = [this, &named](const char* name) {
        auto* box = new shell::FormattedEdit(shell::formats::Phone, this);
        named(box, name);
        shell::setTypingLimit(box, 50);
        m_textBoxes << box;
        return box;
    };
    const auto list = [this, &named](const char* name) {
        auto* combo = new shell::IdCombo(this);
        named(combo, name);
        return combo;
    };
    const auto button = [this, &named](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };

    cmbVendor = list("cmbVendor");
    lblID = new QLabel(this);
    named(lblID, "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(shell::twipsToPixelsX(1200));
    txtName = textBox("txtName");
    txtAddress1 = textBox("txtAddress1");
    txtAddress2 = textBox("txtAddress2");
    txtCity = textBox("txtCity");
    cmbState = list("cmbState");
    txtZip = textBox("txtZip");
    txtCountry = textBox("txtCountry");
    cmbTerms = list("cmbTerms");
    chkInactive = new QCheckBox(QStringLiteral("Inactive"), this);
    named(chkInactive, "chkInactive");
    txtContact = textBox("txtContact");
    txtPhone1 = phoneBox("txtPhone1");
    txtPhone2 = phoneBox("txtPhone2");
    txtCell = phoneBox("txtCell");
    txtFax = phoneBox("txtFax");
    txtEmail = textBox("txtEmail");
    txtWebsite = textBox("txtWebsite");
    txtNotes = new QPlainTextEdit(this);
    named(txtNotes, "txtNotes");
    txtNotes->setTabChangesFocus(true);
    txtNotes->setFixedHeight(shell::twipsToPixelsY(1200));
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout: the selector, the frame in two columns, the buttons at the bottom right ----
    auto* frame = new QGroupBox(QStringLiteral("Vendor Information"), this);
    auto* grid = new QGridLayout(frame);
    const auto label = [frame](const QString& caption) { return new QLabel(caption, frame); };
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(cmbState, 1);
    stateZip->addWidget(txtZip, 1);
    const QList<QPair<QString, QWidget*>> left = {
        {QStringLiteral("Vendor"), txtName},   {QStringLiteral("Address1"), txtAddress1},
        {QStringLiteral("Address2"), txtAddress2}, {QStringLiteral("City"), txtCity},
        {QStringLiteral("State/Zip"), nullptr}, {QStringLiteral("Country"), txtCountry},
        {QStringLiteral("Terms"), cmbTerms},
    };
    const QList<QPair<QString, QWidget*>> right = {
        {QStringLiteral("Contact"), txtContact}, {QStringLiteral("Phone 1"), txtPhone1},
        {QStringLiteral("Phone 2"), txtPhone2},  {QStringLiteral("Cell"), txtCell},
        {QStringLiteral("Fax"), txtFax},         {QStringLiteral("Email"), txtEmail},
        {QStringLiteral("Website"), txtWebsite},
    };
    grid->addWidget(label(QStringLiteral("ID")), 0, 0);
    grid->addWidget(lblID, 0, 1, Qt::AlignLeft);
    for (int i = 0; i < left.size(); ++i) {
        grid->addWidget(label(left[i].first), i + 1, 0);
        if (left[i].second)
            grid->addWidget(left[i].second, i + 1, 1);
        else
            grid->addLayout(stateZip, i + 1, 1);
    }
    grid->addWidget(chkInactive, left.size() + 1, 1);
    for (int i = 0; i < right.size(); ++i) {
        grid->addWidget(label(right[i].first), i, 2);
        grid->addWidget(right[i].second, i, 3);
    }
    grid->addWidget(label(QStringLiteral("Notes")), right.size(), 2, Qt::AlignTop);
    grid->addWidget(txtNotes, right.size() + 1, 2, 2, 2);
    grid->setColumnMinimumWidth(1, shell::twipsToPixelsX(3000));
    grid->setColumnMinimumWidth(3, shell::twipsToPixelsX(3000));
    grid->setRowStretch(grid->rowCount(), 1);

    auto* selector = new QHBoxLayout;
    selector->addWidget(new QLabel(QStringLiteral("Select Vendor:"), this));
    selector->addWidget(cmbVendor, 1);
    cmbVendor->setMinimumWidth(shell::twipsToPixelsX(3600));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnNew, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The names of the boxes in the width check of a save.
    for (const auto& rows : {left, right})
        for (const auto& [caption, control] : rows)
            if (control && control != cmbTerms)
                m_labels.insert(control->objectName().mid(3), caption);
    m_labels.insert(QStringLiteral("Name"), QStringLiteral("Vendor"));
    m_labels.insert(QStringLiteral("State"), QStringLiteral("State"));
    m_labels.insert(QStringLiteral("Zip"), QStringLiteral("Zip"));
    m_labels.insert(QStringLiteral("Notes"), QStringLiteral("Notes"));

    shell::setTabOrder({cmbVendor, txtName, txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtCountry, cmbTerms,
                        chkInactive, txtContact, txtPhone1, txtPhone2, txtCell, txtFax, txtEmail, txtWebsite, txtNotes,
                        btnNew, btnSave, btnExit});
    setDefaultButton(btnSave);

    // ---- Events ----
    for (QLineEdit* box : std::as_const(m_textBoxes))
        shell::setSelectAllOnFocus(box);
    txtNotes->installEventFilter(this);
    for (shell::IdCombo* combo : {cmbVendor, cmbState, cmbTerms})
        MainMod::attachTypeAhead(combo);
    connect(cmbVendor, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbVendor_Click(); }); });
    const auto onClick = [this](QPushButton* b, void (frmVendorEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnNew, &frmVendorEntry::btnNew_Click);
    onClick(btnSave, &frmVendorEntry::btnSave_Click);
    onClick(btnExit, &frmVendorEntry::btnExit_Click);
}

// ---- Opening and closing ----

void frmVendorEntry::Form_Load()
{
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindVendors();
        shell::fillList(cmbTerms, parties::termsList(MainMod::g_Connection));
        shell::fillList(cmbState, parties::stateList(MainMod::g_Connection));
    });
    setFixedBorder();
    moveToTopLeft();
    cmbVendor->setFocus();
}

void frmVendorEntry::Form_Unload()
{
    MainMod::g_AddingVendorFromPO = false;
}

void frmVendorEntry::BindVendors()
{
    shell::fillList(cmbVendor, parties::vendorList(MainMod::g_Connection));
}

// ---- Loading a vendor ----

void frmVendorEntry::cmbVendor_Click()
{
    FillForm();
}

void frmVendorEntry::FillForm()
{
    if (cmbVendor->Text().isEmpty())
        return;
    const std::optional<parties::Vendor> found = parties::loadVendor(MainMod::g_Connection, cmbVendor->CurrentId());
    if (!found) {
        // Deleted outside the program since the list was filled.
        clearFields();
        return;
    }
    const parties::Vendor& v = *found;
    lblID->setText(QString::number(v.id));
    const QList<QPair<QLineEdit*, QString>> texts = {
        {txtName, v.name},         {txtAddress1, v.address1}, {txtAddress2, v.address2}, {txtCity, v.city},
        {txtZip, v.zip},           {txtCountry, v.country},   {txtContact, v.contact},   {txtPhone1, v.phone1},
        {txtPhone2, v.phone2},     {txtCell, v.cell},         {txtFax, v.fax},           {txtEmail, v.email},
        {txtWebsite, v.website},
    };
    for (const auto& [box, text] : texts)
        box->setText(text);
    txtNotes->setPlainText(v.notes);
    // A stored state or term that its list does not hold shows no choice.
    if (v.state.isEmpty())
        cmbState->setListIndex(-1);
    else
        cmbState->selectText(v.state);
    cmbTerms->setListIndex(v.termsId > 0 ? cmbTerms->IndexOfId(v.termsId) : -1);
    chkInactive->setChecked(v.inactive);
}

void frmVendorEntry::clearFields()
{
    lblID->clear();
    for (QLineEdit* box : std::as_const(m_textBoxes))
        box->clear();
    txtNotes->clear();
    cmbState->setListIndex(-1);
    cmbTerms->setListIndex(-1);
    chkInactive->setChecked(false);
}

void frmVendorEntry::btnNew_Click()
{
    clearFields();
    cmbVendor->setListIndex(-1);
    txtName->setFocus();
}

// ---- Enter in the Notes box saves; Ctrl+Enter starts a new line ----

bool frmVendorEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtNotes && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                txtNotes->insertPlainText(QStringLiteral("\n"));
            else
                btnSave->click();
            return true;
        }
    }
    return ChildWindow::eventFilter(watched, event);
}

// ---- Save, Exit ----

void frmVendorEntry::btnSave_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Vendor Entry"), shell::Refusal::Save))
        return;
    if (txtName->text().isEmpty()) {
        shell::MsgBox(QStringLiteral("Name is Required."), QStringLiteral("Required Fields"));
        return;
    }

    parties::Vendor v;
    v.id = lblID->text().toLongLong();
    v.name = txtName->text();
    v.address1 = txtAddress1->text();
    v.address2 = txtAddress2->text();
    v.city = txtCity->text();
    v.state = cmbState->Text();
    v.zip = txtZip->text();
    v.country = txtCountry->text();
    v.contact = txtContact->text();
    v.phone1 = txtPhone1->text();
    v.phone2 = txtPhone2->text();
    v.cell = txtCell->text();
    v.fax = txtFax->text();
    v.email = txtEmail->text();
    v.website = txtWebsite->text();
    v.notes = txtNotes->toPlainText();
    v.termsId = cmbTerms->CurrentId();  // 0 when none is chosen
    v.inactive = chkInactive->isChecked();
    if (!shell::CheckWidths(QStringLiteral("Vendor"), parties::textValues(v), m_labels))
        return;

    if (parties::saveVendor(MainMod::g_Connection, v, MainMod::g_UserName) == parties::SaveResult::Missing) {
        // The row went outside the program since it was loaded: nothing is written, and the
        // window now holds the vendor as a new one, so the user decides.
        lblID->clear();
        BindVendors();
        parties::ShowDeletedElsewhere(QStringLiteral("vendor"));
        return;
    }

    if (MainMod::g_AddingVendorFromPO) {
        // The window goes on showing the saved vendor, so that the next save changes it.
        lblID->setText(QString::number(v.id));
        if (purchaseOrderHandBack())
            purchaseOrderHandBack()(v.name.trimmed());
    } else {
        clearFields();
    }
    BindVendors();
    cmbVendor->setFocus();
}

void frmVendorEntry::btnExit_Click()
{
    Unload();
}
