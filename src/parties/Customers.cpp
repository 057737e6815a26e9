#include "parties/Customers.h"

#include "db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace parties {

namespace {


// The text columns that a save writes, in the order of the save, with the fields they hold.
// TermsID, SalesRepID, Taxable and Inactive follow TaxID; Notes ends the thirty.
struct TextColumn {
    const char* column;
    QString Customer::*field;
};
const TextColumn kTextColumns[] = {
    {"Name", &Customer::name},
    {"Address1", &Customer::address1},
    {"Address2", &Customer::address2},
    {"City", &Customer::city},
    {"State", &Customer::state},
    {"Zip", &Customer::zip},
    {"Contact", &Customer::contact},
    {"Phone1", &Customer::phone1},
    {"Phone2", &Customer::phone2},
    {"Cell", &Customer::cell},
    {"Fax", &Customer::fax},
    {"Email", &Customer::email},
    {"ShipTo", &Customer::shipTo},
    {"ShipAddress1", &Customer::shipAddress1},
    {"ShipAddress2", &Customer::shipAddress2},
    {"ShipCity", &Customer::shipCity},
    {"ShipZip", &Customer::shipZip},
    {"ShipState", &Customer::shipState},
    {"ShipContact", &Customer::shipContact},
    {"ShipPhone1", &Customer::shipPhone1},
    {"ShipPhone2", &Customer::shipPhone2},
    {"ShipCell", &Customer::shipCell},
    {"ShipFax", &Customer::shipFax},
    {"ShipEmail", &Customer::shipEmail},
    {"TaxID", &Customer::taxId},
};
const TextColumn kNotes = {"Notes", &Customer::notes};

// The thirty columns a save writes, in order.
QStringList savedColumns()
{
    QStringList columns;
    for (const TextColumn& c : kTextColumns)
        columns << QLatin1String(c.column);
    columns << QStringLiteral("TermsID") << QStringLiteral("SalesRepID") << QStringLiteral("Taxable")
            << QStringLiteral("Inactive") << QLatin1String(kNotes.column);
    return columns;
}

// A text as stored: never NULL, an empty text stays empty text.
QString stored(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The thirty values of a save, in the order of savedColumns.
QVariantList savedValues(const Customer& c)
{
    QVariantList values;
    for (const TextColumn& t : kTextColumns)
        values << stored(c.*t.field);
    values << (c.termsId > 0 ? QVariant(c.termsId) : db::nullInt())
           << (c.salesRepId > 0 ? QVariant(c.salesRepId) : db::nullInt()) << (c.taxable ? 1 : 0)
           << (c.inactive ? 1 : 0) << stored(c.notes);
    return values;
}

}  // namespace

std::optional<Customer> loadCustomer(const QSqlDatabase& database, qint64 id)
{
    const QStringList columns = savedColumns();
    QSqlQuery row = db::exec(database, QStringLiteral("SELECT %1 FROM Customer WHERE ID = ?").arg(columns.join(QStringLiteral(", "))),
                             {id});
    if (!row.next())
        return std::nullopt;
    Customer c;
    c.id = id;
    int i = 0;
    for (const TextColumn& t : kTextColumns)
        c.*t.field = db::toText(row.value(i++));
    c.termsId = db::toId(row.value(i++));
    c.salesRepId = qMax<qint64>(0, db::toId(row.value(i++)));
    c.taxable = db::toId(row.value(i++)) != 0;
    c.inactive = db::toId(row.value(i++)) != 0;
    c.notes = db::toText(row.value(i++));
    return c;
}

QList<schema::FieldValue> textValues(const Customer& customer)
{
    QList<schema::FieldValue> values;
    for (const TextColumn& t : kTextColumns) {
        const QString& text = customer.*t.field;
        const bool trimmed = t.field == &Customer::name || t.field == &Customer::shipTo;
        values.append({QLatin1String(t.column), trimmed ? text.trimmed() : text});
    }
    values.append({QLatin1String(kNotes.column), customer.notes});
    return values;
}

SaveResult saveCustomer(const QSqlDatabase& database, Customer& customer, const QString& enteredBy, const QDateTime& now)
{
    Customer c = customer;
    c.name = c.name.trimmed();
    c.shipTo = c.shipTo.trimmed();
    const QStringList columns = savedColumns();
    QVariantList values = savedValues(c);

    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (c.id == 0) {
        const QString sql = QStringLiteral("INSERT INTO Customer (EnteredDate, EnteredBy, %1) VALUES (?, ?%2)")
                                .arg(columns.join(QStringLiteral(", ")), QStringLiteral(", ?").repeated(columns.size()));
        values.prepend(stored(enteredBy));
        values.prepend(now);
        const qint64 id = db::insertReturningId(database, sql, values);
        transaction.commit();
        customer.id = id;
        return SaveResult::Inserted;
    }
    const QString sql = QStringLiteral("UPDATE Customer SET %1 = ? WHERE ID = ?").arg(columns.join(QStringLiteral(" = ?, ")));
    values << c.id;
    const QSqlQuery update = db::exec(database, sql, values);
    if (update.numRowsAffected() < 1)
        return SaveResult::Missing;
    transaction.commit();
    return SaveResult::Updated;
}

bool deleteCustomer(const QSqlDatabase& database, qint64 id)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (db::exists(database, QStringLiteral("SELECT 1 FROM Orders WHERE CustomerID = ?"), {id}))
        return false;
    db::exec(database, QStringLiteral("DELETE FROM Customer WHERE ID = ?"), {id});
    transaction.commit();
    return true;
}

