#pragma once
// The user window: pick a user and see and edit its address, type, sign-in name, a new
// password, the sales rep and inactive flags, its print quantities and, for the type "User",
// the permissions granted to it; start a new user, save it, delete it while no order or
// customer names it as sales rep. Opened by Administrative > User Entry.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QList>
#include <QString>

namespace app {

class frmUserEntry : public toolkit::RecordWindow {
    Q_OBJECT
public:
    frmUserEntry();

protected:
    void Form_Load() override;

    void bindRecords() override;
    void bindLists() override;
    // Showing a user; one deleted meanwhile is shown as a new user, with every permission offered.
    void showRecord(qint64 id) override;
    // The clearing: the fields and both permission lists emptied, each print quantity "1".
    void clearFields() override;
    toolkit::Saved saveRecord() override;
    bool deleteRecord() override;

private:
    void BindAllPermissions();
    void EnablePermissionLists();
    void DisablePermissionLists();

    void cmbType_Click();
    void btnAdd_Click();
    void btnRemove_Click();
    void btnAddAll_Click();
    void btnRemoveAll_Click();

    // Moves entries (all, or only the selected ones) with their IDs from one list to the end
    // of the other, walking the source from its last entry to its first.
    void moveEntries(QListWidget* from, QListWidget* fromIds, QListWidget* to, QListWidget* toIds, bool all);
    void setPermissionListsEnabled(bool enabled);

    // The controls the window addresses itself; the form holds the others.
    toolkit::IdCombo* cmbUser;
    QLineEdit* txtName;
    toolkit::IdCombo* cmbState;
    toolkit::IdCombo* cmbType;
    QLineEdit* txtPassword;
    QListWidget* lstAllPermissions;
    QListWidget* lstAllPermissionsID;
    QListWidget* lstUserPermissions;
    QListWidget* lstUserPermissionsID;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnAddAll;
    QPushButton* btnRemoveAll;
};

}  // namespace app
