#include "app/frmUserEntry.h"

#include "session/MainMod.h"
#include "text/Numbers.h"
#include "app/Users.h"
#include "parties/AddressControls.h"
#include "parties/Customers.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"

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

namespace app {

namespace {

const QString kUserType = QStringLiteral("User");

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

void fillPermissions(QListWidget* list, QListWidget* ids, const QList<toolkit::ListEntry>& entries)
{
    list->clear();
    ids->clear();
    for (const toolkit::ListEntry& e : entries) {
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
    : RecordWindow({.caption = QStringLiteral("User Entry/Edit"),
                    .required = QStringLiteral("Name and Type are Required."),
                    .noun = QStringLiteral("user"),
                    .deleteQuestion = QStringLiteral("Are you sure you want to delete this user?"),
                    .cannotDelete = QStringLiteral("Cannot delete the select user because they are used in one or more "
                                                   "orders or customers."),
                    .showsUnnamed = true})
{
    // Each control attached to its field of the user's description (app::userFields), its box
    // stopping at its column's width; the password is never shown. The typed password (the
    // column keeps its hash) and the quantities (whole-number columns, of no width) take at most
    // 50 characters. The address boxes select their text on entry; the name, sign-in and
    // quantity boxes do not.
    m_form.describe(app::userFields());
    m_form.setSelectAll(false);
    const toolkit::ControlTable& address = parties::addressControls();
    using text::formats::Phone;

    // ---- The selector; the user's information with the printing preferences; the buttons;
    // the permissions below ----
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select User:", cmbUser, "cmbUser").keptOnClear().stretch(1).wide(3600)});

    auto* info = new QGroupBox(QStringLiteral("User Information"), this);
    auto* infoLayout = new QGridLayout(info);
    m_form.addRows(infoLayout, {toolkit::idLabel(lblID)});
    auto* left = new QGridLayout;
    infoLayout->addLayout(left, 1, 0, 1, 2);
    m_form.addRows(left, {
        toolkit::textBox("Name", txtName, "txtName").column("Name").withoutTypingLimit().wide(3600).required(),
        address.field("Address1").captioned("Address1").selectingAll(true),
        address.field("Address2").captioned("Address2").selectingAll(true),
        address.field("City").selectingAll(true),
        toolkit::inRow("State/Zip", {address.field("State", cmbState).wide(1000), address.field("Zip").selectingAll(true).stretch(1)}),
        toolkit::formattedBox("Phone", "txtPhone", Phone).column("Phone").selectingAll(true),
        toolkit::formattedBox("Fax", "txtFax", Phone).column("Fax").selectingAll(true),
        toolkit::textBox("Email", "txtEmail").column("Email").selectingAll(true),
    });
    left->setRowStretch(left->rowCount(), 1);

    auto* right = new QGridLayout;
    infoLayout->addLayout(right, 1, 2);
    infoLayout->setColumnStretch(1, 1);
    m_form.addRows(right, {
        toolkit::listBox("Type", cmbType, "cmbType").column("Type").required(),
        toolkit::textBox("Username", "txtUsername").column("Username"),
        toolkit::textBox("Password", txtPassword, "txtPassword", 50),
    });
    QHBoxLayout* ticks = m_form.row({toolkit::checkBox("Inactive", "chkInactive").column("Inactive"),
                                     toolkit::checkBox("Sales Rep", "chkSalesRep").column("SalesRep")});
    ticks->addStretch();
    right->addLayout(ticks, right->rowCount(), 1);
    auto* printing = new QGroupBox(QStringLiteral("Printing Preferences"), info);
    auto* printingGrid = new QGridLayout(printing);
    // A print quantity is a whole number of 1 or more, as in the company settings; an empty box
    // leaves the stored one (the user then prints the company's), and one not stored shows the
    // emptied "1".
    const auto quantity = [](const char* caption, const char* name, const char* column) {
        return toolkit::textBox(caption, name, 50).column(column).emptyAs("1").absentAs("1")
            .belowRangeRefusedAs(MainMod::kPrintQuantityRefusal);
    };
    m_form.addRows(printingGrid, {
        quantity("Sales Order Qty", "txtSalesOrderPrintQty", "SalesOrderPrintQty"),
        quantity("Invoice Qty", "txtInvoicePrintQty", "InvoicePrintQty"),
        quantity("Pack. Slip Qty", "txtPackingSlipPrintQty", "PackingSlipPrintQty"),
        quantity("BOL Qty", "txtPickTicketPrintQty", "PickTicketPrintQty"),
    });
    right->addWidget(printing, right->rowCount(), 0, 1, 2);
    right->setRowStretch(right->rowCount(), 1);
    txtPassword->setEchoMode(QLineEdit::Password);
    auto* asterisks = new AsteriskStyle;
    asterisks->setParent(txtPassword);
    txtPassword->setStyle(asterisks);

    QHBoxLayout* buttons = m_form.row({deleteButton(), newButton(), saveButton(), exitButton()});

    // Each permission list has its hidden twin of IDs, entry for entry.
    const auto permissionList = [this](const char* name, const char* twinName, QListWidget*& twin) {
        auto* l = toolkit::namedControl<QListWidget>(this, name);
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        l->setSortingEnabled(false);
        l->setMinimumWidth(toolkit::twipsToPixelsX(3600));
        l->setFixedHeight(toolkit::twipsToPixelsY(2400));
        twin = toolkit::namedControl<QListWidget>(this, twinName);
        twin->hide();
        return l;
    };
    lstAllPermissions = permissionList("lstAllPermissions", "lstAllPermissionsID", lstAllPermissionsID);
    lstUserPermissions = permissionList("lstUserPermissions", "lstUserPermissionsID", lstUserPermissionsID);
    auto* permissions = new QGroupBox(QStringLiteral("Permissions"), this);
    auto* permissionsLayout = new QGridLayout(permissions);
    permissionsLayout->addWidget(new QLabel(QStringLiteral("All Permissions"), permissions), 0, 0);
    permissionsLayout->addWidget(new QLabel(QStringLiteral("User Permissions"), permissions), 0, 2);
    m_form.addRows(permissionsLayout, {toolkit::control(nullptr, lstAllPermissions, nullptr).at(1, 0),
                                       toolkit::control(nullptr, lstUserPermissions, nullptr).at(1, 2)});
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    m_form.addRow(moves, {toolkit::button("Add >", btnAdd, "btnAdd"), toolkit::button("< Rem", btnRemove, "btnRemove"),
                          toolkit::button("Add >>", btnAddAll, "btnAddAll"), toolkit::button("<< Rem", btnRemoveAll, "btnRemoveAll")});
    moves->addStretch();
    permissionsLayout->addLayout(moves, 1, 1);

    arrange({selector, info, permissions, buttons});
    setRecordControls(cmbUser, txtName);

    // ---- Events ----
    // The type rule follows every change of the type's selection, emptied or set by the window.
    connect(cmbType, &QComboBox::currentIndexChanged, this, [this] { cmbType_Click(); });
    toolkit::onClicks(this, {{btnAdd, &frmUserEntry::btnAdd_Click},
                           {btnRemove, &frmUserEntry::btnRemove_Click},
                           {btnAddAll, &frmUserEntry::btnAddAll_Click},
                           {btnRemoveAll, &frmUserEntry::btnRemoveAll_Click}});
}

// ---- Opening ----

void frmUserEntry::Form_Load()
{
    DisablePermissionLists();
    RecordWindow::Form_Load();
}

void frmUserEntry::bindRecords()
{
    toolkit::fillList(cmbUser, app::userList(MainMod::g_Connection));
}

void frmUserEntry::bindLists()
{
    toolkit::fillList(cmbType, app::userTypeList(MainMod::g_Connection));
    toolkit::fillList(cmbState, parties::stateList(MainMod::g_Connection));
    BindAllPermissions();
}

void frmUserEntry::BindAllPermissions()
{
    fillPermissions(lstAllPermissions, lstAllPermissionsID, app::permissionList(MainMod::g_Connection));
}

// ---- Showing and clearing ----

void frmUserEntry::clearFields()
{
    m_form.clear();
    for (QListWidget* l : {lstAllPermissions, lstAllPermissionsID, lstUserPermissions, lstUserPermissionsID})
        l->clear();
}

void frmUserEntry::showRecord(qint64 id)
{
    toolkit::Hourglass hourglass;
    const std::optional<app::User> found = app::loadUser(MainMod::g_Connection, id);
    if (!found) {
        // Deleted at another workstation since the list was filled: shown as a new user.
        BindAllPermissions();
        return;
    }
    const app::User& u = *found;
    showLoaded(found);
    fillPermissions(lstAllPermissions, lstAllPermissionsID, app::otherPermissions(MainMod::g_Connection, u.id));
    fillPermissions(lstUserPermissions, lstUserPermissionsID, app::grantedPermissions(MainMod::g_Connection, u.id));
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

// ---- Save, Delete ----

toolkit::Saved frmUserEntry::saveRecord()
{
    app::User u = shownRecord<app::User>();
    u.password = txtPassword->text();
    // The widths first, then the print quantities: a text that is no number is refused with
    // "... must be a number.", as in every number box; a number below 1 with the print
    // quantity's own message.
    if (!widthsFit(app::userFields(), u) || !m_form.readNumbers(u))
        return toolkit::Saved::Refused;
    // A row gone at another workstation since it was shown: nothing is written, and the window
    // then holds the user as a new one, so the administrator decides.
    return savedAs(app::saveUser(MainMod::g_Connection, u, idsOf(lstUserPermissionsID), MainMod::g_UserName));
}

bool frmUserEntry::deleteRecord()
{
    return app::deleteUser(MainMod::g_Connection, lblID->text().toLongLong());
}

}  // namespace app
