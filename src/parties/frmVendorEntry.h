#pragma once
// The vendor window: pick a vendor from the list and edit it, or start a new one, and save.
// Vendors are never deleted. Opened by the main window and by the purchase order window's
// "(Add New Vendor)" entry, which sets MainMod::g_AddingVendorFromPO first: while that flag
// is set, every save hands the saved vendor back to the purchase order window and the window
// stays open showing it, until it is closed.
#include "grid/Fwd.h"
#include "toolkit/RecordWindow.h"

#include <QString>

#include <functional>

namespace parties {

class frmVendorEntry : public toolkit::RecordWindow {
    Q_OBJECT
public:
    frmVendorEntry();

    // Refills the vendor list, inactive vendors included; nothing is chosen afterwards and the
    // fields are left as they are.
    void BindVendors();

    // ---- Hand-back to the purchase order window ----
    // While g_AddingVendorFromPO is set, every save calls this with the saved name (without
    // leading and trailing blanks). The start-up installs the purchase order window's
    // (frmPurchaseOrderEntry::HandBackVendor): it refills its vendor list (BindVendors, opening
    // itself when closed) and chooses the first entry of that name. Returns the previous one; an
    // empty function removes it.
    using PurchaseOrderHandBack = std::function<void(const QString& savedName)>;
    static PurchaseOrderHandBack setPurchaseOrderHandBack(PurchaseOrderHandBack handBack);

protected:
    void Form_Unload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    void bindRecords() override { BindVendors(); }
    void bindLists() override;
    void showRecord(qint64 id) override;
    toolkit::Saved saveRecord() override;
    void afterSave() override;

private:
    // The controls the window addresses itself; the form holds the others.
    toolkit::IdCombo* cmbVendor;
    QLineEdit* txtName;
    toolkit::IdCombo* cmbState;
    toolkit::IdCombo* cmbTerms;
    QPlainTextEdit* txtNotes;
};

}  // namespace parties
