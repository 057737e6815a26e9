/*
 * Repairs values that are derived from other tables, uses up document numbers and writes database
 * backups. Each repair does its work in one transaction, so its statements take effect together.
 * The two stock counters share rebuildCounter and differ only in the column and the query that
 * supplies the sums. A backup goes from a free file name to an empty file only the owner can open,
 * which the engine's own tool then fills; a failure there removes the file and is reported as a
 * BackupError.
 */
#include "app/DBMaintenance.h"

#include "session/Installation.h"
#include "session/MainMod.h"
#include "sales/OrderStatus.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {

namespace {

const QString kVoid = QStringLiteral("Void");

// "a differs from b", NULL counting as a value of its own.
QString differs(const QSqlDatabase& database, const QString& a, const QString& b)
{
    // A plain <> gives NULL when either side is NULL, and the WHERE clause would then pass over
    // the row: a line whose cost is still NULL would never be filled. Each engine has its own
    // operator that compares NULL as a value.
    const bool pg = db::engineOf(database) == db::Engine::PostgreSQL;
    return QStringLiteral("%1 %2 %3").arg(a, pg ? QStringLiteral("IS DISTINCT FROM") : QStringLiteral("IS NOT"), b);
}

// Sets one cost column pair of the order lines of one sales type in the date range.
void applyCost(const QSqlDatabase& database, const QString& costColumn, const QString& salesType, const QDate& start,
               const QDate& end)
{
    // Lines already holding their costs are not rewritten.
    db::exec(database,
             QStringLiteral("UPDATE OrderItems SET CostEach = i.%1, CostExt = i.%1 * OrderItems.Quantity "
                            "FROM Item i, Orders o "
                            "WHERE i.ID = OrderItems.ItemID AND o.ID = OrderItems.OrderID AND %2 "
                            "AND o.OrderDate >= ? AND o.OrderDate < ? "
                            "AND (%3 OR %4)")
                 .arg(costColumn, db::nameEquals(database, QStringLiteral("o.SalesType")),
                      differs(database, QStringLiteral("OrderItems.CostEach"), QStringLiteral("i.") + costColumn),
                      differs(database, QStringLiteral("OrderItems.CostExt"),
                              QStringLiteral("i.%1 * OrderItems.Quantity").arg(costColumn))),
             {salesType, start, end.addDays(1)});
}

// The sums of a rebuild, gathered once per run in a table of the connection.
const QString kSums = QStringLiteral("tmpMaintenanceCounterSums");

// Rebuilds one counter of ItemLocation from an aggregate that yields (ItemID, LocationID, Qty)
// for the pairs whose sum is neither NULL nor 0.
void rebuildCounter(const QSqlDatabase& database, const QString& column, const QString& aggregate,
                    const QVariantList& params)
{
    const bool pg = db::engineOf(database) == db::Engine::PostgreSQL;
    // The lock comes before the sums are gathered, so that no other writer can change the
    // quantities between the summing and the writing of the counters.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    db::exec(database, QStringLiteral("CREATE TEMP TABLE %1 (ItemID %2, LocationID %2, Qty %3)")
                           .arg(kSums, pg ? QStringLiteral("BIGINT") : QStringLiteral("INTEGER"),
                                pg ? QStringLiteral("NUMERIC(19,4)") : QStringLiteral("REAL")));
    // The parameters belong to the aggregate's placeholders alone; the table and column names are
    // put in as text and must come from constants.
    db::exec(database, QStringLiteral("INSERT INTO %1 (ItemID, LocationID, Qty) %2").arg(kSums, aggregate), params);

