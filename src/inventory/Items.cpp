#include "inventory/Items.h"

#include "shell/db/Database.h"
#include "shell/toolkit/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>

namespace inventory {

std::optional<ItemRecord> loadItem(const QSqlDatabase& database, qint64 id)
{
    QSqlQuery row = db::exec(database, QStringLiteral("SELECT ID, Name, Description, Price, Inactive FROM Item WHERE ID = ?"), {id});
    if (!row.next())
        return std::nullopt;
    ItemRecord item;
    item.id = db::toId(row.value(0));
    item.name = db::toText(row.value(1));
    item.description = db::toText(row.value(2));
    item.priceText = shell::columnText(row, 3);
    item.price = db::toNumber(row.value(3));
    item.inactive = db::toId(row.value(4)) != 0;
    return item;
}

SaveResult saveItem(const QSqlDatabase& database, ItemRecord& item, const QString& enteredBy, const QDate& today)
{
    const QString name = item.name.trimmed();
    const QString description = item.description.isNull() ? QStringLiteral("") : item.description;
    const int inactive = item.inactive ? 1 : 0;
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (item.id == 0) {
        const qint64 id = db::insertReturningId(
            database,
            QStringLiteral("INSERT INTO Item (Name, Description, Price, Inactive, EnteredDate, EnteredBy) VALUES (?, ?, ?, ?, ?, ?)"),
            {name, description, item.price, inactive, today, enteredBy.isNull() ? QStringLiteral("") : enteredBy});
        transaction.commit();
        item.id = id;
        return SaveResult::Inserted;
    }
    const QSqlQuery update = db::exec(database,
                                      QStringLiteral("UPDATE Item SET Name = ?, Description = ?, Price = ?, Inactive = ? WHERE ID = ?"),
                                      {name, description, item.price, inactive, item.id});
    if (update.numRowsAffected() < 1)
        return SaveResult::Missing;
    transaction.commit();
    return SaveResult::Updated;
}

void deleteItem(const QSqlDatabase& database, qint64 id)
{
    db::exec(database, QStringLiteral("DELETE FROM Item WHERE ID = ?"), {id});
}

QList<shell::ListEntry> itemList(const QSqlDatabase& database)
{
    return shell::readList(database, QStringLiteral("SELECT ID, Name FROM Item ORDER BY %1, ID").arg(db::nameOrder(QStringLiteral("Name"))));
}

bool itemNameTaken(const QSqlDatabase& database, const QString& name)
{
    return db::exists(database, QStringLiteral("SELECT 1 FROM Item WHERE %1").arg(db::nameEquals(QStringLiteral("Name"))), {name});
}

bool renameItem(const QSqlDatabase& database, qint64 id, const QString& newName)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    if (!db::exists(database, QStringLiteral("SELECT 1 FROM Item WHERE ID = ?"), {id}))
        return false;
    // The item first, then the lines that copy its name, each reached through the item's key.
    static const char* const kUpdates[] = {
        "UPDATE Item SET Name = ? WHERE ID = ?",
        "UPDATE OrderItemBC SET ItemName = ? WHERE ItemID = ?",
        "UPDATE OrderItems SET ItemName = ? WHERE ItemID = ?",
        "UPDATE OrderReqItems SET ItemName = ? WHERE Item = ?",
        "UPDATE PurchaseOrderItems SET ItemName = ? WHERE ItemID = ?",
        "UPDATE ShipmentItems SET ItemName = ? WHERE ItemID = ?",
    };
    for (const char* sql : kUpdates)
        db::exec(database, QLatin1String(sql), {newName, id});
    transaction.commit();
    return true;
}

QString itemPicturePath(const QString& dataPath, const QString& image)
{
    if (dataPath.isEmpty() || image.isEmpty() || image == QStringLiteral(".") || image == QStringLiteral("..") || image.contains(QLatin1Char('/'))
        || image.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(image))
        return {};
    QString folder = dataPath;
    while (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        folder.chop(1);
    if (folder.isEmpty())
        folder = QStringLiteral("/");  // the root folder itself
    const QString itemsFolder = QDir(folder).filePath(QStringLiteral("items"));
    const QString realFolder = QFileInfo(itemsFolder).canonicalFilePath();
    const QString realFile = QFileInfo(QDir(itemsFolder).filePath(image)).canonicalFilePath();
    if (realFolder.isEmpty() || realFile.isEmpty())
        return {};
    if (QFileInfo(realFile).dir().canonicalPath() != realFolder || !QFileInfo(realFile).isFile())
        return {};
    return realFile;
}

}  // namespace inventory
