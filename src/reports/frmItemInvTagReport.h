#pragma once
// "Item Inventory Tag Report": asks for items, the number of labels per item and the label
// format, and previews the box labels. Leaving the quantity box without a number in it warns,
// and only warns.
#include "reports/ReportDialog.h"

class QLineEdit;

namespace reports {

class frmItemInvTagReport : public reports::ReportDialog {
    Q_OBJECT
public:
    frmItemInvTagReport();

    // Leaving the quantity box (also its focus-out).
    void txtQty_LostFocus();

private:
    QLineEdit* txtQty = nullptr;
};

}  // namespace reports
