#include "reports/frmSalesByRep.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>
#include <QRadioButton>

frmSalesByRep::frmSalesByRep() : ReportDialog(QStringLiteral("Sales By Rep Report"))
{
    cmbSalesRep = addNameList(QStringLiteral("Sales Rep"), QStringLiteral("cmbSalesRep"),
                              QStringLiteral("SELECT ID, Name FROM \"User\" WHERE SalesRep = 1 ORDER BY Name"),
                              QStringLiteral("**All Sales Reps**"));
    dtStart = addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart"));
    dtEnd = addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"));
    optAccrual = addOption(QStringLiteral("optAccrual"), QStringLiteral("Accrual Basis"));
    optCash = addOption(QStringLiteral("optCash"), QStringLiteral("Cash Basis"));
    optAccrual->setChecked(true);
    chkHideCost = addCheck(QStringLiteral("chkHideCost"), QStringLiteral("Hide Cost Information"));
    setPermission(QStringLiteral("Sales By Rep"));
}

void frmSalesByRep::run()
{
    Reports::ShowSalesByRep(cmbSalesRep->CurrentIdText(), dtStart->Text(), dtEnd->Text(), optCash->isChecked(),
                            chkHideCost->isChecked());
}
