#include "reports/WorkTables.h"

#include "db/Database.h"

#include <QStringList>
#include <QtGlobal>

namespace reports {

namespace {

// The statement work tables that are dropped and created anew on every run.
const QStringList& droppableWorkTables()
{
    static const QStringList names = {QStringLiteral("tmpCustomerInvoices"), QStringLiteral("tmpCustomerPayments")};
    return names;
}

}  // namespace

void DropTable(const QString& tableName, const QSqlDatabase& database)
{
    const QStringList& allowed = droppableWorkTables();
    const qsizetype at = allowed.indexOf(tableName, Qt::CaseInsensitive);
    if (at < 0) {
        qWarning("DropTable: \"%s\" is not a work table that may be dropped; nothing was dropped.",
                 qPrintable(tableName));
        return;
    }
    // Only this connection's temporary copy: the permanent tables of the shared database are
    // never touched. The name is quoted as each engine stores an unquoted name (PostgreSQL
    // folds it to lower case; SQLite ignores case).
    const bool pg = db::engineOf(database) == db::Engine::PostgreSQL;
    const QString name = pg ? allowed.at(at).toLower() : allowed.at(at);
    const QString sql = QStringLiteral("DROP TABLE IF EXISTS %1.\"%2\"")
                            .arg(pg ? QStringLiteral("pg_temp") : QStringLiteral("temp"), name);
    try {
        db::exec(database, sql);
    } catch (const db::DbError& e) {
        qWarning("DropTable: %s", e.what());
    }
}

}  // namespace reports
