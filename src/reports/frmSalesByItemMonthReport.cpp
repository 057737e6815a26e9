/*
 * Gathers a location, items and two dates, and lets the report run only when three separate
 * conditions hold, each with its own message. The dates go on as date values, not as text.
 */
#include "reports/frmSalesByItemMonthReport.h"

#include "reports/Reports.h"
#include "toolkit/CheckList.h"
#include "toolkit/DatePicker.h"
#include "toolkit/IdCombo.h"

namespace reports {

frmSalesByItemMonthReport::frmSalesByItemMonthReport() : ReportDialog(QStringLiteral("Sales By Item and Month Report"))
{
    auto* cmbLocation = addNameOnlyList(QStringLiteral("Location"), QStringLiteral("cmbLocation"),
                                        QStringLiteral("SELECT Name FROM Location ORDER BY Name"));
    auto* lstItem = addMultiList(QStringLiteral("Items"), QStringLiteral("SELECT ID,Name FROM Item ORDER BY Name"));
    auto* dtBegin = addDate(QStringLiteral("Begin"), QStringLiteral("dtBegin"));
    auto* dtEnd = addDate(QStringLiteral("End"), QStringLiteral("dtEnd"));
    // The location is judged by its text, as its query supplies names and no IDs.
    require([=] { return !cmbLocation->Text().isEmpty() && lstItem->SelectedCount() > 0; },
            QStringLiteral("You must select an Item and location."));
    // A reversed period gives a month difference of zero or less, which the limit below would
    // accept, so it needs a check of its own.
    require([=] { return dtBegin->Value() <= dtEnd->Value(); },
            QStringLiteral("Begin Month/Year must be less than or equal to end Month/Year."));
    // Calendar months touched, both ends counted: twelve at most.
    require(
        [=] {
            const QDate b = dtBegin->Value(), e = dtEnd->Value();
            // January to December 2023 gives 24288 - 24277 = 11 and passes; January 2023 to
            // January 2024 gives 12 and fails, whatever the days.
            return (e.year() * 12 + e.month()) - (b.year() * 12 + b.month()) < 12;
        },
        QStringLiteral("You cannot select more than twelve months."));
    setOperation([=] { reports::ShowSalesByItemMonth(lstItem->SelectedIds(), cmbLocation->Text(), dtBegin->Value(), dtEnd->Value()); });
}

}  // namespace reports
