/*
 * One field table drives both the reading and the writing of a user row, so loading and saving
 * cannot drift apart in their columns. Saving and deleting each open an immediate transaction
 * before their first statement and commit as the last database step; their early returns leave
 * without a commit. The lists only read: their sort expression comes from the connection's name
 * ordering, while IDs are bound as parameters.
 */
#include "app/Users.h"

#include "session/Password.h"
#include "db/Database.h"

#include <QSet>
#include <QSqlQuery>

namespace app {

namespace {

// Compared exactly, case included: a user of type "admin" would still get permission rows.
const QString kAdmin = QStringLiteral("Admin");

}  // namespace

const toolkit::RecordFields<User>& userFields()
{
    using U = User;
    // Built on the first call and shared by later ones. Password is absent here, so a load cannot
    // fetch the hash and a save has to add that column itself.
    static const toolkit::RecordFields<User> fields("User", {
        {"Name", &U::name},
        {&U::address, parties::addressFields().savedWhenGiven()},
        {"Phone", &U::phone, toolkit::WhenGiven}, {"Fax", &U::fax, toolkit::WhenGiven}, {"Email", &U::email, toolkit::WhenGiven},
        {"Type", &U::type},
        {"Username", &U::username, toolkit::WhenGiven},
        {"Inactive", &U::inactive}, {"SalesRep", &U::salesRep},
        {&U::printQuantities, printQuantityFields().savedWhenGiven()},
        {&U::entered, toolkit::enteredFields<QDateTime>()},
    });
    return fields;
}

std::optional<User> loadUser(const QSqlDatabase& database, qint64 id)
{
    return userFields().load(database, id);
}

SaveResult saveUser(const QSqlDatabase& database, User& user, const QList<qint64>& grantedIds,
                    const QString& enteredBy, const QDateTime& now)
{
    // The stamp goes into a copy, so the caller's user keeps its own entered value even after a
    // successful save.
    User written = user;
    written.entered = {now, enteredBy};
    QList<toolkit::ColumnValue> columns = userFields().values(written, user.id == 0);
    // The login verifies the password without the blanks around it, so that is what is hashed.
    const QString typed = user.password.trimmed();
    // A blank password adds no column, which leaves a stored hash untouched. The hash is made
    // before the transaction takes its lock.
    if (!typed.isEmpty())
        columns.append({QStringLiteral("Password"), session::hash(typed)});

    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // The new ID stays in a local until the commit. If a grant fails and throws, user.id is still
    // 0, and a second attempt inserts again instead of updating a row that was never committed.
    qint64 id = user.id;
    const SaveResult result = toolkit::writeRow(database, userFields().table(), id, columns);
    // Leaves before the grants are touched, so none are written for a user that does not exist.
    if (result == SaveResult::Missing)
        return result;

    db::exec(database, QStringLiteral("DELETE FROM UserPermission WHERE UserID = ?"), {id});
    if (user.type != kAdmin) {
        // From the last entry to the first; a permission listed twice is granted once.
        QSet<qint64> granted;
        // For grantedIds 3, 5, 3, 7 the rows are inserted as 7, 3, 5, and the first 3 is skipped.
        for (auto it = grantedIds.crbegin(); it != grantedIds.crend(); ++it) {
            if (granted.contains(*it))
                continue;
            granted.insert(*it);
            db::exec(database, QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) VALUES (?, ?)"),
                     {id, *it});
        }
    }
    transaction.commit();
    user.id = id;
    return result;
}

bool deleteUser(const QSqlDatabase& database, qint64 id)
{
    // The lock comes before the counts: an order or customer that named this user between count
    // and delete would keep a sales rep that is gone.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const qint64 orders =
        db::toId(db::scalar(database, QStringLiteral("SELECT COUNT(ID) AS IDCount FROM Orders WHERE SalesRepID = ?"), {id}));
    const qint64 customers =
        db::toId(db::scalar(database, QStringLiteral("SELECT COUNT(ID) AS IDCount FROM Customer WHERE SalesRepID = ?"), {id}));
    if (orders != 0 || customers != 0)
        return false;
    // The quotes are needed because USER is a reserved word in PostgreSQL. The number of deleted
    // rows is not checked, so an unknown ID that nothing refers to also answers true.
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
    // The inner join drops a grant whose permission no longer exists.
    return toolkit::readList(database, QStringLiteral("SELECT up.PermissionID, p.Name FROM UserPermission up "
                                                    "JOIN Permission p ON p.ID = up.PermissionID "
                                                    "WHERE up.UserID = ? ORDER BY %1, p.ID")
                                         .arg(db::nameOrder(database, QStringLiteral("p.Name"))),
                           {userId});
}

QList<toolkit::ListEntry> otherPermissions(const QSqlDatabase& database, qint64 userId)
{
    // The NULL test matters: a single NULL in the subquery would make NOT IN true for no row and
    // empty the list. A user without grants, such as an unsaved one with ID 0, gets every
    // permission.
    return toolkit::readList(database, QStringLiteral("SELECT ID, Name FROM Permission WHERE ID NOT IN "
                                                    "(SELECT PermissionID FROM UserPermission "
                                                    "WHERE UserID = ? AND PermissionID IS NOT NULL) "
                                                    "ORDER BY %1, ID")
                                         .arg(db::nameOrder(database, QStringLiteral("Name"))),
                           {userId});
}

}  // namespace app
