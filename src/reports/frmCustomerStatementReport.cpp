#include "reports/frmCustomerStatementReport.h"

#include "reports/Reports.h"
#include "toolkit/DatePicker.h"
#include "toolkit/TypeAhead.h"
#include "toolkit/IdCombo.h"

#include <QCheckBox>

namespace reports {

frmCustomerStatementReport::frmCustomerStatementReport() : ReportDialog(QStringLiteral("Customer Statements"))
{
    auto* cmbCustomer = addNameOnlyList(QStringLiteral("Customer"), QStringLiteral("cmbCustomer"),
                                        QStringLiteral("SELECT Name FROM Customer ORDER BY Name"), QStringLiteral("**All Customers**"),
                                        false);
    // The box also takes a text of its own (letters still choose a name through the type-ahead);
    // what it shows is passed as it stands.
    cmbCustomer->setEditable(true);
    cmbCustomer->setInsertPolicy(QComboBox::NoInsert);
    toolkit::attachTypeAhead(cmbCustomer);
    const Period period = addPeriod();
    auto* chkZeroBalance = addCheck(QStringLiteral("chkZeroBalance"), QStringLiteral("Print Zero Balance Statements"));
    setPermission(QStringLiteral("Customer Statement Report"));
    setOperation([=] {
        reports::ShowCustomerStatements(cmbCustomer->currentText(), period.start->Text(), period.end->Text(),
                                        chkZeroBalance->isChecked());
    });
}

}  // namespace reports
