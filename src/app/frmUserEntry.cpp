#include "app/frmUserEntry.h"

#include "session/MainMod.h"
#include "app/Users.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/Numbers.h"
#include "toolkit/TypeAhead.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QProxyStyle>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kUserType = QStringLiteral("User");
const QString kTable = QStringLiteral("User");

// Shows every character of a password box as "*".
class AsteriskStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

void fillPermissions(QListWidget* list, QListWidget* ids, const QList<shell::ListEntry>& entries)
{
    list->clear();
    ids->clear();
    for (const shell::ListEntry& e : entries) {
        list->addItem(e.text);
        ids->addItem(QString::number(e.id));
    }
}

QList<qint64> idsOf(const QListWidget* ids)
{
    QList<qint64> result;
    for (int i = 0; i < ids->count(); ++i)
        result << ids->item(i)->text().toLongLong();
    return result;
}

}  // namespace

frmUserEntry::frmUserEntry()
{
    setWindowTitle(QStringLiteral("User Entry/Edit"));

    const auto named = [](QWidget* control, const char* name) { control->setObjectName(QLatin1String(name)); };
    const auto textBox = [this, &named](const char* name, int limit) {
        auto* box = new QLineEdit(this);
        named(box, name);
        if (limit > 0)
            shell::setTypingLimit(box, limit);
        return box;
    };
    const auto phoneBox = [this, &named](const char* name) {
        auto* box = new shell::FormattedEdit(shell::formats::Phone, this);
        named(box, name);
        shell::setTypingLimit(box, 64);
        return box;
    };
    const auto list = [this, &named](const char* name) {
        auto* combo = new shell::IdCombo(this);
        named(combo, name);
        return combo;
    };
    const auto permissionList = [this, &named](const char* name, const char* twinName, QListWidget*& twin) {
        auto* l = new QListWidget(this);
        named(l, name);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setSortingEnabled(false);
        twin = new QListWidget(this);
        named(twin, twinName);
        twin->hide();
        return l;
    };
    const auto button = [this, &named](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        named(b, name);
        b->setAutoDefault(false);
        return b;
    };

    cmbUser = list("cmbUser");
    lblID = new QLabel(this);
    named(lblID, "lblID");
    lblID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblID->setMinimumWidth(shell::twipsToPixelsX(1200));
    txtName = textBox("txtName", 0);
    txtAddress1 = textBox("txtAddress1", 50);
    txtAddress2 = textBox("txtAddress2", 50);
    txtCity = textBox("txtCity", 50);
    cmbState = list("cmbState");
    cmbState->setMinimumWidth(shell::twipsToPixelsX(1000));
    txtZip = textBox("txtZip", 50);
    txtPhone = phoneBox("txtPhone");
    txtFax = phoneBox("txtFax");
    txtEmail = textBox("txtEmail", 50);
    cmbType = list("cmbType");
    txtUsername = textBox("txtUsername", 50);
    txtPassword = textBox("txtPassword", 50);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* asterisks = new AsteriskStyle;
    asterisks->setParent(txtPassword);
    txtPassword->setStyle(asterisks);
    chkInactive = new QCheckBox(QStringLiteral("Inactive"), this);
    named(chkInactive, "chkInactive");
    chkSalesRep = new QCheckBox(QStringLiteral("Sales Rep"), this);
    named(chkSalesRep, "chkSalesRep");
    txtSalesOrderPrintQty = textBox("txtSalesOrderPrintQty", 50);
    txtInvoicePrintQty = textBox("txtInvoicePrintQty", 50);
    txtPackingSlipPrintQty = textBox("txtPackingSlipPrintQty", 50);
    txtPickTicketPrintQty = textBox("txtPickTicketPrintQty", 50);
    m_quantityBoxes = {txtSalesOrderPrintQty, txtInvoicePrintQty, txtPackingSlipPrintQty, txtPickTicketPrintQty};
    lstAllPermissions = permissionList("lstAllPermissions", "lstAllPermissionsID", lstAllPermissionsID);
    lstUserPermissions = permissionList("lstUserPermissions", "lstUserPermissionsID", lstUserPermissionsID);
    btnAdd = button("Add >", "btnAdd");
    btnRemove = button("< Rem", "btnRemove");
    btnAddAll = button("Add >>", "btnAddAll");
    btnRemoveAll = button("<< Rem", "btnRemoveAll");
    btnDelete = button("Delete", "btnDelete");
    btnNew = button("New", "btnNew");
    btnSave = button("Save", "btnSave");
    btnExit = button("Exit", "btnExit");

    // ---- Layout ----
    const auto label = [](const QString& caption, QWidget* parent) { return new QLabel(caption, parent); };
    const auto addRows = [&label](QGridLayout* grid, const QList<QPair<QString, QWidget*>>& rows) {
        for (const auto& [caption, control] : rows) {
            const int row = grid->rowCount();
            grid->addWidget(label(caption, grid->parentWidget()), row, 0);
            grid->addWidget(control, row, 1);
        }
    };

    auto* info = new QGroupBox(QStringLiteral("User Information"), this);
    auto* infoLayout = new QGridLayout(info);
    infoLayout->addWidget(label(QStringLiteral("ID"), info), 0, 0);
    infoLayout->addWidget(lblID, 0, 1, Qt::AlignLeft);

    auto* left = new QGridLayout;
    auto* stateZip = new QHBoxLayout;
    stateZip->addWidget(cmbState);
    stateZip->addWidget(txtZip, 1);
    auto* stateZipBox = new QWidget(info);
    stateZipBox->setLayout(stateZip);
    stateZip->setContentsMargins(0, 0, 0, 0);
    const QList<QPair<QString, QWidget*>> leftRows = {
        {QStringLiteral("Name"), txtName},         {QStringLiteral("Address1"), txtAddress1},
        {QStringLiteral("Address2"), txtAddress2}, {QStringLiteral("City"), txtCity},
        {QStringLiteral("State/Zip"), stateZipBox}, {QStringLiteral("Phone"), txtPhone},
        {QStringLiteral("Fax"), txtFax},           {QStringLiteral("Email"), txtEmail},
    };
    // The grid's parent widget is set once the layout is installed; labels go on the frame.
    for (const auto& [caption, control] : leftRows) {
        const int row = left->rowCount();
        left->addWidget(label(caption, info), row, 0);
        left->addWidget(control, row, 1);
    }
    left->setRowStretch(left->rowCount(), 1);

    auto* printing = new QGroupBox(QStringLiteral("Printing Preferences"), info);
    auto* printingGrid = new QGridLayout(printing);
    addRows(printingGrid, {{QStringLiteral("Sales Order Qty"), txtSalesOrderPrintQty},
                           {QStringLiteral("Invoice Qty"), txtInvoicePrintQty},
                           {QStringLiteral("Pack. Slip Qty"), txtPackingSlipPrintQty},
                           {QStringLiteral("BOL Qty"), txtPickTicketPrintQty}});

    auto* right = new QGridLayout;
    for (const auto& [caption, control] : QList<QPair<QString, QWidget*>> {{QStringLiteral("Type"), cmbType},
                                                                          {QStringLiteral("Username"), txtUsername},
                                                                          {QStringLiteral("Password"), txtPassword}}) {
        const int row = right->rowCount();
        right->addWidget(label(caption, info), row, 0);
        right->addWidget(control, row, 1);
    }
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(chkInactive);
    ticks->addWidget(chkSalesRep);
    ticks->addStretch();
    right->addLayout(ticks, right->rowCount(), 1);
    right->addWidget(printing, right->rowCount(), 0, 1, 2);
    right->setRowStretch(right->rowCount(), 1);

    infoLayout->addLayout(left, 1, 0, 1, 2);
    infoLayout->addLayout(right, 1, 2);
    infoLayout->setColumnStretch(1, 1);

    auto* permissions = new QGroupBox(QStringLiteral("Permissions"), this);
    auto* permissionsLayout = new QGridLayout(permissions);
    permissionsLayout->addWidget(label(QStringLiteral("All Permissions"), permissions), 0, 0);
    permissionsLayout->addWidget(label(QStringLiteral("User Permissions"), permissions), 0, 2);
    permissionsLayout->addWidget(lstAllPermissions, 1, 0);
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    for (QPushButton* b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll})
        moves->addWidget(b);
    moves->addStretch();
    permissionsLayout->addLayout(moves, 1, 1);
    permissionsLayout->addWidget(lstUserPermissions, 1, 2);
    for (QListWidget* l : {lstAllPermissions, lstUserPermissions}) {
        l->setMinimumWidth(shell::twipsToPixelsX(3600));
        l->setFixedHeight(shell::twipsToPixelsY(2400));
    }

    auto* selector = new QHBoxLayout;
    selector->addWidget(label(QStringLiteral("Select User:"), this));
    selector->addWidget(cmbUser, 1);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnDelete, btnNew, btnSave, btnExit})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(selector);
    layout->addWidget(info);
    layout->addWidget(permissions);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* wide : std::initializer_list<QWidget*> {txtName, cmbUser})
        wide->setMinimumWidth(shell::twipsToPixelsX(3600));

    for (const auto& [caption, control] : leftRows)
        m_labels.insert(control->objectName().mid(3), caption);
    m_labels.insert(QStringLiteral("State"), QStringLiteral("State"));
    m_labels.insert(QStringLiteral("Zip"), QStringLiteral("Zip"));
    m_labels.insert(QStringLiteral("Type"), QStringLiteral("Type"));
    m_labels.insert(QStringLiteral("Username"), QStringLiteral("Username"));
    m_labels.insert(QStringLiteral("SalesOrderPrintQty"), QStringLiteral("Sales Order Qty"));
    m_labels.insert(QStringLiteral("InvoicePrintQty"), QStringLiteral("Invoice Qty"));
    m_labels.insert(QStringLiteral("PackingSlipPrintQty"), QStringLiteral("Pack. Slip Qty"));
    m_labels.insert(QStringLiteral("PickTicketPrintQty"), QStringLiteral("BOL Qty"));

    shell::setTabOrder({cmbUser, txtName, txtAddress1, txtAddress2, txtCity, cmbState, txtZip, txtPhone, txtFax,
                        txtEmail, cmbType, txtUsername, txtPassword, chkInactive, chkSalesRep, txtSalesOrderPrintQty,
                        txtInvoicePrintQty, txtPackingSlipPrintQty, txtPickTicketPrintQty, btnDelete, btnNew, btnSave,
                        btnExit, lstAllPermissions, lstUserPermissions, btnAdd, btnRemove, btnAddAll, btnRemoveAll});

    // ---- Events ----
    for (QLineEdit* box : {txtAddress1, txtAddress2, txtCity, txtZip, txtPhone, txtFax, txtEmail})
        shell::setSelectAllOnFocus(box);
    for (shell::IdCombo* combo : {cmbUser, cmbType, cmbState})
        MainMod::attachTypeAhead(combo);
    connect(cmbUser, &shell::IdCombo::Click, this, [this] { shell::RunGuarded([this] { cmbUser_Click(); }); });
    // The type rule follows every change of the type's selection, emptied or set by the window.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { cmbType_Click(); });
    const auto onClick = [this](QPushButton* b, void (frmUserEntry::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnAdd, &frmUserEntry::btnAdd_Click);
    onClick(btnRemove, &frmUserEntry::btnRemove_Click);
    onClick(btnAddAll, &frmUserEntry::btnAddAll_Click);
    onClick(btnRemoveAll, &frmUserEntry::btnRemoveAll_Click);
    onClick(btnDelete, &frmUserEntry::btnDelete_Click);
    onClick(btnNew, &frmUserEntry::btnNew_Click);
    onClick(btnSave, &frmUserEntry::btnSave_Click);
    onClick(btnExit, &frmUserEntry::btnExit_Click);
}

