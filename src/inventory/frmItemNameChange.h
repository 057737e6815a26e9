#pragma once
// Gives an item a new name and carries it into every order, purchase order and shipment line
// of the item. No window opens it: an opener loads it and calls Prepare with the item.
#include "toolkit/NameChangeWindow.h"

#include <QString>

class QLineEdit;

namespace inventory {

class frmItemNameChange : public toolkit::NameChangeWindow {
    Q_OBJECT
public:
    frmItemNameChange();

    // Fills the two prepared fields: the item's ID and its present name.
    void Prepare(qint64 itemId, const QString& oldName);

private:
    void btnChange_Click() override;

    QLineEdit* txtID;
};

}  // namespace inventory
