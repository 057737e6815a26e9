/*
 * Builds the report's choices in the constructor and passes their values to ShowAvailableInventory
 * when the operation runs.
 */
#include "reports/frmAvailableInventoryReport.h"

#include "reports/Reports.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QRadioButton>

namespace reports {

frmAvailableInventoryReport::frmAvailableInventoryReport() : ReportDialog(QStringLiteral("Available Inventory Report"))
{
    auto* cmbLocation = addNameList(QStringLiteral("Location"), QStringLiteral("cmbLocation"), QStringLiteral("SELECT ID,Name FROM Location ORDER BY Name"), QString(),
                                    false);
    auto* chkActiveOnly = addCheck(QStringLiteral("chkActiveOnly"), QStringLiteral("Print Active Items Only"));
    addOption(QStringLiteral("optCat"), QStringLiteral("Order By Category"));
    auto* optName = addOption(QStringLiteral("optName"), QStringLiteral("Order by Name"));
    // Only optName's state reaches the report; optCat, when chosen, counts as optName being off.
    optName->setChecked(true);
    auto* chkAvail = addCheck(QStringLiteral("chkAvail"), QStringLiteral("Show Zero Quantity Available Items"));
    requireChoice(cmbLocation, QStringLiteral("You must select a location."));
    // The control pointers are captured by value because the constructor's locals are gone later;
    // the choices themselves are read only when the lambda runs.
    setOperation([=] {
        reports::ShowAvailableInventory(cmbLocation->Text(), cmbLocation->CurrentIdText(), chkAvail->isChecked(),
                                        optName->isChecked(), chkActiveOnly->isChecked());
    });
}

}  // namespace reports