// ---- Opening ----

void frmUserEntry::Form_Load()
{
    DisablePermissionLists();
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindUsers();
        shell::fillList(cmbType, users::userTypeList(MainMod::g_Connection));
        shell::fillList(cmbState, shell::readTexts(MainMod::g_Connection,
                                                   QStringLiteral("SELECT State FROM State ORDER BY %1")
                                                       .arg(db::nameOrder(QStringLiteral("State")))));
        BindAllPermissions();
    });
    setFixedBorder();
    moveToTopLeft();
    cmbUser->setFocus();
}

void frmUserEntry::BindUsers()
{
    shell::fillList(cmbUser, users::userList(MainMod::g_Connection));
}

void frmUserEntry::BindAllPermissions()
{
    fillPermissions(lstAllPermissions, lstAllPermissionsID, users::permissionList(MainMod::g_Connection));
}

// ---- Showing and clearing ----

void frmUserEntry::ClearForm()
{
    for (QLineEdit* box : {txtName, txtAddress1, txtAddress2, txtCity, txtZip, txtPhone, txtFax, txtEmail, txtUsername,
                           txtPassword})
        box->clear();
    cmbState->setListIndex(-1);
    cmbType->setListIndex(-1);
    chkInactive->setChecked(false);
    chkSalesRep->setChecked(false);
    for (QListWidget* l : {lstAllPermissions, lstAllPermissionsID, lstUserPermissions, lstUserPermissionsID})
        l->clear();
    lblID->clear();
    for (QLineEdit* box : std::as_const(m_quantityBoxes))
        box->setText(QStringLiteral("1"));
}

