#include "reportengine/CompanyHeader.h"

#include "session/MainMod.h"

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

}  // namespace reports
