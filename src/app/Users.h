#pragma once
// Users and the permissions granted to them: loading one user, saving it with its grants,
// deleting it while no order or customer names it as sales rep, and the lists the user window
// picks from. Plain functions over a connection; every one throws db::DbError when the
// database fails.
#include "app/Company.h"
#include "parties/Address.h"
#include "toolkit/RecordFields.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// One user as the user window shows and saves it.
struct User {
    qint64 id = 0;  // 0: not stored yet
    QString name;
    parties::Address address;
    QString phone;
    QString fax;
    QString email;
    QString type;
    QString username;
    QString password;  // the typed password; never read from the table
    bool inactive = false;
    bool salesRep = false;
    // How many copies of each document the user prints; nothing: the stored one is kept (NULL
    // on a new user), and the user prints the company's.
    PrintQuantities printQuantities;
    toolkit::Entered<QDateTime> entered;  // written with a new user only
};

// The user's fields: Name, the address, Phone, Fax, Email, Type, Username, the flags Inactive
// and SalesRep, the four print quantities, and the stamp of a new user. A save writes Name and
// Type always, every other text and each print quantity only when given (an empty one leaves
// its column as stored, NULL on a new row). The password is the save's own: its column keeps
// the hash.
const toolkit::RecordFields<User>& userFields();

// The user with that ID, or nothing when there is no such row. NULL texts read as empty; the
// password is never read.
std::optional<User> loadUser(const QSqlDatabase& database, qint64 id);

using toolkit::SaveResult;

// Saves the user and rewrites its grants, all in one transaction: a new row when user.id is 0
// (stamped with now and enteredBy; user.id is set to the new ID), otherwise the row with that
// ID. The fields as described (userFields; the caller checks the widths and the print
// quantities' range first); the password only when it holds more than blanks, as the hash of
// the text without the blanks around it. Then the user's permission rows are replaced by
// grantedIds, or removed for the type "Admin".
SaveResult saveUser(const QSqlDatabase& database, User& user, const QList<qint64>& grantedIds,
                    const QString& enteredBy, const QDateTime& now = QDateTime::currentDateTime());

// Deletes the user unless an order or a customer names it as sales rep, in one transaction.
// Answers false, deleting nothing, when one does. Its permission rows stay.
bool deleteUser(const QSqlDatabase& database, qint64 id);

// ---- The lists of the user window ----
QList<toolkit::ListEntry> userList(const QSqlDatabase& database);       // every user, by name
QStringList userTypeList(const QSqlDatabase& database);               // every user type, by name
QList<toolkit::ListEntry> permissionList(const QSqlDatabase& database);  // every permission, by name
// The permissions the user holds, and those it does not hold, by name.
QList<toolkit::ListEntry> grantedPermissions(const QSqlDatabase& database, qint64 userId);
QList<toolkit::ListEntry> otherPermissions(const QSqlDatabase& database, qint64 userId);

}  // namespace app
