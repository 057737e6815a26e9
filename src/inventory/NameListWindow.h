#pragma once
// The design shared by the category window and the line-status window: a list of the names
// with type-ahead, one name box, New, Save (the default button) and Exit. A name is added or
// renamed; nothing is deleted. Each window gives its texts and rules in a NameListSettings.
#include "inventory/ItemLists.h"
#include "toolkit/ChildWindow.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {
class IdCombo;
}

namespace inventory {

struct NameListSettings {
    NameList list;
    QString caption;
    QString listName;          // objectName of the name list
    QString listLabel;         // "Select Category:"
    QString frameCaption;      // "Category Information"
    QString savePermission;    // asked by Save; empty: none
    QString requiredMessage;   // the message for an empty name
    bool updatesChosenEntry;   // Save renames the row of the chosen entry (else the row of lblID)
    QString missingMessage;    // the row to rename went at another workstation
};

class NameListWindow : public shell::ChildWindow {
    Q_OBJECT
protected:
    explicit NameListWindow(NameListSettings settings);
    void Form_Load() override;

private:
    void Bind();
    void cmbName_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnExit_Click();
    void clearFields();

    NameListSettings m_settings;
    shell::IdCombo* m_list;
    QLabel* lblID;
    QLineEdit* txtName;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnExit;
};

}  // namespace inventory
