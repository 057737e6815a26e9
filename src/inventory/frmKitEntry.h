#pragma once
// Kits: type a new kit name or choose one, move active items into the kit's list and out of
// it, save the list as a whole, or delete the kit. Each list entry carries its item's ID
// (Qt::UserRole), so a text and its ID always move together.
#include "toolkit/ChildWindow.h"

#include <QString>

class QComboBox;
class QListWidget;
class QPushButton;

class frmKitEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmKitEntry();

protected:
    void Form_Load() override;

private:
    void LoadKitItems();
    void ClearForm();
    void BindKitNames();
    void btnAdd_Click();
    void btnRemove_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    QComboBox* cmbKitName;
    QListWidget* lstAllItems;
    QListWidget* lstKitItems;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnDelete;
    QPushButton* btnExit;
    QString m_lastText;  // the name's text as last changed
};
