#include "parties/Vendors.h"

#include "db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace parties {

namespace {

struct TextColumn {
    const char* column;
    QString Vendor::*field;
};
// The optional texts, in the order a save writes them.
const TextColumn kOptionalTexts[] = {
    {"Address1", &Vendor::address1}, {"Address2", &Vendor::address2}, {"City", &Vendor::city},
    {"State", &Vendor::state},       {"Zip", &Vendor::zip},           {"Contact", &Vendor::contact},
    {"Phone1", &Vendor::phone1},     {"Phone2", &Vendor::phone2},     {"Cell", &Vendor::cell},
    {"Fax", &Vendor::fax},           {"Email", &Vendor::email},       {"Website", &Vendor::website},
    {"Country", &Vendor::country},   {"Notes", &Vendor::notes},
};

}  // namespace

std::optional<Vendor> loadVendor(const QSqlDatabase& database, qint64 id)
{
    QStringList columns = {QStringLiteral("Name")};
    for (const TextColumn& t : kOptionalTexts)
        columns << QLatin1String(t.column);
    columns << QStringLiteral("TermsID") << QStringLiteral("Inactive");
    QSqlQuery row = db::exec(database,
                             QStringLiteral("SELECT %1 FROM Vendor WHERE ID = ?").arg(columns.join(QStringLiteral(", "))), {id});
    if (!row.next())
        return std::nullopt;
    Vendor v;
    v.id = id;
    int i = 0;
    v.name = db::toText(row.value(i++));
    for (const TextColumn& t : kOptionalTexts)
        v.*t.field = db::toText(row.value(i++));
    v.termsId = qMax<qint64>(0, db::toId(row.value(i++)));
    v.inactive = db::toId(row.value(i++)) != 0;
    return v;
}

QList<schema::FieldValue> textValues(const Vendor& vendor)
{
    QList<schema::FieldValue> values = {{QStringLiteral("Name"), vendor.name.trimmed()}};
    for (const TextColumn& t : kOptionalTexts)
        values.append({QLatin1String(t.column), vendor.*t.field});
    return values;
}

SaveResult saveVendor(const QSqlDatabase& database, Vendor& vendor, const QString& enteredBy, const QDateTime& now)
{
    QList<ColumnValue> columns = {{QStringLiteral("Name"), vendor.name.trimmed()}};
    for (const TextColumn& t : kOptionalTexts)
        addWhenNotEmpty(columns, QLatin1String(t.column), vendor.*t.field);
    columns.append({QStringLiteral("TermsID"), vendor.termsId > 0 ? QVariant(vendor.termsId) : db::nullInt()});
    columns.append({QStringLiteral("Inactive"), vendor.inactive ? 1 : 0});
    if (vendor.id == 0) {
        columns.append({QStringLiteral("EnteredDate"), now});
        columns.append({QStringLiteral("EnteredBy"), enteredBy.isNull() ? QStringLiteral("") : enteredBy});
    }
    return writeRow(database, QStringLiteral("Vendor"), vendor.id, columns);
}

QList<toolkit::ListEntry> vendorList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Vendor ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties
