#include "parties/frmCustomerNameChange.h"

#include "parties/Customers.h"
#include "parties/frmCustomerEntry.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QLineEdit>

namespace {

void ShowNameExists()
{
    shell::MsgBox(QStringLiteral("The new customer name you have entered already exists in the database.  "
                                 "Please choose another name."),
                  QStringLiteral("Customer Exists"));
}

}  // namespace

frmCustomerNameChange::frmCustomerNameChange() : NameChangeWindow(QStringLiteral("Change Customer Name")) {}

void frmCustomerNameChange::btnChange_Click()
{
    if (!shell::CheckPermission(QStringLiteral("Customer Name Change"), shell::Refusal::Save))
        return;
    if (txtNewName->text().isEmpty()) {
        shell::MsgBox(QStringLiteral("New Name is a required field."), QStringLiteral("Required Field"));
        return;
    }
    const QString newName = txtNewName->text().trimmed();
    const QString oldName = txtOldName->text();
    if (!shell::CheckWidths(QStringLiteral("Customer"), {{QStringLiteral("Name"), newName}},
                            {{QStringLiteral("Name"), QStringLiteral("New Name")}}))
        return;
    if (parties::customerNameTaken(MainMod::g_Connection, newName)) {
        ShowNameExists();
        txtNewName->setFocus();
        return;
    }
    if (shell::MsgBox(QStringLiteral("Are you sure you want to change this customer's name to ") + txtNewName->text() +
                          QStringLiteral("?"),
                      QStringLiteral("Confirm Change"), shell::Buttons::YesNo) != shell::Answer::Yes)
        return;
    bool renamed = false;
    {
        shell::Hourglass hourglass;
        renamed = parties::renameCustomer(MainMod::g_Connection, oldName, newName);
    }
    if (!renamed) {
        // Another workstation gave a customer the name while the question was open.
        ShowNameExists();
        txtNewName->setFocus();
        return;
    }
    shell::MsgBox(QStringLiteral("The customer's name has been changed"), QStringLiteral("Name Changed"));
    frmCustomerEntry::OpenAndBindCustomers()->setCustomerText(newName);
    Unload();
}
