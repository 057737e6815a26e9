#include "sales/frmProductionEntry.h"

#include "grid/FlexGrid.h"
#include "parties/AddressBox.h"
#include "toolkit/FormattedEdit.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace sales {

frmProductionEntry::frmProductionEntry() : frmOrderEntry(Variant::Production)
{
    setWindowTitle(QStringLiteral("Production Entry"));
    btnInsert->setText(QStringLiteral("Update"));
    // Nothing here deletes, voids, reopens or removes.
    for (QPushButton** absent : {&btnDelete, &btnVoid, &btnRemove, &btnOpenOrder}) {
        delete *absent;
        *absent = nullptr;
    }
    // Only the two dates and the line status can change.
    for (QWidget* readOnly : QList<QWidget*> {txtOrderNumber, txtMemo, txtDescription, txtQty, txtPOLineItem, txtJobNumber,
                                              cmbCustomer, cmbTerms, cmbSalesRep, cmbShipMethod, cmbItem} +
                                 billingAddress->controls() + shippingAddress->controls())
        readOnly->setEnabled(false);
    // Money is out of sight; the boxes keep what they hold for the save.
    for (QWidget* money : std::initializer_list<QWidget*> {txtPriceEach, lblPriceExt, txtTaxPercent, lblSubTotal, txtTax,
                                                           txtFreight, txtMisc, lblTotal, chkTaxable}) {
        money->setVisible(false);
        if (QLabel* caption = m_captions.value(money))
            caption->setVisible(false);
    }
}

void frmProductionEntry::UpdateTotals()
{
}

void frmProductionEntry::chooseStoredCustomer(qint64 customerId)
{
    const QSignalBlocker noPick(cmbCustomer);
    cmbCustomer->setListIndex(customerId > 0 ? cmbCustomer->IndexOfId(customerId) : -1);
}

}  // namespace sales
