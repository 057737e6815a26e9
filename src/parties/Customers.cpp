/*
 * Reads, saves, deletes, renames and searches customers, and supplies the lists that go with them.
 * One field table drives both loading and saving. Saving, deleting and renaming each take an
 * immediate transaction before their first statement and commit as the last database step, so a
 * refusal returns without a commit. Names are compared and sorted through the db helpers, which
 * are given the connection.
 */
#include "parties/Customers.h"

#include "db/Database.h"

#include <QSqlQuery>
#include <QStringList>

namespace parties {

const toolkit::RecordFields<Customer>& customerFields()
{
    using C = Customer;
    // The shipping blocks reuse the address and contact fields under kShipColumns, so a field
    // added to those tables needs two columns in Customer. Only Name and ShipTo are marked
    // Trimmed.
    static const toolkit::RecordFields<Customer> fields("Customer", {
        {"Name", &C::name, toolkit::Trimmed},
        {&C::address, addressFields()},
        {&C::contact, contactFields()},
        {"ShipTo", &C::shipTo, toolkit::Trimmed},
        {&C::shipAddress, addressFields().prefixed(kShipColumns)},
        {&C::shipContact, contactFields().prefixed(kShipColumns)},
        {"TaxID", &C::taxId},
        {"TermsID", &C::termsId},
        {"SalesRepID", &C::salesRepId},
        {"Taxable", &C::taxable},
        {"Inactive", &C::inactive},
        {"Notes", &C::notes},
        {&C::entered, toolkit::enteredFields<QDateTime>()},
    });
    return fields;
}

std::optional<Customer> loadCustomer(const QSqlDatabase& database, qint64 id)
{
    return customerFields().load(database, id);
}

// Writes a copy that carries the entry stamp. The caller's customer receives its ID only after the
// commit, so a Missing result leaves it as it was; its own entered member is not changed in any
// case.
SaveResult saveCustomer(const QSqlDatabase& database, Customer& customer, const QString& enteredBy, const QDateTime& now)
{
    Customer written = customer;
    written.entered = {now, enteredBy};
    qint64 id = customer.id;
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const SaveResult result = customerFields().write(database, written, id);
    if (result == SaveResult::Missing)
        return result;
    transaction.commit();
    customer.id = id;
    return result;
}

// Returns false and deletes nothing while an order refers to the customer. The check runs inside
// the transaction, so that no order can slip in between it and the delete. An ID without a record
// also returns true.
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
    // The ID as last sort key gives customers of the same name a fixed order.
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
    // User is a reserved word in some SQL dialects, hence the quotes around the table name.
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM \"User\" WHERE SalesRep = 1 ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))));
}

}  // namespace parties

namespace parties {

// Builds the search over active customers; an empty text adds no condition and lists them all.
// COALESCE is needed because joining a NULL with || gives NULL, which would lose the whole city
// line when one part is absent.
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
            // Test and parameter are added together to keep placeholders and values in step: the
            // text "oak" yields thirteen tests and thirteen values "%oak%".
            tests << db::likeInsensitive(database, QLatin1String(column));
            statement.params << QStringLiteral("%") + text + QStringLiteral("%");
        }
        // The parentheses hold the OR tests together. AND binds tighter, so without them an
        // inactive customer could match through a later column.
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
        // Twelve is the number of columns customerSearchStatement selects, with the ID at 0 and
        // the joined city line at 4; a change to that SELECT must be made here too.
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

// Returns false when the new name is already in use. The check, the customer's update and those of
// the other tables share one transaction, so the name cannot be changed in one place only.
bool renameCustomer(const QSqlDatabase& database, const QString& oldName, const QString& newName)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (customerNameTaken(database, newName))
        return false;
    db::exec(database, QStringLiteral("UPDATE Customer SET Name = ? WHERE %1").arg(db::nameEquals(database, QStringLiteral("Name"))),
             {newName, oldName});
    // These tables keep the customer's name as text, so rows under the old name have to follow.
    // Table names cannot be bound as parameters and are put into the SQL from this fixed list.
    for (const char* table : {"Invoice", "Orders", "Payments", "Shipment"})
        db::exec(database,
                 QStringLiteral("UPDATE %1 SET Customer = ? WHERE %2")
                     .arg(QLatin1String(table), db::nameEquals(database, QStringLiteral("Customer"))),
                 {newName, oldName});
    transaction.commit();
    return true;
}

}  // namespace parties