void frmUserEntry::cmbUser_Click()
{
    FillForm();
}

void frmUserEntry::FillForm()
{
    ClearForm();
    if (cmbUser->ListIndex() < 0)
        return;
    shell::Hourglass hourglass;
    const std::optional<users::User> found = users::loadUser(MainMod::g_Connection, cmbUser->CurrentId());
    if (!found) {
        // Deleted at another workstation since the list was filled: shown as a new user.
        BindAllPermissions();
        return;
    }
    const users::User& u = *found;
    lblID->setText(QString::number(u.id));
    const QList<QPair<QLineEdit*, QString>> texts = {
        {txtName, u.name},   {txtAddress1, u.address1}, {txtAddress2, u.address2}, {txtCity, u.city},
        {txtZip, u.zip},     {txtPhone, u.phone},       {txtFax, u.fax},           {txtEmail, u.email},
        {txtUsername, u.username},
    };
    for (const auto& [box, text] : texts)
        box->setText(text);
    for (const auto& [combo, text] : {std::pair {cmbState, u.state}, std::pair {cmbType, u.type}})
        if (text.isEmpty())
            combo->setListIndex(-1);
        else
            combo->selectText(text);
    chkInactive->setChecked(u.inactive);
    chkSalesRep->setChecked(u.salesRep);
    for (size_t i = 0; i < 4; ++i)
        if (!u.printQty[i].isEmpty())
            m_quantityBoxes[static_cast<int>(i)]->setText(u.printQty[i]);
    fillPermissions(lstAllPermissions, lstAllPermissionsID, users::otherPermissions(MainMod::g_Connection, u.id));
    fillPermissions(lstUserPermissions, lstUserPermissionsID, users::grantedPermissions(MainMod::g_Connection, u.id));
}

