#pragma once
// The user window: pick a user and see and edit its address, type, sign-in name, a new
// password, the sales rep and inactive flags, its print quantities and, for the type "User",
// the permissions granted to it; start a new user, save it, delete it while no order or
// customer names it as sales rep. Opened by Administrative > User Entry.
#include "toolkit/ChildWindow.h"

#include <QHash>
#include <QList>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace shell {
class IdCombo;
}

class frmUserEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmUserEntry();

protected:
    void Form_Load() override;

private:
    void BindUsers();
    void BindAllPermissions();
    void FillForm();
    void ClearForm();
    void EnablePermissionLists();
    void DisablePermissionLists();

    void cmbUser_Click();
    void cmbType_Click();
    void btnAdd_Click();
    void btnRemove_Click();
    void btnAddAll_Click();
    void btnRemoveAll_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnNew_Click();
    void btnExit_Click();

    // Moves entries (all, or only the selected ones) with their IDs from one list to the end
    // of the other, walking the source from its last entry to its first.
    void moveEntries(QListWidget* from, QListWidget* fromIds, QListWidget* to, QListWidget* toIds, bool all);
    void setPermissionListsEnabled(bool enabled);

    shell::IdCombo* cmbUser;
    QLabel* lblID;
    QLineEdit* txtName;
    QLineEdit* txtAddress1;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    shell::IdCombo* cmbState;
    QLineEdit* txtZip;
    QLineEdit* txtPhone;
    QLineEdit* txtFax;
    QLineEdit* txtEmail;
    shell::IdCombo* cmbType;
    QLineEdit* txtUsername;
    QLineEdit* txtPassword;
    QCheckBox* chkInactive;
    QCheckBox* chkSalesRep;
    QLineEdit* txtSalesOrderPrintQty;
    QLineEdit* txtInvoicePrintQty;
    QLineEdit* txtPackingSlipPrintQty;
    QLineEdit* txtPickTicketPrintQty;
    QListWidget* lstAllPermissions;
    QListWidget* lstAllPermissionsID;
    QListWidget* lstUserPermissions;
    QListWidget* lstUserPermissionsID;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnAddAll;
    QPushButton* btnRemoveAll;
    QPushButton* btnDelete;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QList<QLineEdit*> m_quantityBoxes;
    QHash<QString, QString> m_labels;  // the boxes by column, for the width check
};