    // Every counter to 0 (rows already 0 are not rewritten), then the pairs with a sum.
    db::exec(database, QStringLiteral("UPDATE ItemLocation SET %1 = 0 WHERE %1 IS NULL OR %1 <> 0").arg(column));
    // The aggregate must yield each pair once, which the GROUP BY of both callers ensures; a
    // repeated pair would make this update ambiguous and the insert below add two rows. Pairs
    // without a sum are not touched here and keep the 0 just written.
    db::exec(database, QStringLiteral("UPDATE ItemLocation SET %1 = a.Qty FROM %2 a "
                                      "WHERE ItemLocation.ItemID = a.ItemID AND ItemLocation.LocationID = a.LocationID")
                           .arg(column, kSums));
    // A pair without a counter row gets one holding its item, location and this counter.
    db::exec(database, QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, %1) "
                                      "SELECT a.ItemID, a.LocationID, a.Qty FROM %2 a WHERE NOT EXISTS "
                                      "(SELECT 1 FROM ItemLocation il WHERE il.ItemID = a.ItemID AND il.LocationID = a.LocationID)")
                           .arg(column, kSums));
    // Dropped before the commit so that the next rebuild on this connection can create the table
    // under the same name.
    db::exec(database, QStringLiteral("DROP TABLE %1").arg(kSums));
    transaction.commit();
}

// Uses up one ID of a table by adding a row of defaults and deleting it at once. If the result is
// 1041, that number is spent and later rows get higher ones. This relies on an ID column that does
// not hand out a deleted number again, and on columns that all accept their defaults.
qint64 advanceIdentity(const QSqlDatabase& database, const QString& table)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    const qint64 id = db::insertReturningId(database, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table), {});
    db::exec(database, QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(table), {id});
    transaction.commit();
    return id;
}

}  // namespace

// Orders of type "Container" take the item's FactoryCost and those of type "Regular" its
// LandedCost; lines of other types stay as they are. Both dates are inclusive: applyCost compares
// with less than the day after the end, so an end on the 31st still covers orders with a time of
// day on the 31st.
void ApplyOrderItemCosts(const QSqlDatabase& database, const QDate& start, const QDate& end)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    applyCost(database, QStringLiteral("FactoryCost"), QStringLiteral("Container"), start, end);
    applyCost(database, QStringLiteral("LandedCost"), QStringLiteral("Regular"), start, end);
    transaction.commit();
}

void FixItemNames(const QSqlDatabase& database)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // Lines whose ItemID matches no item keep the name they have, since the join finds nothing for
    // them.
    for (const QString& table : {QStringLiteral("OrderItems"), QStringLiteral("ShipmentItems")})
        db::exec(database, QStringLiteral("UPDATE %1 SET ItemName = i.Name FROM Item i WHERE i.ID = %1.ItemID AND %2")
                               .arg(table, differs(database, table + QStringLiteral(".ItemName"), QStringLiteral("i.Name"))));
    transaction.commit();
}

// Counts what is ordered but not yet shipped, per item and location. Lines of 10 with 4 shipped
// and 5 with 5 shipped give 6; shipping more than ordered gives a negative sum, which is kept.
// HAVING drops sums of 0 and NULL, as rebuildCounter requires, and those pairs end at 0. Orders
// without a location have no counter to go to and are left out.
void RebuildSpokenFor(const QSqlDatabase& database)
{
    rebuildCounter(database, QStringLiteral("SpokenFor"),
                   QStringLiteral("SELECT oi.ItemID, o.LocationID, SUM(oi.Quantity - oi.Shipped) "
                                  "FROM OrderItems oi JOIN Orders o ON o.ID = oi.OrderID "
                                  "WHERE o.Status <> ? AND oi.ItemID IS NOT NULL AND o.LocationID IS NOT NULL "
                                  "GROUP BY o.LocationID, oi.ItemID HAVING SUM(oi.Quantity - oi.Shipped) <> 0"),
                   {kVoid});
}

// The same reckoning for purchases: ordered less received, booked to the location the purchase
// order ships to. A line of 20 with 15 received adds 5.
void RebuildOnOrder(const QSqlDatabase& database)
{
    rebuildCounter(database, QStringLiteral("OnOrder"),
                   QStringLiteral("SELECT poi.ItemID, po.ShipToLocationID, SUM(poi.Quantity - poi.Received) "
                                  "FROM PurchaseOrderItems poi JOIN PurchaseOrder po ON po.ID = poi.POID "
                                  "WHERE po.Status <> ? AND poi.ItemID IS NOT NULL AND po.ShipToLocationID IS NOT NULL "
                                  "GROUP BY po.ShipToLocationID, poi.ItemID HAVING SUM(poi.Quantity - poi.Received) <> 0"),
                   {kVoid});
}

