#pragma once
// The frame every report operation runs: permission gate, hourglass, one bound statement, a
// fresh instance of the operation's definition bound to it, the company header, the
// operation's options, then preview in the viewer window or printing. A failure of the
// database, the engine or the printer is shown once in a message box; the pointer is
// restored and nothing of the failed run is shown or printed.
#include "reports/ReportInstance.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

namespace reports {

// The company header variants and the text objects each one fills, in this order:
//   Listing:   CompanyName, CompanyAddress1, CompanyCityLine, CompanyPhoneWeb
//   Short:     CompanyName, CompanyAddress1, CompanyCityLine
//   Document:  CompanyAddress1, CompanyCityLine, CompanyPhoneFax, CompanyWebsite, CompanyEmail
//   Statement: Period, CompanyAddress1, CompanyCityLine, CompanyPhoneFax, CompanyWebsite, CompanyEmail
enum class Header { None, Listing, Short, Document, Statement };

namespace text {
inline const QString CompanyName = QStringLiteral("CompanyName");
inline const QString CompanyAddress1 = QStringLiteral("CompanyAddress1");
inline const QString CompanyCityLine = QStringLiteral("CompanyCityLine");
inline const QString CompanyPhoneWeb = QStringLiteral("CompanyPhoneWeb");
inline const QString CompanyPhoneFax = QStringLiteral("CompanyPhoneFax");
inline const QString CompanyWebsite = QStringLiteral("CompanyWebsite");
inline const QString CompanyEmail = QStringLiteral("CompanyEmail");
inline const QString Period = QStringLiteral("Period");
}  // namespace text

struct HeaderText {
    QString object;
    QString text;
};

// The texts of a header variant from the company settings in memory, in setting order.
QList<HeaderText> companyHeader(Header variant, const QString& period = QString());
// Sets them on an instance.
void setCompanyHeader(ReportInstance& report, Header variant, const QString& period = QString());

enum class Output { Preview, Print };

struct ReportJob {
    QString permission;  // asked first when not empty; refusal "You do not have permission to view this report."
    QString definition;  // the crpt... name
    QString sql;         // the one reading statement; every value a '?' parameter
    QVariantList params;
    Header header = Header::Listing;
    QString period;      // the Statement header's period text
    std::function<void(ReportInstance&)> options;  // texts, suppressions, formula texts
    Output output = Output::Preview;
    int copies = 1;      // Print: nothing is printed when 0 or less
};

// Runs the frame. Answers true when the report was shown or printed (or, with no copies
// asked for, produced nothing as asked); false after a refusal or a failure.
bool runReport(const ReportJob& job);

// Shows an instance in the viewer window, replacing what it showed. Throws ReportError when
// the report cannot be laid out (the viewer then keeps what it showed).
void preview(const std::shared_ptr<ReportInstance>& report);

// Reports a failure of a report run once, in a message box.
void showFailure(const QString& reportTitle, const QString& what, const QString& detail);

}  // namespace reports
