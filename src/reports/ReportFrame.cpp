#include "reports/ReportFrame.h"

#include "reports/ReportOutput.h"
#include "shell/db/Database.h"
#include "shell/toolkit/Hourglass.h"
#include "shell/MainMod.h"
#include "shell/toolkit/MessageBox.h"
#include "shell/Viewer.h"

namespace reports {

QList<HeaderText> companyHeader(Header variant, const QString& period)
{
    using namespace MainMod;
    const QString cityLine = g_CompanyCity + QStringLiteral(", ") + g_CompanyState + QStringLiteral("  ") + g_CompanyZip;
    switch (variant) {
    case Header::None: return {};
    case Header::Listing:
        return {{text::CompanyName, g_CompanyName},
                {text::CompanyAddress1, g_CompanyAddress1},
                {text::CompanyCityLine, cityLine},
                {text::CompanyPhoneWeb, g_CompanyPhone + QStringLiteral("  *  ") + g_CompanyWebsite}};
    case Header::Short:
        return {{text::CompanyName, g_CompanyName}, {text::CompanyAddress1, g_CompanyAddress1}, {text::CompanyCityLine, cityLine}};
    case Header::Document:
        return {{text::CompanyAddress1, g_CompanyAddress1},
                {text::CompanyCityLine, cityLine},
                {text::CompanyPhoneFax, QStringLiteral("P: ") + g_CompanyPhone + QStringLiteral(" * F: ") + g_CompanyFax},
                {text::CompanyWebsite, g_CompanyWebsite},
                {text::CompanyEmail, g_CompanyEmail}};
    case Header::Statement:
        return {{text::Period, period},
                {text::CompanyAddress1, g_CompanyAddress1},
                {text::CompanyCityLine, cityLine},
                {text::CompanyPhoneFax, g_CompanyPhone + QStringLiteral("  *  Fax ") + g_CompanyFax},
                {text::CompanyWebsite, g_CompanyWebsite},
                {text::CompanyEmail, g_CompanyEmail}};
    }
    return {};
}

void setCompanyHeader(ReportInstance& report, Header variant, const QString& period)
{
    for (const HeaderText& h : companyHeader(variant, period))
        report.setText(h.object, h.text);
}

void preview(const std::shared_ptr<ReportInstance>& report)
{
    report->pages();  // lay it out first: a report that cannot be laid out replaces nothing
    shell::Viewer* viewer = shell::openWindow<shell::Viewer>();
    viewer->CRViewer()->setReportSource(report);
    viewer->CRViewer()->ViewReport();
}

void showFailure(const QString& reportTitle, const QString& what, const QString& detail)
{
    shell::MsgBox(QStringLiteral("The report \"%1\" could not be %2.\n\n%3").arg(reportTitle, what, detail),
                  QStringLiteral("Report Error"), shell::Buttons::Ok, shell::Icon::Critical);
}

bool runReport(const ReportJob& job)
{
    if (!job.permission.isEmpty() && !shell::CheckPermission(job.permission, shell::Refusal::ViewReport))
        return false;
    QString title = job.definition;
    QString failure, detail;
    try {
        shell::Hourglass hourglass;
        // The instance first, so that a failing statement is reported under the report's title.
        const std::shared_ptr<ReportInstance> report = ReportInstance::create(job.definition);
        title = report->definition().title;
        {
            QSqlQuery rows = db::exec(MainMod::g_Connection, job.sql, job.params);
            report->setDataSource(rows);
        }  // the result set is closed here: the instance holds its rows
        setCompanyHeader(*report, job.header, job.period);
        if (job.options)
            job.options(*report);
        if (job.output == Output::Preview) {
            failure = QStringLiteral("shown");
            preview(report);
        } else if (job.copies > 0) {
            failure = QStringLiteral("printed");
            report->pages();
            print(PrintJob {report, job.copies, false, nullptr});
        }
        return true;
    } catch (const db::DbError& e) {
        detail = QStringLiteral("The database reported: ") + e.message();
        failure = QStringLiteral("read from the database");
    } catch (const ReportError& e) {
        detail = e.message();
        if (failure.isEmpty())
            failure = QStringLiteral("produced");
    } catch (const std::exception& e) {
        detail = QString::fromUtf8(e.what());
        if (failure.isEmpty())
            failure = QStringLiteral("produced");
    }
    showFailure(title, failure, detail);
    return false;
}

}  // namespace reports
