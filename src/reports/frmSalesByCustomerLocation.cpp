/*
 * Feeds a customer and a period to the sales analysis by customer and location. No selection
 * condition is set, and the customer list carries an entry for all customers.
 */
#include "reports/frmSalesByCustomerLocation.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmSalesByCustomerLocation::frmSalesByCustomerLocation() : ReportDialog(QStringLiteral("Sales By Customer and Location Report"))
{
    auto* cmbCustomer = addNameList(QStringLiteral("Customer"), QStringLiteral("cmbCustomer"),
                                    QStringLiteral("SELECT ID,Name FROM Customer ORDER BY Name"), QStringLiteral("**All Customers**"));
    const Period period = addPeriod();
    // The Sales By Customer dialog sets this same name, so one permission covers both.
    setPermission(QStringLiteral("Sales By Customer"));
    setMinimumWidth(380);  // room for the whole caption
    setOperation([=] {
        reports::ShowSalesByCustomerLocation(cmbCustomer->CurrentIdText(), period.start->Text(), period.end->Text());
    });
}

}  // namespace reports
