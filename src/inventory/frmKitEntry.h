#pragma once
// Kits: type a new kit name or choose one, move active items into the kit's list and out of
// it, save the list as a whole, or delete the kit. Each list entry carries its item's ID
// (Qt::UserRole), so a text and its ID always move together.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QString>

namespace inventory {

class frmKitEntry : public toolkit::RecordWindow {
    Q_OBJECT
public:
    frmKitEntry();

protected:
    void Form_Load() override;

    void bindRecords() override { BindKitNames(); }
    void bindLists() override;
    // Empties the name and the kit's items.
    void clearFields() override;
    toolkit::Saved saveRecord() override;
    bool deletable() override;
    QString deleteQuestion() const override;
    bool deleteRecord() override;

private:
    void LoadKitItems();
    void BindKitNames();
    void btnAdd_Click();
    void btnRemove_Click();

    QComboBox* cmbKitName;
    QListWidget* lstAllItems;
    QListWidget* lstKitItems;
    QPushButton* btnAdd;
    QPushButton* btnRemove;
    QString m_lastText;  // the name's text as last changed
};

}  // namespace inventory
