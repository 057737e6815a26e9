/*
 * Maps a vendor to its table through one field list, used by both load and save; saving sets the
 * entry stamp first. Address and contact come in as nested field lists.
 */
#include "parties/Vendors.h"

#include "db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace parties {

const toolkit::RecordFields<Vendor>& vendorFields()
{
    using V = Vendor;
    static const toolkit::RecordFields<Vendor> fields("Vendor", {
        {"Name", &V::name, toolkit::Trimmed},
        {&V::address, addressFields().savedWhenGiven()},
        {&V::contact, contactFields().savedWhenGiven()},
        {"Website", &V::website, toolkit::WhenGiven},
        {"Country", &V::country, toolkit::WhenGiven},
        {"Notes", &V::notes, toolkit::WhenGiven},
        {"TermsID", &V::termsId},
        {"Inactive", &V::inactive},
        {&V::entered, toolkit::enteredFields<QDateTime>()},
    });
    return fields;
}

std::optional<Vendor> loadVendor(const QSqlDatabase& database, qint64 id)
{
    return vendorFields().load(database, id);
}

SaveResult saveVendor(const QSqlDatabase& database, Vendor& vendor, const QString& enteredBy, const QDateTime& now)
{
    // The stamp goes on a copy, so the caller's vendor keeps the entered value it had.
    Vendor written = vendor;
    written.entered = {now, enteredBy};
    // The ID passed is the caller's, not the copy's, so that a new vendor's ID reaches the caller.
    return vendorFields().write(database, written, vendor.id);
}

QList<toolkit::ListEntry> vendorList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Vendor ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties
