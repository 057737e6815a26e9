#include "app/Users.h"

#include "session/Password.h"
#include "db/Database.h"
#include "text/Numbers.h"

#include <QSet>
#include <QSqlQuery>

namespace users {

namespace {

const QString kAdmin = QStringLiteral("Admin");

// The optional text columns, in the order of a save, with the fields they hold.
struct TextColumn {
    const char* column;
    QString User::*field;
};
const TextColumn kOptionalTexts[] = {
    {"Address1", &User::address1}, {"Address2", &User::address2}, {"City", &User::city},
    {"State", &User::state},       {"Zip", &User::zip},           {"Phone", &User::phone},
    {"Fax", &User::fax},           {"Email", &User::email},
};

}  // namespace

std::optional<User> loadUser(const QSqlDatabase& database, qint64 id)
{
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT Name, Address1, Address2, City, State, Zip, Phone, Fax, Email, Type, "
                                          "Username, Inactive, SalesRep, SalesOrderPrintQty, InvoicePrintQty, "
                                          "PackingSlipPrintQty, PickTicketPrintQty FROM \"User\" WHERE ID = ?"),
                           {id});
    if (!q.next())
        return std::nullopt;
    User u;
    u.id = id;
    u.name = db::toText(q.value(0));
    int i = 1;
    for (const TextColumn& t : kOptionalTexts)
        u.*t.field = db::toText(q.value(i++));
    u.type = db::toText(q.value(i++));
    u.username = db::toText(q.value(i++));
    u.inactive = db::toId(q.value(i++)) != 0;
    u.salesRep = db::toId(q.value(i++)) != 0;
    for (QString& qty : u.printQty)
        qty = text::valueText(q.value(i++));
    return u;
}

QList<schema::FieldValue> textValues(const User& user)
{
    QList<schema::FieldValue> values {{QStringLiteral("Name"), user.name}};
    for (const TextColumn& t : kOptionalTexts)
        values.append({QLatin1String(t.column), user.*t.field});
    values.append({QStringLiteral("Type"), user.type});
    values.append({QStringLiteral("Username"), user.username});
    return values;
}

SaveResult saveUser(const QSqlDatabase& database, User& user, const QList<qint64>& grantedIds,
                    const QString& enteredBy, const QDateTime& now)
{
    QStringList columns {QStringLiteral("Name")};
    QVariantList values {user.name};
    for (const TextColumn& t : kOptionalTexts) {
        if (!(user.*t.field).isEmpty()) {
            columns << QLatin1String(t.column);
            values << user.*t.field;
        }
    }
    columns << QStringLiteral("SalesRep") << QStringLiteral("Inactive") << QStringLiteral("Type");
    values << (user.salesRep ? 1 : 0) << (user.inactive ? 1 : 0) << user.type;
    if (!user.username.isEmpty()) {
        columns << QStringLiteral("Username");
        values << user.username;
    }
    // The login verifies the password without the blanks around it, so that is what is hashed.
    const QString typed = user.password.trimmed();
    if (!typed.isEmpty()) {
        columns << QStringLiteral("Password");
        values << password::hash(typed);
    }
    for (size_t i = 0; i < 4; ++i) {
        if (const std::optional<double> qty = text::readNumber(user.printQty[i])) {
            columns << QLatin1String(kPrintQtyColumns[i]);
            values << static_cast<qint64>(*qty);
        }
    }

    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    qint64 id = user.id;
    if (id == 0) {
        columns << QStringLiteral("EnteredDate") << QStringLiteral("EnteredBy");
        values << now << enteredBy;
        id = db::insertReturningId(database,
                                   QStringLiteral("INSERT INTO \"User\" (%1) VALUES (%2)")
                                       .arg(columns.join(QStringLiteral(", ")),
                                            QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                                   values);
    } else {
        values << id;
        const QSqlQuery update =
            db::exec(database,
                     QStringLiteral("UPDATE \"User\" SET %1 = ? WHERE ID = ?").arg(columns.join(QStringLiteral(" = ?, "))),
                     values);
        if (update.numRowsAffected() < 1)
            return SaveResult::Missing;
    }

    db::exec(database, QStringLiteral("DELETE FROM UserPermission WHERE UserID = ?"), {id});
    if (user.type != kAdmin) {
        // From the last entry to the first; a permission listed twice is granted once.
        QSet<qint64> granted;
        for (auto it = grantedIds.crbegin(); it != grantedIds.crend(); ++it) {
            if (granted.contains(*it))
                continue;
            granted.insert(*it);
            db::exec(database, QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, ?)"),
                     {id, *it});
        }
    }
    transaction.commit();
    const bool inserted = user.id == 0;
    user.id = id;
    return inserted ? SaveResult::Inserted : SaveResult::Updated;
}

bool deleteUser(const QSqlDatabase& database, qint64 id)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const qint64 orders =
        db::toId(db::scalar(database, QStringLiteral("SELECT COUNT(ID) AS IDCount FROM Orders WHERE SalesRepID = ?"), {id}));
    const qint64 customers =
        db::toId(db::scalar(database, QStringLiteral("SELECT COUNT(ID) AS IDCount FROM Customer WHERE SalesRepID = ?"), {id}));
    if (orders != 0 || customers != 0)
        return false;
    db::exec(database, QStringLiteral("DELETE FROM \"User\" WHERE ID = ?"), {id});
    transaction.commit();
    return true;
}

QList<toolkit::ListEntry> userList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM \"User\" ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QStringList userTypeList(const QSqlDatabase& database)
{
    return toolkit::readTexts(database,
                            QStringLiteral("SELECT Name FROM UserType ORDER BY %1").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> permissionList(const QSqlDatabase& database)
{
    return toolkit::readList(database,
                           QStringLiteral("SELECT ID, Name FROM Permission ORDER BY %1, ID").arg(db::nameOrder(database, QStringLiteral("Name"))));
}

QList<toolkit::ListEntry> grantedPermissions(const QSqlDatabase& database, qint64 userId)
{
    return toolkit::readList(database, QStringLiteral("SELECT up.PermissionID, p.Name FROM UserPermission up "
                                                    "JOIN Permission p ON p.ID = up.PermissionID "
                                                    "WHERE up.UserID = ? ORDER BY %1, p.ID")
                                         .arg(db::nameOrder(database, QStringLiteral("p.Name"))),
                           {userId});
}

QList<toolkit::ListEntry> otherPermissions(const QSqlDatabase& database, qint64 userId)
{
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM Permission WHERE ID NOT IN "
                                                    "(SELECT PermissionID FROM UserPermission "
                                                    "WHERE UserID = ? AND PermissionID IS NOT NULL) "
                                                    "ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))),
                           {userId});
}

}  // namespace users
