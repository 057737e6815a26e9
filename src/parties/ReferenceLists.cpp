/*
 * Serves six small tables with one set of functions: each ReferenceList constant supplies the
 * table and column names, and the functions build their SQL from them. Identifiers cannot be bound
 * as parameters, so they go into the statement text, while the typed name is bound. Adding and
 * deleting both trim the name and compare it through db::nameEquals, so a name that was added can
 * be deleted by the same typing.
 */
#include "parties/ReferenceLists.h"

#include "db/Database.h"
#include "toolkit/EntryWindow.h"

#include <QSqlQuery>

namespace parties {

const ReferenceList kShipMethods = {"Shipping Method  Entry", "Shipping Name", "cmbName",
                                    "ShipMethod", "Name", "Ship Method Entry", "Shipping Name is Required.", nullptr};
const ReferenceList kZones = {"Shipping Zone  Entry", "Zone Name", "cmbName", "Zone", "Name",
                              "Zone Entry", "Zone Name is Required.", nullptr};
const ReferenceList kTerritories = {"Territory  Entry", "Territory Name", "cmbName", "Territory",
                                    "Name", "Territory Entry", "Territory Name is Required.", nullptr};
// The question at the end is what gives this window its Delete button.
const ReferenceList kPaymentMethods = {"Payment Method  Entry", "Payment Name:", "cmbName",
                                       "PaymentType", "PaymentType", "Payment Method Entry", "Payment Name is Required.",
                                       "Are you sure you want to delete this Payment Method?"};
const ReferenceList kContainerCategories = {"Product Category for Container  Entry",
                                            "Product Category",
                                            "cmbName",
                                            "ProductCategoryForContainer",
                                            "ProductCategory",
                                            "ProductCategoryForContainer Entry",
                                            "Product Category Name is Required.",
                                            "Are you sure you want to delete this Product Category?"};
// ReferenceListWindow recognises this list by its address, so its window must be given this very
// object; a copy would lose the state length rule.
const ReferenceList kStates = {"State Entry", "State Name", "cmbState", "State", "State",
                               "State Entry", "State Name is Required.", nullptr};

QStringList referenceNames(const QSqlDatabase& database, const ReferenceList& list)
{
    const QString column = QLatin1String(list.column);
    return toolkit::readTexts(database, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                          .arg(column, QLatin1String(list.table), db::nameOrder(database, column)));
}

bool addReferenceName(const QSqlDatabase& database, const ReferenceList& list, const QString& name)
{
    const QString column = QLatin1String(list.column);
    const QString table = QLatin1String(list.table);
    const QString trimmed = name.trimmed();
    // The lookup and the insert share one transaction, begun with the Immediate lock, so that no
    // other workstation adds the same name between them.
    db::Transaction transaction(database, db::Transaction::Lock::Immediate);
    // Leaving here without a commit loses nothing, since only a read has happened.
    if (db::exists(database, QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(table, db::nameEquals(database, column)), {trimmed}))
        return false;
    db::exec(database, QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(table, column), {trimmed});
    transaction.commit();
    return true;
}

int deleteReferenceName(const QSqlDatabase& database, const ReferenceList& list, const QString& name)
{
    const QString column = QLatin1String(list.column);
    const QSqlQuery deleted = db::exec(
        database, QStringLiteral("DELETE FROM %1 WHERE %2").arg(QLatin1String(list.table), db::nameEquals(database, column)),
        {name.trimmed()});
    // 0 when no row matched.
    return deleted.numRowsAffected();
}

}  // namespace parties
