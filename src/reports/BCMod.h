#pragma once
// The barcode label module: box labels for the units of an order still to ship or of a
// purchase order still to receive, box labels for chosen items in either label format, and
// tags for chosen kits. The operations themselves (namespace BCMod) are declared in
// Documents.h, where every document operation's interceptor lives; this header holds the
// work-table fills they run, so tests can reach them directly.
#include "reports/Documents.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace reports::labels {

// The most labels one item may get in the item label formats, as the 16-bit count of the
// shipment format allows.
constexpr int kMostLabelsPerItem = 32767;

// Each fill empties its work table (creating the connection's copy first) and writes one row
// per label in one transaction, one prepared insert per row. A dimension text that is not a
// number, or a line count outside the 16-bit range, throws ReportError naming the item; the
// transaction is then rolled back. Database failures throw db::DbError.
void fillOrderLabels(const QSqlDatabase& conn, qint64 orderId);
void fillPOLabels(const QSqlDatabase& conn, qint64 poId);
// count: labels per item, already checked to lie within 0 to kMostLabelsPerItem.
void fillItemLabelsShip(const QSqlDatabase& conn, const QList<qint64>& itemIds, int count);
void fillItemLabelsPO(const QSqlDatabase& conn, const QList<qint64>& itemIds, int count);

// The number of labels per item a quantity text asks for: its number as a number box reads
// it (0 when it holds none), rounded half to even (shipment format) or cut to the whole
// numbers up to it (purchase order format).
// Nothing when the count lies above kMostLabelsPerItem (or, rounded, outside 16 bits);
// a count below 1 gives 0.
std::optional<int> shipFormatCount(const QString& quantityText);
std::optional<int> poFormatCount(const QString& quantityText);

// The bodies of the two document-driven operations, after their interceptor.
void runOrderBoxLabels(const QString& orderId);
void runPOBoxLabels(const QString& poNumber);

}  // namespace reports::labels
