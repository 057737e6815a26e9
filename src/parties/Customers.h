#pragma once
// Customers: loading one, saving it (insert or update), deleting it while no order uses it,
// and the lists the customer window picks from. Plain functions over a connection; every
// one throws db::DbError when the database fails.
#include "parties/Address.h"
#include "toolkit/RecordFields.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace parties {

// One customer as the customer window shows and saves it.
struct Customer {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    Address address;
    Contact contact;
    QString shipTo;
    Address shipAddress;
    Contact shipContact;
    QString taxId;
    qint64 termsId = 0;     // 0: none (NULL); a stored number below 1 also reads as none
    qint64 salesRepId = 0;  // 0: none (NULL); likewise
    bool taxable = false;
    bool inactive = false;
    QString notes;
    toolkit::Entered<QDateTime> entered;  // written with a new customer only
};

// The prefix of the columns the shipping address and contact are stored in (ShipAddress1 ...
// ShipEmail).
inline const QString kShipColumns = QStringLiteral("Ship");

// The customer's thirty fields from Name to Notes, in the order of the statements: Name and
// ShipTo (stored without the blanks around them), the billing address and contact (Address1
// ... Email), the shipping address and contact in the Ship columns, TaxID, TermsID and
// SalesRepID (IDs, none stored as NULL), the flags Taxable and Inactive, and Notes; then the
// stamp of a new customer (EnteredDate, EnteredBy). Every text is written as it is (empty, not
// NULL).
const toolkit::RecordFields<Customer>& customerFields();

// The customer with that ID, or nothing when there is no such row. NULL texts read as empty.
std::optional<Customer> loadCustomer(const QSqlDatabase& database, qint64 id);

using toolkit::SaveResult;

// Writes the thirty columns, in one transaction: a new row when customer.id is 0 (stamped with
// now and enteredBy; customer.id is set to the new ID), otherwise the row with that ID, whose
// ID, stamps and RetainItemPrice stay. No terms or no sales rep store NULL. The caller checks
// the widths first.
SaveResult saveCustomer(const QSqlDatabase& database, Customer& customer, const QString& enteredBy,
                        const QDateTime& now = QDateTime::currentDateTime());

// Deletes the customer unless an order (of any status) uses it, in one transaction. Answers
// false, deleting nothing, when one does.
bool deleteCustomer(const QSqlDatabase& database, qint64 id);

// ---- The lists of the customer window ----
// Every customer, inactive ones included, by name.
QList<toolkit::ListEntry> customerList(const QSqlDatabase& database);
// Every state, in order.
QStringList stateList(const QSqlDatabase& database);
// Every payment term, by name.
QList<toolkit::ListEntry> termsList(const QSqlDatabase& database);
// Every user marked as sales rep, inactive ones included, by name.
QList<toolkit::ListEntry> salesRepList(const QSqlDatabase& database);

}  // namespace parties

namespace parties {

// ---- Search ----
// The customers whose Inactive is 0 (a NULL flag leaves a customer out), by name, each as the
// twelve texts of the lookup grid: ID, Name, Address1, Address2, "City, State Zip" (the comma
// and the blank stand even when the parts are empty), Phone1, Phone2, Cell, Fax, Contact, Email,
// Notes. A non-empty text must also occur, without regard to case, in one of Name, Address1,
// Address2, City, State, Zip, Phone1, Phone2, Cell, Fax, Email, Contact or Notes; its "%" and
// "_" keep their LIKE meaning, every other character stands for itself.
QList<QStringList> searchCustomers(const QSqlDatabase& database, const QString& text);
// The statement of that search and its values, whose rows are the twelve columns above.
struct Statement {
    QString sql;
    QVariantList params;
};
Statement customerSearchStatement(const QSqlDatabase& database, const QString& text);

// ---- Rename ----
// Does a customer have this name (the database's comparison)?
bool customerNameTaken(const QSqlDatabase& database, const QString& name);
// Gives every customer named oldName the name newName, and carries it into the customer-name
// copies of orders, invoices, payments and shipments (rows matching oldName by the database's
// comparison), in one transaction. Answers false, changing nothing, when a customer already
// has newName. The price history and the orders' bill-to names keep the old name.
bool renameCustomer(const QSqlDatabase& database, const QString& oldName, const QString& newName);

}  // namespace parties
