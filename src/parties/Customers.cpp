#include "parties/Customers.h"

#include "db/Database.h"
#include "text/Numbers.h"

#include <QSqlQuery>
#include <QStringList>

namespace parties {

namespace {

// The shipping address and contact: kinds and captions as for billing, stored in the Ship
// columns and named "Shipping ..." by the width check.
const toolkit::RecordFields<Address>& shipAddressFields()
{
    static const toolkit::RecordFields<Address> fields({
        {"ShipAddress1", &Address::address1, toolkit::textBox("Address 1", "txtShipAddress1").checkedAs("Shipping Address 1")},
        {"ShipAddress2", &Address::address2, toolkit::textBox("Address 2", "txtShipAddress2").checkedAs("Shipping Address 2")},
        {"ShipCity", &Address::city, toolkit::textBox("City", "txtShipCity").checkedAs("Shipping City")},
        {"ShipState", &Address::state, toolkit::listBox("State", "cmbShipState").checkedAs("Shipping State")},
        {"ShipZip", &Address::zip, toolkit::textBox("Zip", "txtShipZip").checkedAs("Shipping Zip")},
    });
    return fields;
}

const toolkit::RecordFields<Contact>& shipContactFields()
{
    using text::formats::Phone;
    static const toolkit::RecordFields<Contact> fields({
        {"ShipContact", &Contact::name, toolkit::textBox("Contact", "txtShipContact").checkedAs("Shipping Contact")},
        {"ShipPhone1", &Contact::phone1, toolkit::formattedBox("Phone 1", "txtShipPhone1", Phone).checkedAs("Shipping Phone 1")},
        {"ShipPhone2", &Contact::phone2, toolkit::formattedBox("Phone 2", "txtShipPhone2", Phone).checkedAs("Shipping Phone 2")},
        {"ShipCell", &Contact::cell, toolkit::formattedBox("Cell", "txtShipCell", Phone).checkedAs("Shipping Cell")},
        {"ShipFax", &Contact::fax, toolkit::formattedBox("Fax", "txtShipFax", Phone).checkedAs("Shipping Fax")},
        {"ShipEmail", &Contact::email, toolkit::textBox("Email", "txtShipEmail").checkedAs("Shipping Email")},
    });
    return fields;
}

}  // namespace

const toolkit::RecordFields<Customer>& customerFields()
{
    using C = Customer;
    static const toolkit::RecordFields<Customer> fields("Customer", {
        {"Name", &C::name, toolkit::textBox("Customer", "txtName").withoutTypingLimit().trimmed()},
        {&C::address, addressFields()},
        {&C::contact, contactFields()},
        {"ShipTo", &C::shipTo, toolkit::textBox("Ship To", "txtShipTo").trimmed()},
        {&C::shipAddress, shipAddressFields()},
        {&C::shipContact, shipContactFields()},
        {"TaxID", &C::taxId, toolkit::textBox("Tax ID", "txtTaxID")},
        {"TermsID", &C::termsId, toolkit::listBox("Terms", "cmbTerms")},
        {"SalesRepID", &C::salesRepId, toolkit::listBox("Sales Rep", "cmbSalesRep")},
        {"Taxable", &C::taxable, toolkit::checkBox("Taxable", "chkTaxable")},
        {"Inactive", &C::inactive, toolkit::checkBox("Inactive", "chkInactive")},
        {"Notes", &C::notes, toolkit::notesBox("Notes", "txtNotes", 900)},
    });
    return fields;
}

std::optional<Customer> loadCustomer(const QSqlDatabase& database, qint64 id)
{
    return customerFields().load(database, id);
}

SaveResult saveCustomer(const QSqlDatabase& database, Customer& customer, const QString& enteredBy, const QDateTime& now)
{
    QList<toolkit::ColumnValue> columns = customerFields().values(customer);
    qint64 id = customer.id;
    if (id == 0)
        columns << toolkit::ColumnValue {QStringLiteral("EnteredDate"), now}
                << toolkit::ColumnValue {QStringLiteral("EnteredBy"), enteredBy.isNull() ? QStringLiteral("") : enteredBy};
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const SaveResult result = toolkit::writeRow(database, QStringLiteral("Customer"), id, columns);
    if (result == SaveResult::Missing)
        return result;
    transaction.commit();
    customer.id = id;
    return result;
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
