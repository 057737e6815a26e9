#pragma once
// The vendor window: pick a vendor from the list and edit it, or start a new one, and save.
// Vendors are never deleted. Opened by the main window and by the purchase order window's
// "(Add New Vendor)" entry, which sets MainMod::g_AddingVendorFromPO first: while that flag
// is set, every save hands the saved vendor back to the purchase order window and the window
// stays open showing it, until it is closed.
#include "toolkit/ChildWindow.h"

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace shell {
class IdCombo;
}

class frmVendorEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmVendorEntry();

    // Refills the vendor list, inactive vendors included; nothing is chosen afterwards and the
    // fields are left as they are.
    void BindVendors();

    // ---- Hand-back to the purchase order window ----
    // While g_AddingVendorFromPO is set, every save calls this with the saved name (without
    // leading and trailing blanks). The purchase order window installs it: it refills its
    // vendor list (BindVendors, opening itself when closed) and chooses the first entry of that
    // name. Returns the previous one; an empty function removes it.
    using PurchaseOrderHandBack = std::function<void(const QString& savedName)>;
    static PurchaseOrderHandBack setPurchaseOrderHandBack(PurchaseOrderHandBack handBack);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmbVendor_Click();
    void btnNew_Click();
    void btnSave_Click();
    void btnExit_Click();

    void FillForm();
    // Empties the ID, every box, the state and terms choices and the Inactive box.
    void clearFields();

    QLabel* lblID;
    shell::IdCombo* cmbVendor;
    QLineEdit* txtName;
    QLineEdit* txtAddress1;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    shell::IdCombo* cmbState;
    QLineEdit* txtZip;
    QLineEdit* txtCountry;
    shell::IdCombo* cmbTerms;
    QCheckBox* chkInactive;
    QLineEdit* txtContact;
    QLineEdit* txtPhone1;
    QLineEdit* txtPhone2;
    QLineEdit* txtCell;
    QLineEdit* txtFax;
    QLineEdit* txtEmail;
    QLineEdit* txtWebsite;
    QPlainTextEdit* txtNotes;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QList<QLineEdit*> m_textBoxes;     // the 13 single-line boxes
    QHash<QString, QString> m_labels;  // the boxes by column, for the width check
};
