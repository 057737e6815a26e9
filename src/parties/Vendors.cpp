#include "parties/Vendors.h"

#include "db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace parties {

const toolkit::RecordFields<Vendor>& vendorFields()
{
    using V = Vendor;
    static const toolkit::RecordFields<Vendor> fields("Vendor", {
        {"Name", &V::name, toolkit::textBox("Vendor", "txtName").trimmed()},
        {&V::address, addressFields().savedWhenGiven()},
        {&V::contact, contactFields().savedWhenGiven()},
        {"Website", &V::website, toolkit::textBox("Website", "txtWebsite").savedWhenGiven()},
        {"Country", &V::country, toolkit::textBox("Country", "txtCountry").savedWhenGiven()},
        {"Notes", &V::notes, toolkit::notesBox("Notes", "txtNotes", 1200).savedWhenGiven()},
        {"TermsID", &V::termsId, toolkit::listBox("Terms", "cmbTerms")},
        {"Inactive", &V::inactive, toolkit::checkBox("Inactive", "chkInactive")},
    });
    return fields;
}

std::optional<Vendor> loadVendor(const QSqlDatabase& database, qint64 id)
{
    return vendorFields().load(database, id);
}

SaveResult saveVendor(const QSqlDatabase& database, Vendor& vendor, const QString& enteredBy, const QDateTime& now)
{
    QList<toolkit::ColumnValue> columns = vendorFields().values(vendor);
    if (vendor.id == 0)
        columns << toolkit::ColumnValue {QStringLiteral("EnteredDate"), now}
                << toolkit::ColumnValue {QStringLiteral("EnteredBy"), enteredBy.isNull() ? QStringLiteral("") : enteredBy};
    return toolkit::writeRow(database, vendorFields().table(), vendor.id, columns);
}

QList<toolkit::ListEntry> vendorList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Vendor ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties
