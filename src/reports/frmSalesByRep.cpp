/*
 * Collects a sales rep, a period, an accounting basis and a cost switch, and passes them to a
 * single report function that takes the last two as flags.
 */
#include "reports/frmSalesByRep.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QRadioButton>

namespace reports {

frmSalesByRep::frmSalesByRep() : ReportDialog(QStringLiteral("Sales By Rep Report"))
{
    // USER is a reserved word in standard SQL, hence the quotes around the table name.
    auto* cmbSalesRep = addNameList(QStringLiteral("Sales Rep"), QStringLiteral("cmbSalesRep"),
                                    QStringLiteral("SELECT ID, Name FROM \"User\" WHERE SalesRep = 1 ORDER BY Name"),
                                    QStringLiteral("**All Sales Reps**"));
    const Period period = addPeriod();
    auto* optAccrual = addOption(QStringLiteral("optAccrual"), QStringLiteral("Accrual Basis"));
    auto* optCash = addOption(QStringLiteral("optCash"), QStringLiteral("Cash Basis"));
    optAccrual->setChecked(true);
    auto* chkHideCost = addCheck(QStringLiteral("chkHideCost"), QStringLiteral("Hide Cost Information"));
    setPermission(QStringLiteral("Sales By Rep"));
    setOperation([=] {
        // The cash button alone carries the basis: true means cash, false means accrual, which is
        // the setting at the start.
        reports::ShowSalesByRep(cmbSalesRep->CurrentIdText(), period.start->Text(), period.end->Text(), optCash->isChecked(),
                                chkHideCost->isChecked());
    });
}

}  // namespace reports
