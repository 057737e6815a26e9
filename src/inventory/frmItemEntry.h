#pragma once
// The item window: pick an item from the list and edit its name, description, default price
// and inactive flag, start a new one, save it, delete it. Opened by Administrative > Item
// Entry, by the purchase order window's "(Add New Item)" entry (empty), and by the item
// navigator, which shows an item through setItemId and FillForm.
#include "shell/toolkit/ChildWindow.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shell {
class IdCombo;
class FormattedEdit;
}

class frmItemEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmItemEntry();

    // Shows the item whose ID lblID holds; empties the window when lblID is empty or names no
    // item. The list's choice is left as it is.
    void FillForm();
    // Clears the list's choice and empties the window for a new item; the list keeps its
    // entries.
    void ClearForm();

    // Puts an item ID into lblID (0 empties it), for an opener that then calls FillForm.
    void setItemId(qint64 id);

protected:
    void Form_Load() override;

private:
    void BindItems();
    void cmbItem_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnExit_Click();

    shell::IdCombo* cmbItem;
    QLabel* lblID;
    QLineEdit* txtItem;
    QPlainTextEdit* txtDescription;
    shell::FormattedEdit* txtPrice;
    QCheckBox* chkInactive;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnDelete;
    QPushButton* btnExit;
};