// The number is the ID of the Invoice table, so advancing that ID is enough to skip one.
qint64 AdvanceInvoiceNumber(const QSqlDatabase& database)
{
    return advanceIdentity(database, QStringLiteral("Invoice"));
}

// Packing slips take their number from the ID of the Shipment table.
qint64 AdvancePackingSlipNumber(const QSqlDatabase& database)
{
    return advanceIdentity(database, QStringLiteral("Shipment"));
}

void RepairOrderStatuses(const QSqlDatabase& database, qint64 recalculatedOrderId, const QList<qint64>& voidedOrderIds)
{
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // NULL is tested by itself because NULL <> 'Void' is not true and would leave out an order
    // that has no status yet. An order that is missing or already void is not recalculated.
    if (db::exists(database, QStringLiteral("SELECT 1 FROM Orders WHERE ID = ? AND (Status IS NULL OR Status <> ?)"),
                   {recalculatedOrderId, kVoid}))
        sales::UpdateOrderStatus(recalculatedOrderId, 0, database);
    // An empty list would produce "IN ()", which PostgreSQL rejects. This step comes after the
    // recalculation, so an order named in both arguments ends as void.
    if (!voidedOrderIds.isEmpty()) {
        // The status is bound first because its placeholder stands in SET, ahead of the list;
        // three IDs make three placeholders there and four values in all.
        QVariantList params {kVoid};
        for (qint64 id : voidedOrderIds)
            params << id;
        db::exec(database, QStringLiteral("UPDATE Orders SET Status = ? WHERE ID IN (%1)")
                               .arg(QStringList(voidedOrderIds.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                 params);
    }
    transaction.commit();
}

// ---- Backup ----

QString BackupTarget()
{
    // A missing or blank setting gives an empty string, which BackupDatabase refuses. A relative
    // path counts from the program folder, while filePath returns an absolute one unchanged.
    const QString target = session::installationSetting(QStringLiteral("Backup/Target")).toString().trimmed();
    if (target.isEmpty())
        return {};
    return QDir(MainMod::ProgramFolder()).filePath(target);
}

QString BackupFileName(const QString& target, const QDateTime& when)
{
    // The stamp goes between the base name and the last suffix: "data/shop.old.db" becomes
    // "data/shop.old_", the stamp and ".db". If that name is taken, "_2" is put before the suffix,
    // then "_3", until a free name is found.
    const QFileInfo info(target);
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd_HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    const QString base = info.dir().filePath(info.completeBaseName() + QStringLiteral("_") + stamp);
    QString name = base + suffix;
    for (int n = 2; QFileInfo::exists(name); ++n)
        name = base + QStringLiteral("_%1").arg(n) + suffix;
    return name;
}

// Leaves an empty, closed file for the backup to write into. It does not throw: an empty result
// means success, any other text is the message to show.
QString CreateOwnerOnlyFile(const QString& file)
{
    const QString shown = QDir::toNativeSeparators(file);
    if (QFileInfo::exists(file) && !QFile::remove(file))
        return QStringLiteral("The earlier file %1 cannot be replaced.").arg(shown);
    // Made with the owner's rights alone from the start, so nobody else can open it even for
    // a moment; the mode is set again whatever the process's umask took away.
    const QByteArray path = QFile::encodeName(file);
    // O_EXCL makes the call fail if something has appeared under this name since the removal,
    // rather than open a file with other rights. O_CLOEXEC keeps the descriptor from programs
    // started meanwhile.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return QStringLiteral("The file %1 cannot be written: %2").arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
    const bool owned = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    // Kept at once, because close and the removal below can overwrite errno before the message is
    // built.
    const int why = errno;
    ::close(fd);
    if (!owned) {
        QFile::remove(file);
        return QStringLiteral("The file %1 cannot be written: %2").arg(shown, QString::fromLocal8Bit(std::strerror(why)));
    }
    return {};
}

// VACUUM INTO accepts an existing file only when it is empty, so the file made by
// CreateOwnerOnlyFile can be the target. SQLite refuses the statement inside an open transaction.
void CopySQLiteDatabase(const QSqlDatabase& database, const QString& file)
{
    // The engine writes a consistent copy of the whole database into a new file.
    db::exec(database, QStringLiteral("VACUUM INTO ?"), {file});
}

namespace {

void backupSQLite(const QSqlDatabase& database, const QString& file)
{
    CopySQLiteDatabase(database, file);
}

void backupPostgreSQL(const QSqlDatabase& database, const QString& file)
{
    // Limits the dump to the schema this connection works in; without a current schema the option
    // is left out below.
    const QString schemaName = db::toText(db::scalar(database, QStringLiteral("SELECT current_schema()")));
    // With --no-password pg_dump fails when it lacks a password instead of waiting at a prompt.
    QStringList arguments {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                           QStringLiteral("--file=") + file};
    // Host, port and user are passed only when the connection names them; otherwise pg_dump falls
    // back on its own defaults.
    if (!database.hostName().isEmpty())
        arguments << QStringLiteral("--host=") + database.hostName();
    if (database.port() > 0)
        arguments << QStringLiteral("--port=") + QString::number(database.port());
    if (!database.userName().isEmpty())
        arguments << QStringLiteral("--username=") + database.userName();
    if (!schemaName.isEmpty())
        arguments << QStringLiteral("--schema=") + schemaName;
    arguments << QStringLiteral("--dbname=") + database.databaseName();

    QProcess dump;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The password travels in the child's environment because command line arguments can be seen
    // in the process list.
    if (!database.password().isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), database.password());
    dump.setProcessEnvironment(environment);
    dump.start(QStringLiteral("pg_dump"), arguments);
    if (!dump.waitForStarted())
        throw BackupError("pg_dump could not be started: " + dump.errorString().toStdString());
    // -1 means no time limit: a large database may take long, and the calling thread waits until
    // the dump ends.
    dump.waitForFinished(-1);
    if (dump.exitStatus() != QProcess::NormalExit || dump.exitCode() != 0) {
        // The tool's error output goes into a message the user may see, so the password is
        // scrubbed from it first. When the tool printed nothing, the process error text is used.
        const QString why = db::scrub(QString::fromLocal8Bit(dump.readAllStandardError()).trimmed(), database.password());
        throw BackupError(QStringLiteral("pg_dump failed: %1").arg(why.isEmpty() ? dump.errorString() : why).toStdString());
    }
}

}  // namespace

QString BackupDatabase(const QSqlDatabase& database, const QString& target, const QDateTime& when)
{
    if (target.trimmed().isEmpty())
        throw BackupError("No backup target is set.");
    const QString file = BackupFileName(target, when);
    const QString refused = CreateOwnerOnlyFile(file);
    if (!refused.isEmpty())
        throw BackupError(QStringLiteral("The backup could not be written to %1.\n%2")
                              .arg(QDir::toNativeSeparators(file), refused)
                              .toStdString());
    try {
        if (db::engineOf(database) == db::Engine::PostgreSQL)
            backupPostgreSQL(database, file);
        else
            backupSQLite(database, file);
    } catch (const std::exception& e) {
        // The file exists from before the engine ran, so a failed run would otherwise leave an
        // empty or partial file that looks like a backup.
        QFile::remove(file);
        throw BackupError(QStringLiteral("The backup could not be written to %1.\n%2")
                              .arg(QDir::toNativeSeparators(file), QString::fromUtf8(e.what()))
                              .toStdString());
    }
    // A last check that a regular file is there before its path is returned as the finished
    // backup.
    if (!QFileInfo(file).isFile())
        throw BackupError(QStringLiteral("The backup could not be written to %1.").arg(QDir::toNativeSeparators(file)).toStdString());
    return file;
}

}  // namespace app
