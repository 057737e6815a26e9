#pragma once
// The customer window: pick a customer from the list and see and edit all of its data, start
// a new one, save it, delete it while no order uses it, and preview its listing. Opened by
// Administrative > Customer Entry and by the order window's "(Add New Customer)" entry, which
// sets MainMod::g_AddingCustomerFromOrder: the next save then hands the saved customer back
// to the order window and closes this window.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

namespace parties {

class frmCustomerEntry : public toolkit::RecordWindow {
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
    // leading and trailing blanks) and then closes the window. The start-up installs the order
    // window's (sales::installOrderHandBack): it refills its customer list (BindCustomers,
    // opening itself when closed) and sets its cmbCustomer's text to the name. Returns the
    // previous one; an empty function removes it.
    using OrderHandBack = std::function<void(const QString& savedName)>;
    static OrderHandBack setOrderHandBack(OrderHandBack handBack);

protected:
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void bindRecords() override { BindCustomers(); }
    void bindLists() override;
    void showRecord(qint64 id) override;
    toolkit::Saved saveRecord() override;
    void afterSave() override;
    // Delete with no customer shown clears the window as New does.
    void nothingToDelete() override { btnNew_Click(); }
    bool deleteRecord() override;

private:
    void chkSameShip_Click();
    void txtContact_Change(QLineEdit* box);
    void txtName_KeyPress();
    void btnPrint_Click();

    void CopyBillingToShipping();
    void ClearShipping();
    QList<QPair<QLineEdit*, QLineEdit*>> shippingBoxes() const;

    // The controls the window addresses itself; the form holds the others.
    toolkit::IdCombo* cmbCustomer;
    QLineEdit* txtName;
    toolkit::IdCombo* cmbState;
    QLineEdit* txtContact;
    QCheckBox* chkSameShip;
    toolkit::IdCombo* cmbShipState;
    QLineEdit* txtShipContact;
    toolkit::IdCombo* cmbTerms;
    toolkit::IdCombo* cmbSalesRep;
    QPushButton* btnPrint;
};

}  // namespace parties
