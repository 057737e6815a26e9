#pragma once
// The customer window: pick a customer from the list and see and edit all of its data, start
// a new one, save it, delete it while no order uses it, and preview its listing. Opened by
// Administrative > Customer Entry and by the order window's "(Add New Customer)" entry, which
// sets MainMod::g_AddingCustomerFromOrder: the next save then hands the saved customer back
// to the order window and closes this window.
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

class frmCustomerEntry : public shell::ChildWindow {
    Q_OBJECT
public:
    frmCustomerEntry();

    // Refills the customer list from the database; nothing is chosen afterwards and the
    // fields are left as they are.
    void BindCustomers();
    // Opens the window when it is closed, then refills its customer list (BindCustomers).
    // Returns the window.
    static frmCustomerEntry* OpenAndBindCustomers();
    // Sets the selector's text: chooses the first customer listed with exactly that text and
    // loads it as a pick by the user does. A text not in the list chooses nothing. Answers
    // whether a customer was chosen.
    bool setCustomerText(const QString& name);

    // ---- Hand-back to the order window ----
    // While g_AddingCustomerFromOrder is set, a save calls this with the saved name (without
    // leading and trailing blanks) and then closes the window. The order window installs it:
    // it refills its customer list (BindCustomers, opening itself when closed) and sets its
    // cmbCustomer's text to the name. Returns the previous one; an empty function removes it.
    using OrderHandBack = std::function<void(const QString& savedName)>;
    static OrderHandBack setOrderHandBack(OrderHandBack handBack);

protected:
    void Form_Load() override;
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmbCustomer_Click();
    void chkSameShip_Click();
    void txtContact_Change(QLineEdit* box);
    void txtName_KeyPress();
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void btnPrint_Click();
    void btnExit_Click();

    void FillForm();
    void ClearForm();
    void CopyBillingToShipping();
    void ClearShipping();
    // Empties the ID, every box and list choice and both tick boxes.
    void clearFields();

    QLabel* lblID;
    shell::IdCombo* cmbCustomer;
    QLineEdit* txtName;
    QLineEdit* txtAddress1;
    QLineEdit* txtAddress2;
    QLineEdit* txtCity;
    shell::IdCombo* cmbState;
    QLineEdit* txtZip;
    QLineEdit* txtContact;
    QLineEdit* txtPhone1;
    QLineEdit* txtPhone2;
    QLineEdit* txtCell;
    QLineEdit* txtFax;
    QLineEdit* txtEmail;
    QCheckBox* chkSameShip;
    QLineEdit* txtShipTo;
    QLineEdit* txtShipAddress1;
    QLineEdit* txtShipAddress2;
    QLineEdit* txtShipCity;
    shell::IdCombo* cmbShipState;
    QLineEdit* txtShipZip;
    QLineEdit* txtShipContact;
    QLineEdit* txtShipPhone1;
    QLineEdit* txtShipPhone2;
    QLineEdit* txtShipCell;
    QLineEdit* txtShipFax;
    QLineEdit* txtShipEmail;
    QLineEdit* txtTaxID;
    shell::IdCombo* cmbTerms;
    shell::IdCombo* cmbSalesRep;
    QCheckBox* chkTaxable;
    QCheckBox* chkInactive;
    QPlainTextEdit* txtNotes;
    QPushButton* btnDelete;
    QPushButton* btnPrint;
    QPushButton* btnNew;
    QPushButton* btnSave;
    QPushButton* btnExit;

    QList<QLineEdit*> m_textBoxes;  // the single-line boxes, billing, shipping, tax ID
    QHash<QString, QString> m_labels;  // the boxes by column, for the width check
};