QList<toolkit::ListEntry> customerList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Customer ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QStringList stateList(const QSqlDatabase& database)
{
    return toolkit::readTexts(database, QStringLiteral("SELECT State FROM State ORDER BY %1").arg(db::nameOrder(database, QStringLiteral("State"))));
}

QList<toolkit::ListEntry> termsList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Term ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> salesRepList(const QSqlDatabase& database)
{
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM \"User\" WHERE SalesRep = 1 ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties

namespace parties {

Statement customerSearchStatement(const QSqlDatabase& database, const QString& text)
{
    static const char* const kSearched[] = {"Name", "Address1", "Address2", "City",  "State",   "Zip",  "Phone1",
                                            "Phone2", "Cell",   "Fax",      "Email", "Contact", "Notes"};
    Statement statement;
    // "City, State Zip" keeps its comma and blank when the parts around them are empty.
    statement.sql = QStringLiteral("SELECT ID, Name, Address1, Address2, "
                                   "COALESCE(City, '') || ', ' || COALESCE(State, '') || ' ' || COALESCE(Zip, ''), "
                                   "Phone1, Phone2, Cell, Fax, Contact, Email, Notes FROM Customer WHERE Inactive <> 1");
    if (!text.isEmpty()) {
        QStringList tests;
        for (const char* column : kSearched) {
            tests << db::likeInsensitive(database, QLatin1String(column));
            statement.params << QStringLiteral("%") + text + QStringLiteral("%");
        }
        statement.sql += QStringLiteral(" AND (%1)").arg(tests.join(QStringLiteral(" OR ")));
    }
    statement.sql += QStringLiteral(" ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name")));
    return statement;
}

QList<QStringList> searchCustomers(const QSqlDatabase& database, const QString& text)
{
    const Statement statement = customerSearchStatement(database, text);
    QList<QStringList> rows;
    QSqlQuery q = db::exec(database, statement.sql, statement.params);
    while (q.next()) {
        QStringList row;
        row.reserve(12);
        for (int i = 0; i < 12; ++i)
            row << db::toText(q.value(i));
        rows.append(std::move(row));
    }
    return rows;
}

bool customerNameTaken(const QSqlDatabase& database, const QString& name)
{
    return db::exists(database, QStringLiteral("SELECT ID FROM Customer WHERE %1").arg(db::nameEquals(database, QStringLiteral("Name"))),
                      {name});
}

bool renameCustomer(const QSqlDatabase& database, const QString& oldName, const QString& newName)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (customerNameTaken(database, newName))
        return false;
    db::exec(database, QStringLiteral("UPDATE Customer SET Name = ? WHERE %1").arg(db::nameEquals(database, QStringLiteral("Name"))),
             {newName, oldName});
    for (const char* table : {"Invoice", "Orders", "Payments", "Shipment"})
        db::exec(database,
                 QStringLiteral("UPDATE %1 SET Customer = ? WHERE %2")
                     .arg(QLatin1String(table), db::nameEquals(database, QStringLiteral("Customer"))),
                 {newName, oldName});
    transaction.commit();
    return true;
}

}  // namespace parties
