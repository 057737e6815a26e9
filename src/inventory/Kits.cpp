/*
 * Keeps kits in two tables, Kit for the kit itself and KitItems for its members, which are tied
 * together by the kit's name and not by KitID. The statements that look up a kit therefore compare
 * names with db::nameEquals, so differences the database ignores still lead to the same kit.
 * Saving and deleting touch both tables within one transaction.
 */
#include "inventory/Kits.h"

#include "inventory/ItemLookup.h"
#include "db/Database.h"

#include <QSqlQuery>

namespace inventory {

const toolkit::RecordFields<Kit>& kitFields()
{
    static const toolkit::RecordFields<Kit> fields = toolkit::RecordFields<Kit>("Kit", {
        {"KitName", &Kit::name},
        {&Kit::entered, toolkit::enteredFields<QDateTime>()},
    }).keyedBy("KitID");
    return fields;
}

QString kitEntryText(const QString& name, const QString& description)
{
    // The separator is there even when a part is empty: "Lamp" without a description gives "Lamp
    // -- ".
    return name + QStringLiteral(" -- ") + description;
}

QList<toolkit::ListEntry> activeItemEntries(const QSqlDatabase& database)
{
    QList<toolkit::ListEntry> entries;
    for (const OfferedItem& item : offeredItems(database))
        entries.append(item.entry);
    return entries;
}

QStringList kitNames(const QSqlDatabase& database)
{
    return toolkit::readTexts(database,
                            QStringLiteral("SELECT KitName FROM Kit ORDER BY %1, KitID").arg(db::nameOrder(database, QStringLiteral("KitName"))));
}

QList<toolkit::ListEntry> kitMembers(const QSqlDatabase& database, const QString& kitName)
{
    // The LEFT JOIN keeps members whose item was deleted, and the EXISTS drops member rows whose
    // name has no Kit row. The name is bound twice, once for each table.
    QList<toolkit::ListEntry> entries;
    // A member whose item is gone sorts as an empty name, first, on both engines.
    QSqlQuery q = db::exec(database,
                           QStringLiteral("SELECT KitItems.ItemID, Item.Name, Item.Description FROM KitItems "
                                          "LEFT JOIN Item ON Item.ID = KitItems.ItemID "
                                          "WHERE %1 AND EXISTS (SELECT 1 FROM Kit WHERE %2) "
                                          "ORDER BY %3, KitItems.ItemID")
                               .arg(db::nameEquals(database, QStringLiteral("KitItems.KitName")), db::nameEquals(database, QStringLiteral("Kit.KitName")),
                                    db::nameOrder(database, QStringLiteral("COALESCE(Item.Name, '')"))),
                           {kitName, kitName});
    // For a deleted item both texts are NULL and the entry reads " -- ". The ID comes from
    // KitItems, so it is there even then.
    while (q.next())
        entries.append({kitEntryText(db::toText(q.value(1)), db::toText(q.value(2))), db::toId(q.value(0))});
    return entries;
}

void saveKit(const QSqlDatabase& database, const QString& kitName, const QList<qint64>& memberIds, const QString& enteredBy,
             const QDateTime& now)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // The name typed finds the kit the database's way; its members go under the name as stored.
    const QVariant stored = db::scalar(
        database, QStringLiteral("SELECT KitName FROM Kit WHERE %1 ORDER BY KitID").arg(db::nameEquals(database, QStringLiteral("KitName"))),
        {kitName});
    // With "Lamp Set" stored and "lamp set" typed, the members go in under "Lamp Set"; a name that
    // finds no kit is used as typed.
    const QString name = stored.isValid() ? db::toText(stored) : kitName;
    // Only a new kit gets a row and a stamp, so saving an existing one keeps its creator and time.
    if (!stored.isValid()) {
        Kit kit {0, kitName, {now, enteredBy}};
        kitFields().write(database, kit, kit.id);
    }
    // Matches by the database's comparison, so members under another spelling of the name go too.
    // With no memberIds the kit stays, empty.
    db::exec(database, QStringLiteral("DELETE FROM KitItems WHERE %1").arg(db::nameEquals(database, QStringLiteral("KitName"))), {kitName});
    for (const qint64 id : memberIds)
        db::exec(database, QStringLiteral("INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"), {name, id});
    transaction.commit();
}

void deleteKit(const QSqlDatabase& database, const QString& kitName)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // A name that matches nothing deletes nothing and raises no error.
    db::exec(database, QStringLiteral("DELETE FROM Kit WHERE %1").arg(db::nameEquals(database, QStringLiteral("KitName"))), {kitName});
    db::exec(database, QStringLiteral("DELETE FROM KitItems WHERE %1").arg(db::nameEquals(database, QStringLiteral("KitName"))), {kitName});
    transaction.commit();
}

}  // namespace inventory