// ---- The type rule ----

void frmUserEntry::cmbType_Click()
{
    if (cmbType->Text() == kUserType)
        EnablePermissionLists();
    else
        DisablePermissionLists();
}

void frmUserEntry::setPermissionListsEnabled(bool enabled)
{
    for (QListWidget* l : {lstAllPermissions, lstUserPermissions}) {
        l->setEnabled(enabled);
        QPalette palette = l->palette();
        const QColor background = enabled ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, background);
        l->setPalette(palette);
    }
    for (QPushButton* b : {btnAdd, btnRemove, btnAddAll, btnRemoveAll})
        b->setEnabled(enabled);
}

void frmUserEntry::EnablePermissionLists()
{
    setPermissionListsEnabled(true);
}

void frmUserEntry::DisablePermissionLists()
{
    setPermissionListsEnabled(false);
}

// ---- Moving permissions ----

void frmUserEntry::moveEntries(QListWidget* from, QListWidget* fromIds, QListWidget* to, QListWidget* toIds, bool all)
{
    for (int i = from->count() - 1; i >= 0; --i) {
        if (!all && !from->item(i)->isSelected())
            continue;
        to->addItem(from->item(i)->text());
        toIds->addItem(fromIds->item(i)->text());
        delete from->takeItem(i);
        delete fromIds->takeItem(i);
    }
}

