/*
 * Pairs the text objects of a header variant with texts built from the MainMod company settings,
 * and writes those pairs onto a report instance. The settings are read anew on each call; nothing
 * is kept here between calls.
 */
#include "reportengine/CompanyHeader.h"

#include "session/MainMod.h"

namespace reportengine {

QList<HeaderText> companyHeader(Header variant, const QString& period)
{
    using namespace MainMod;
    // City "Austin", state "TX" and zip "78701" give "Austin, TX  78701"; the comma and the blanks
    // stay even where a setting is empty.
    const QString cityLine = g_CompanyCity + QStringLiteral(", ") + g_CompanyState + QStringLiteral("  ") + g_CompanyZip;
    switch (variant) {
    case Header::None: return {};
    case Header::Listing:
        return {{headerObject::CompanyName, g_CompanyName},
                {headerObject::CompanyAddress1, g_CompanyAddress1},
                {headerObject::CompanyCityLine, cityLine},
                {headerObject::CompanyPhoneWeb, g_CompanyPhone + QStringLiteral("  *  ") + g_CompanyWebsite}};
    case Header::Short:
        return {{headerObject::CompanyName, g_CompanyName}, {headerObject::CompanyAddress1, g_CompanyAddress1}, {headerObject::CompanyCityLine, cityLine}};
    case Header::Document:
        return {{headerObject::CompanyAddress1, g_CompanyAddress1},
                {headerObject::CompanyCityLine, cityLine},
                {headerObject::CompanyPhoneFax, QStringLiteral("P: ") + g_CompanyPhone + QStringLiteral(" * F: ") + g_CompanyFax},
                {headerObject::CompanyWebsite, g_CompanyWebsite},
                {headerObject::CompanyEmail, g_CompanyEmail}};
    case Header::Statement:
        // The one variant that prints period; the others ignore it.
        return {{headerObject::Period, period},
                {headerObject::CompanyAddress1, g_CompanyAddress1},
                {headerObject::CompanyCityLine, cityLine},
                {headerObject::CompanyPhoneFax, g_CompanyPhone + QStringLiteral("  *  Fax ") + g_CompanyFax},
                {headerObject::CompanyWebsite, g_CompanyWebsite},
                {headerObject::CompanyEmail, g_CompanyEmail}};
    }
    // Reached only by a value outside the enum, which gets no texts, like None.
    return {};
}

void setCompanyHeader(ReportInstance& report, Header variant, const QString& period)
{
    for (const HeaderText& h : companyHeader(variant, period))
        report.setText(h.object, h.text);
}

}  // namespace reportengine
