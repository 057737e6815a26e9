#pragma once
// The company header of a report: the text objects each header variant fills from the
// company settings in memory.
#include "reportengine/ReportInstance.h"

#include <QList>
#include <QString>

namespace reportengine {

// The company header variants and the text objects each one fills, in this order:
//   Listing:   CompanyName, CompanyAddress1, CompanyCityLine, CompanyPhoneWeb
//   Short:     CompanyName, CompanyAddress1, CompanyCityLine
//   Document:  CompanyAddress1, CompanyCityLine, CompanyPhoneFax, CompanyWebsite, CompanyEmail
//   Statement: Period, CompanyAddress1, CompanyCityLine, CompanyPhoneFax, CompanyWebsite, CompanyEmail
enum class Header { None, Listing, Short, Document, Statement };

namespace headerObject {
inline const QString CompanyName = QStringLiteral("CompanyName");
inline const QString CompanyAddress1 = QStringLiteral("CompanyAddress1");
inline const QString CompanyCityLine = QStringLiteral("CompanyCityLine");
inline const QString CompanyPhoneWeb = QStringLiteral("CompanyPhoneWeb");
inline const QString CompanyPhoneFax = QStringLiteral("CompanyPhoneFax");
inline const QString CompanyWebsite = QStringLiteral("CompanyWebsite");
inline const QString CompanyEmail = QStringLiteral("CompanyEmail");
inline const QString Period = QStringLiteral("Period");
}  // namespace headerObject

struct HeaderText {
    QString object;
    QString text;
};

// The texts of a header variant from the company settings in memory, in setting order.
QList<HeaderText> companyHeader(Header variant, const QString& period = QString());
// Sets them on an instance.
void setCompanyHeader(ReportInstance& report, Header variant, const QString& period = QString());

}  // namespace reportengine