void frmUserEntry::btnAdd_Click()
{
    moveEntries(lstAllPermissions, lstAllPermissionsID, lstUserPermissions, lstUserPermissionsID, false);
}

void frmUserEntry::btnRemove_Click()
{
    moveEntries(lstUserPermissions, lstUserPermissionsID, lstAllPermissions, lstAllPermissionsID, false);
}

void frmUserEntry::btnAddAll_Click()
{
    moveEntries(lstAllPermissions, lstAllPermissionsID, lstUserPermissions, lstUserPermissionsID, true);
}

void frmUserEntry::btnRemoveAll_Click()
{
    moveEntries(lstUserPermissions, lstUserPermissionsID, lstAllPermissions, lstAllPermissionsID, true);
}

// ---- Save, Delete, New, Exit ----

void frmUserEntry::btnSave_Click()
{
    if (cmbType->ListIndex() < 0 || txtName->text().isEmpty()) {
        shell::MsgBox(QStringLiteral("Name and Type are Required."), QStringLiteral("Required Fields"));
        return;
    }

    users::User u;
    u.id = lblID->text().toLongLong();
    u.name = txtName->text();
    u.address1 = txtAddress1->text();
    u.address2 = txtAddress2->text();
    u.city = txtCity->text();
    u.state = cmbState->Text();
    u.zip = txtZip->text();
    u.phone = txtPhone->text();
    u.fax = txtFax->text();
    u.email = txtEmail->text();
    u.type = cmbType->Text();
    u.username = txtUsername->text();
    u.password = txtPassword->text();
    u.inactive = chkInactive->isChecked();
    u.salesRep = chkSalesRep->isChecked();
    for (int i = 0; i < 4; ++i)
        u.printQty[static_cast<size_t>(i)] = m_quantityBoxes[i]->text();

    if (!shell::CheckWidths(kTable, users::textValues(u), m_labels))
        return;
    if (!shell::CheckNumbers(kTable, users::numberValues(u), m_labels))
        return;

    const users::SaveResult result =
        users::saveUser(MainMod::g_Connection, u, idsOf(lstUserPermissionsID), MainMod::g_UserName);
    if (result == users::SaveResult::Missing) {
        // The row went at another workstation since it was shown: nothing is written, and the
        // window now holds the user as a new one, so the administrator decides.
        lblID->clear();
        BindUsers();
        shell::MsgBox(QStringLiteral("This user has been deleted at another workstation, so nothing was saved.\n"
                                     "Save again to add it as a new user."),
                      QStringLiteral("User Not Found"), shell::Buttons::Ok, shell::Icon::Exclamation);
        return;
    }
    ClearForm();
    BindUsers();
    cmbUser->setFocus();
}

void frmUserEntry::btnDelete_Click()
{
    if (lblID->text().isEmpty()) {
        ClearForm();
        return;
    }
    if (shell::MsgBox(QStringLiteral("Are you sure you want to delete this user?"), QStringLiteral("Delete Confirmation"),
                      shell::Buttons::YesNo) != shell::Answer::Yes)
        return;
    if (!users::deleteUser(MainMod::g_Connection, lblID->text().toLongLong())) {
        shell::MsgBox(QStringLiteral("Cannot delete the select user because they are used in one or more orders or customers."),
                      QStringLiteral("Cannot Delete"));
        return;
    }
    ClearForm();
    BindUsers();
    cmbUser->setFocus();
}

void frmUserEntry::btnNew_Click()
{
    ClearForm();
    cmbUser->setListIndex(-1);
    txtName->setFocus();
}

void frmUserEntry::btnExit_Click()
{
    Unload();
}
