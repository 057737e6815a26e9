#pragma once
// The statement report's work tables: this connection's temporary copies, dropped before each
// run makes them anew.
#include "session/MainMod.h"

#include <QSqlDatabase>
#include <QString>

namespace reports {

// Drops this connection's copy of a statement work table ("tmpCustomerInvoices" or
// "tmpCustomerPayments"); a table that does not exist is no error. Never fails: any other
// name is ignored, and so is any error of the database.
void DropTable(const QString& tableName, const QSqlDatabase& database = MainMod::g_Connection);

}  // namespace reports
