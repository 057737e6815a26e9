#pragma once
// Gives an item a new name and carries it into every order, purchase order and shipment line
// of the item. No window opens it: an opener loads it and calls Prepare with the item.
#include "shell/toolkit/ChildWindow.h"

#include <QString>

class QLineEdit;
class QPushButton;

class frmItemNameChange : public shell::ChildWindow {
    Q_OBJECT
public:
    frmItemNameChange();

    // Fills the two prepared fields: the item's ID and its present name.
    void Prepare(qint64 itemId, const QString& oldName);

protected:
    void Form_Load() override;

private:
    void btnChange_Click();
    void btnExit_Click();

    QLineEdit* txtOldName;
    QLineEdit* txtNewName;
    QLineEdit* txtID;
    QPushButton* btnChange;
    QPushButton* btnExit;
};
