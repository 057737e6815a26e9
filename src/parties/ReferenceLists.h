#pragma once
// The one-list reference tables (ship methods, shipping zones, territories, payment methods,
// product categories for container sales, states): each is one text column that is the whole
// row. Names are added once, compared the database's way (without regard to case and
// trailing blanks), and two of the lists can lose a name again. Plain functions over a
// connection; every one throws db::DbError when the database fails.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace parties {

// One reference list and the window that keeps it.
struct ReferenceList {
    const char* caption;          // the window's caption
    const char* label;            // the caption in front of the box
    const char* boxName;          // the box's control name
    const char* table;
    const char* column;
    const char* permission;       // asked by Save and Delete
    const char* requiredMessage;  // an empty box at Save or Delete
    const char* deleteQuestion;   // nullptr: the window has no Delete
};

// The six lists.
extern const ReferenceList kShipMethods;
extern const ReferenceList kZones;
extern const ReferenceList kTerritories;
extern const ReferenceList kPaymentMethods;
extern const ReferenceList kContainerCategories;
extern const ReferenceList kStates;

// Every name of the list, ordered by name.
QStringList referenceNames(const QSqlDatabase& database, const ReferenceList& list);

// Adds the name without leading and trailing blanks, unless the list holds it already (by the
// database's comparison). Answers whether a row was added.
bool addReferenceName(const QSqlDatabase& database, const ReferenceList& list, const QString& name);

// Removes every row holding the name (by the same comparison, blanks around it not counting).
// Answers how many rows went. No other table changes.
int deleteReferenceName(const QSqlDatabase& database, const ReferenceList& list, const QString& name);

}  // namespace parties
