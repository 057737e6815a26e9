/*
 * Renames a customer in four steps: check the new name, ask, write, show the result. Whether the
 * name is taken is tested before the question and again by the result of renameCustomer, as the
 * answer can change while the question is open. Each early return leaves this window open; only a
 * finished rename closes it.
 */
#include "parties/frmCustomerNameChange.h"

#include "parties/Customers.h"
#include "parties/frmCustomerEntry.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QLineEdit>

namespace parties {

namespace {

void ShowNameExists()
{
    toolkit::MsgBox(QStringLiteral("The new customer name you have entered already exists in the database.  "
                                 "Please choose another name."),
                  QStringLiteral("Customer Exists"));
}

}  // namespace

frmCustomerNameChange::frmCustomerNameChange() : NameChangeWindow(QStringLiteral("Change Customer Name")) {}

void frmCustomerNameChange::btnChange_Click()
{
    const std::optional<QString> checked = checkedNewName(QStringLiteral("Customer Name Change"), QStringLiteral("Customer"));
    if (!checked)
        return;
    const QString& newName = *checked;
    const QString oldName = txtOldName->text();
    if (parties::customerNameTaken(MainMod::g_Connection, newName)) {
        ShowNameExists();
        txtNewName->setFocus();
        return;
    }
    if (!confirmChange(QStringLiteral("customer")))
        return;
    bool renamed = false;
    {
        // The inner block ends the hourglass before a message box opens.
        toolkit::Hourglass hourglass;
        renamed = parties::renameCustomer(MainMod::g_Connection, oldName, newName);
    }
    if (!renamed) {
        // Another workstation gave a customer the name while the question was open.
        ShowNameExists();
        txtNewName->setFocus();
        return;
    }
    toolkit::MsgBox(QStringLiteral("The customer's name has been changed"), QStringLiteral("Name Changed"));
    // The list is refilled first, because setCustomerText finds only names already listed.
    frmCustomerEntry::OpenAndBindCustomers()->setCustomerText(newName);
    Unload();
}

}  // namespace parties
