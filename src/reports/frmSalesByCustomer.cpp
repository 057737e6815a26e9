/*
 * Gathers a customer, a period and a detail switch, then calls one of two report functions with
 * the same arguments.
 */
#include "reports/frmSalesByCustomer.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>

namespace reports {

frmSalesByCustomer::frmSalesByCustomer() : ReportDialog(QStringLiteral("Sales By Customer Report"))
{
    auto* cmbCustomer = addNameList(QStringLiteral("Customer"), QStringLiteral("cmbCustomer"),
                                    QStringLiteral("SELECT ID,Name FROM Customer ORDER BY Name"), QStringLiteral("**All Customers**"));
    const Period period = addPeriod();
    auto* chkDetail = addCheck(QStringLiteral("chkDetail"), QStringLiteral("Include Line Item Details"));
    setPermission(QStringLiteral("Sales By Customer"));
    setOperation([=] {
        // The conditional needs both functions to have the same signature, as show is a plain
        // function pointer; a parameter added to one must be added to the other as well.
        const auto show = chkDetail->isChecked() ? reports::ShowSalesByCustomerDetail : reports::ShowSalesByCustomer;
        show(cmbCustomer->CurrentIdText(), period.start->Text(), period.end->Text());
    });
}

}  // namespace reports
