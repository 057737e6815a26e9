/*
 * Fills two work tables with one row per box label and previews them, for the open lines of a
 * sales order or a purchase order or for a list of items, and prints kit tags straight from the
 * Kit table. An entry point checks the texts it was given, then hands runReport a job made of a
 * definition, a fill callback and the query for the rows. Each fill routine empties its table,
 * reads the source rows, collects the labels in a LabelWriter and writes them before it commits.
 * Order labels and item labels in the ship format share one table, as purchase order labels and
 * item labels in the PO format share the other, so a fill has to clear what an earlier run left.
 */
#include "reports/BCMod.h"

#include "reports/ReportFrame.h"
#include "schema/Schema.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "text/Numbers.h"

#include <QDate>
#include <QLocale>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace reports::labels {

namespace {

const QString kShipTable = QStringLiteral("tmpItemBoxLabelRptShip");
const QString kPOTable = QStringLiteral("tmpItemBoxLabelRptPO");

QVariant dateValue(const QVariant& v)
{
    const QDate d = db::toDate(v);
    // A missing or unreadable date becomes a null that still carries the date type, so the value
    // bound to the insert stays a date either way.
    return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}

// A text column's value: an empty source gives an empty text.
QVariant textValue(const QVariant& v)
{
    return db::toText(v);
}

// The item ID of a label as decimal text; a line without item gives an empty text.
QString itemIdText(const QVariant& v)
{
    // The test comes before the conversion so that a line without an item prints a blank and not a
    // number.
    return v.isNull() || v.toString().isEmpty() ? QString() : QString::number(db::toId(v));
}

// One of the item's measures as a number: empty, or no item row, gives 0. The height, width
// and depth are free texts; one that is not a number stops the run rather than reaching the
// work table (where SQLite would keep the text and PostgreSQL refuse it).
double measure(const QVariant& v, const char* what, const QVariant& itemId, const QVariant& itemName)
{
    if (v.isNull())
        return 0.0;
    // The type is tested because a driver can hand the same measure over as text or as a number;
    // text is parsed here, anything else goes to db::toNumber below.
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray) {
        const QString text = v.toString().trimmed();
        // Blanks were trimmed first, so a measure holding nothing but spaces counts as empty and
        // gives 0.
        if (text.isEmpty())
            return 0.0;
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
        // The four texts are filled in by one arg call, so a "%1" or "%2" inside an item name is
        // printed as it stands and not replaced. The exception ends the fill before its commit.
        throw reportengine::ReportError(QStringLiteral("The item \"%1\" (ID %2) has the %3 \"%4\", which is not a number. "
                                         "No labels were made.")
                              .arg(db::toText(itemName), db::toText(itemId), QLatin1String(what), v.toString().left(50)));
    }
    return db::toNumber(v);
}

// The five measures of the item columns named Height, Width, Depth, Cubes and Weight.
QVariantList measures(const QSqlQuery& q, const QVariant& itemId, const QVariant& itemName)
{
    // The order of the names is the order of the last five columns in both work tables, because
    // the insert goes by position. Each source query has to select its columns under exactly these
    // names.
    QVariantList out;
    for (const char* name : {"Height", "Width", "Depth", "Cubes", "Weight"}) {
        const QString lower = QString::fromLatin1(name).toLower();
        // The temporary byte array lives until this statement ends, so the pointer stays valid
        // while measure uses it.
        out << measure(q.value(QLatin1String(name)), lower.toLatin1().constData(), itemId, itemName);
    }
    return out;
}

// The labels of one work table: collected while the source rows are read (a connection runs
// one statement at a time on PostgreSQL), then written with one prepared insert per label.
class LabelWriter {
public:
    // columns sets the number of placeholders, and the insert names no columns, so it has to match
    // both the table's column count and the length of each row passed to write.
    LabelWriter(const QSqlDatabase& conn, const QString& table, int columns)
        : m_conn(conn), m_table(table), m_columns(columns)
    {
    }

    // Keeps the row once with its repeat count; the copies are made in flush. A count of 0 or less
    // is dropped. Nothing reaches the table until flush is called, and the destructor does not
    // call it.
    void write(const QVariantList& values, int times)
    {
        if (times > 0)
            m_labels.append({values, times});
    }

    // Call this after the source query is finished and before the commit. One prepared statement
    // serves all labels, and a row with a count of 3 is executed three times, giving three
    // identical rows. A failed prepare or insert throws.
    void flush()
    {
        QStringList marks;
        for (int i = 0; i < m_columns; ++i)
            marks << QStringLiteral("?");
        QSqlQuery insert(m_conn);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(m_table, marks.join(QStringLiteral(", ")))))
            throw db::DbError(insert.lastError().text().toStdString());
        for (const auto& [values, times] : m_labels) {
            for (int n = 0; n < times; ++n) {
                // Values are bound by position, so their order in the list decides the column they
                // land in.
                for (int i = 0; i < values.size(); ++i)
                    insert.bindValue(i, values.at(i));
                if (!insert.exec())
                    throw db::DbError(insert.lastError().text().toStdString());
            }
        }
        // Emptied after the last insert, so a second flush would not write the same labels again.
        m_labels.clear();
    }

private:
    QSqlDatabase m_conn;
    QString m_table;
    int m_columns;
    QList<std::pair<QVariantList, int>> m_labels;
};

// Creates the connection's copy of the work table when needed and empties it.
void emptyTable(const QSqlDatabase& conn, const QString& table)
{
    schema::ensureWorkTable(conn, table);
    db::exec(conn, QStringLiteral("DELETE FROM ") + table);
}

// The labels of one document line: one per whole number from the rounded count done to the
// rounded count ordered less one. An empty count reads as 0.
int openUnits(const QVariant& ordered, const QVariant& done, const QVariant& itemName)
{
    // With 5 ordered and 2 done, the numbers run from 2 to 4 and give 3 labels. With 2.2 ordered
    // and 2 done they run from 2 to 1, which gives none: a small fraction left open earns no
    // label.
    const double quantity = db::toNumber(ordered);
    const double moved = db::toNumber(done);
    // Written as a negated comparison so that a value that is not a number also ends here with no
    // labels, as does a line done in full or beyond.
    if (!(quantity > moved))
        return 0;
    const std::optional<qint16> first = text::toWhole16(moved);
    const std::optional<qint16> last = text::toWhole16(quantity - 1);
    // Either end may lack a 16-bit value; the line then stops the whole run instead of printing a
    // cut-off count.
    if (!first || !last)
        throw reportengine::ReportError(QStringLiteral("The line \"%1\" asks for more labels than can be made (%2 ordered, %3 done).")
                              .arg(db::toText(itemName).left(100), text::plainNumber(quantity), text::plainNumber(moved)));
    return qMax(0, int(*last) - int(*first) + 1);
}

// The rows of the items listed (every column the labels read), in no particular order.
QSqlQuery itemRows(const QSqlDatabase& conn, const QList<qint64>& itemIds)
{
    // The filter is filled before its condition is used in the query. Since the statement reads
    // Item alone, an ID listed twice still gives one row, and an ID without an item gives none.
    const IdFilter filter(itemIds);
    filter.fill();
    QVariantList params;
    return db::exec(conn,
                    QStringLiteral("SELECT ID, Name, Description, VendorPartNumber, Height, Width, Depth, Cubes, Weight "
                                   "FROM Item WHERE ") +
                        filter.condition(QStringLiteral("ID"), params),
                    params);
}

// A single record ID given as text. Nothing (already told to the user) when it is not one.
std::optional<qint64> oneId(const QString& text)
{
    QString problem;
    // An empty list is accepted and gives 0, so the caller goes on with 0 as the ID. Two or more
    // IDs are refused; the general message stands in when readIdList reported no problem of its
    // own.
    const auto ids = readIdList(text, &problem);
    if (ids && ids->size() <= 1)
        return ids->isEmpty() ? 0 : ids->first();
    refuseInput(problem.isEmpty() ? QStringLiteral("\"%1\" is not the ID of one record.").arg(text.left(50)) : problem);
    return std::nullopt;
}

// Previews the work table's rows through its definition; fill writes them first.
void previewLabels(const QString& definition, const QString& table, const QString& order, std::function<void()> fill)
{
    // table and order go into the SQL as text, not as bound values, so they must come from code
    // and not from user input. order may be a plain column or an expression such as the one
    // db::nameOrder returns.
    ReportJob job;
    job.definition = definition;
    job.header = reportengine::Header::None;
    job.workTables = std::move(fill);
    job.sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order);
    runReport(job);
}

}  // namespace

void fillOrderLabels(const QSqlDatabase& conn, qint64 orderId)
{
    // Clearing, reading and inserting share one transaction that is committed at the very end, so
    // an exception on the way, such as a measure that is not a number, leaves before the commit.
    db::Transaction tx(conn, db::Transaction::Lock::Immediate);
    emptyTable(conn, kShipTable);
    // The left joins keep order lines whose item, order or customer row is missing. Without an
    // item row the measures are null and become 0, and the line's own ItemName still prints.
    QSqlQuery lines = db::exec(
        conn,
        QStringLiteral("SELECT OrderItems.Quantity, OrderItems.Shipped, OrderItems.Row, OrderItems.ItemID, "
                       "OrderItems.ItemName, Item.Description, Item.Height, Item.Width, Item.Depth, Item.Cubes, "
                       "Item.Weight, Item.Name AS ItemMasterName, Orders.OrderDate, Orders.OrderNumber, Customer.Name AS CustomerName, Orders.ShipTo, "
                       "Orders.ShipToAddress1, Orders.ShipToCity, Orders.ShipToState, Orders.ShipToZip "
                       "FROM OrderItems LEFT JOIN Item ON OrderItems.ItemID = Item.ID "
                       "LEFT JOIN Orders ON OrderItems.OrderID = Orders.ID "
                       "LEFT JOIN Customer ON Customer.ID = Orders.CustomerID "
                       "WHERE OrderItems.OrderID = ?"),
        {orderId});
    LabelWriter writer(conn, kShipTable, 18);
    while (lines.next()) {
        const QVariant itemName = lines.value(QStringLiteral("ItemName"));
        const int count = openUnits(lines.value(QStringLiteral("Quantity")), lines.value(QStringLiteral("Shipped")), itemName);
        // Skipped before the measures are read, so a line with nothing left to ship cannot stop
        // the run through a bad measure of its item.
        if (count == 0)
            continue;
        const QVariant itemId = lines.value(QStringLiteral("ItemID"));
        // Thirteen values here and five measures make the 18 columns the writer was told of;
        // adding or moving one means changing the table and fillItemLabelsShip as well.
        QVariantList row {orderId,
                          db::toId(lines.value(QStringLiteral("Row"))),
                          dateValue(lines.value(QStringLiteral("OrderDate"))),
                          textValue(lines.value(QStringLiteral("OrderNumber"))),
                          textValue(lines.value(QStringLiteral("CustomerName"))),
                          textValue(lines.value(QStringLiteral("ShipTo"))),
                          textValue(lines.value(QStringLiteral("ShipToAddress1"))),
                          textValue(lines.value(QStringLiteral("ShipToCity"))),
                          textValue(lines.value(QStringLiteral("ShipToState"))),
                          textValue(lines.value(QStringLiteral("ShipToZip"))),
                          itemIdText(itemId),
                          textValue(itemName),
                          textValue(lines.value(QStringLiteral("Description")))};
        // The name from the item's own record is passed for the error message, since that is the
        // record to correct; the label carries the name on the order line.
        row << measures(lines, itemId, lines.value(QStringLiteral("ItemMasterName")));
        writer.write(row, count);
    }
    // The read has to end before the inserts start on the same connection. The rows were already
    // copied into the writer, so nothing is lost.
    lines.finish();
    writer.flush();
    tx.commit();
}

// Works as fillOrderLabels does, with the quantity received in place of the quantity shipped and
// without customer or address. It also takes the vendor part number from the order line, where
// fillItemLabelsPO takes it from the item.
void fillPOLabels(const QSqlDatabase& conn, qint64 poId)
{
    db::Transaction tx(conn, db::Transaction::Lock::Immediate);
    emptyTable(conn, kPOTable);
    QSqlQuery lines = db::exec(
        conn,
        QStringLiteral("SELECT PurchaseOrderItems.Quantity, PurchaseOrderItems.Received, PurchaseOrderItems.Row, "
                       "PurchaseOrderItems.ItemID, PurchaseOrderItems.ItemName, PurchaseOrderItems.VendorPartNumber, "
                       "Item.Description, Item.Height, Item.Width, Item.Depth, Item.Cubes, Item.Weight, "
                       "Item.Name AS ItemMasterName, PurchaseOrder.PODate "
                       "FROM PurchaseOrderItems LEFT JOIN Item ON PurchaseOrderItems.ItemID = Item.ID "
                       "LEFT JOIN PurchaseOrder ON PurchaseOrderItems.POID = PurchaseOrder.ID "
                       "WHERE PurchaseOrderItems.POID = ?"),
        {poId});
    LabelWriter writer(conn, kPOTable, 12);
    while (lines.next()) {
        const QVariant itemName = lines.value(QStringLiteral("ItemName"));
        const int count = openUnits(lines.value(QStringLiteral("Quantity")), lines.value(QStringLiteral("Received")), itemName);
        if (count == 0)
            continue;
        const QVariant itemId = lines.value(QStringLiteral("ItemID"));
        // Seven values and five measures fill the 12 columns, in the same order as in
        // fillItemLabelsPO.
        QVariantList row {poId,
                          db::toId(lines.value(QStringLiteral("Row"))),
                          dateValue(lines.value(QStringLiteral("PODate"))),
                          itemIdText(itemId),
                          textValue(itemName),
                          textValue(lines.value(QStringLiteral("Description"))),
                          textValue(lines.value(QStringLiteral("VendorPartNumber")))};
        row << measures(lines, itemId, lines.value(QStringLiteral("ItemMasterName")));
        writer.write(row, count);
    }
    lines.finish();
    writer.flush();
    tx.commit();
}

// There is no order behind these labels, so the order and line numbers are 0, the date is today's,
// the order number and customer read "NA" and the five address columns are null. Each item found
// gets the same count.
void fillItemLabelsShip(const QSqlDatabase& conn, const QList<qint64>& itemIds, int count)
{
    db::Transaction tx(conn, db::Transaction::Lock::Immediate);
    emptyTable(conn, kShipTable);
    QSqlQuery items = itemRows(conn, itemIds);
    LabelWriter writer(conn, kShipTable, 18);
    const QVariant na = QStringLiteral("NA");
    const QVariant noText = db::nullText();
    while (items.next()) {
        const QVariant id = items.value(QStringLiteral("ID"));
        const QVariant name = items.value(QStringLiteral("Name"));
        QVariantList row {0, 0, QDate::currentDate(), na, na, noText, noText, noText, noText, noText,
                          itemIdText(id), textValue(name), textValue(items.value(QStringLiteral("Description")))};
        // The measures are read whatever the count, so an item with an unreadable one stops the
        // run even when count is 0.
        row << measures(items, id, name);
        writer.write(row, count);
    }
    items.finish();
    writer.flush();
    tx.commit();
}

void fillItemLabelsPO(const QSqlDatabase& conn, const QList<qint64>& itemIds, int count)
{
    db::Transaction tx(conn, db::Transaction::Lock::Immediate);
    emptyTable(conn, kPOTable);
    QSqlQuery items = itemRows(conn, itemIds);
    LabelWriter writer(conn, kPOTable, 12);
    while (items.next()) {
        const QVariant id = items.value(QStringLiteral("ID"));
        const QVariant name = items.value(QStringLiteral("Name"));
        // The two zeros stand where a purchase order's labels have the order ID and the line
        // number, and today's date stands for the order date.
        QVariantList row {0, 0, QDate::currentDate(), itemIdText(id), textValue(name),
                          textValue(items.value(QStringLiteral("Description"))),
                          textValue(items.value(QStringLiteral("VendorPartNumber")))};
        row << measures(items, id, name);
        writer.write(row, count);
    }
    items.finish();
    writer.flush();
    tx.commit();
}

// Rounds to a whole number, so "2.7" gives 3 here but 2 in poFormatCount. A negative count becomes
// 0; one that does not fit 16 bits gives nothing, which itemLabels reports to the user.
std::optional<int> shipFormatCount(const QString& quantityText)
{
    const std::optional<qint16> count = text::toWhole16(text::numberOrZero(quantityText));
    if (!count)
        return std::nullopt;
    return qMax(0, int(*count));
}

std::optional<int> poFormatCount(const QString& quantityText)
{
    const double n = text::numberOrZero(quantityText);
    // The negated test also catches a value that is not a number, along with anything below 1.
    if (!(n >= 1))
        return 0;
    // The fraction is cut off below, so a count a little above the limit, such as the limit plus
    // 0.9, still comes down to the limit and is allowed. The test has to precede the conversion to
    // int, which is undefined for a double out of range.
    if (n >= kMostLabelsPerItem + 1.0)
        return std::nullopt;
    return int(std::floor(n));
}

void runOrderBoxLabels(const QString& orderId)
{
    const std::optional<qint64> id = oneId(orderId);
    // oneId has already told the user what was wrong.
    if (!id)
        return;
    // The callback holds its own copy of the ID and looks up the connection when it runs, not when
    // it is made.
    previewLabels(QStringLiteral("crptItemBoxLabelRptShip"), kShipTable, QStringLiteral("OrderLineNumber"),
                  [id] { fillOrderLabels(MainMod::g_Connection, *id); });
}

// The text is read as a record ID and matched against PurchaseOrderItems.POID, whatever the
// parameter's name suggests.
void runPOBoxLabels(const QString& poNumber)
{
    const std::optional<qint64> id = oneId(poNumber);
    if (!id)
        return;
    previewLabels(QStringLiteral("crptItemBoxLabelRptPO"), kPOTable, QStringLiteral("POLineNumber"),
                  [id] { fillPOLabels(MainMod::g_Connection, *id); });
}

}  // namespace reports::labels

namespace BCMod {

namespace {

// The item labels of both formats: the list read, the count checked, then the run.
void itemLabels(const QString& itemIds, std::optional<int> count, bool shipFormat)
{
    QString problem;
    const auto ids = reports::readIdList(itemIds, &problem);
    if (!ids) {
        reports::refuseInput(problem);
        return;
    }
    // An empty optional means the count was out of range. A count of 0 is valid and goes on to a
    // preview of an empty table.
    if (!count) {
        // The English locale fixes the grouping of digits in the limit, whatever the system's own
        // settings.
        reports::refuseInput(QStringLiteral("The number of labels per item must lie between 0 and %1.")
                                 .arg(QLocale(QLocale::English).toString(reports::labels::kMostLabelsPerItem)));
        return;
    }
    const int n = *count;
    const QList<qint64> list = *ids;
    // Both branches capture copies of the list and the count, so the callback does not depend on
    // this function's variables. The PO format sorts by item name because its line numbers are all
    // 0.
    if (shipFormat)
        reports::labels::previewLabels(QStringLiteral("crptItemBoxLabelRptShip"), reports::labels::kShipTable,
                                       QStringLiteral("OrderLineNumber"), [list, n] {
                                           reports::labels::fillItemLabelsShip(MainMod::g_Connection, list, n);
                                       });
    else
        reports::labels::previewLabels(QStringLiteral("crptItemBoxLabelRptPO"), reports::labels::kPOTable,
                                       db::nameOrder(MainMod::g_Connection, QStringLiteral("ItemName")), [list, n] {
                                           reports::labels::fillItemLabelsPO(MainMod::g_Connection, list, n);
                                       });
}

}  // namespace

void PrintItemLabelsShipFormat(const QString& itemIds, const QString& labelsPerItem)
{
    // When interceptDocument returns true the call ends here, before either text is read or
    // checked; it receives them exactly as they were given.
    if (reports::interceptDocument(QStringLiteral("PrintItemLabelsShipFormat"), {itemIds, labelsPerItem})) return;
    itemLabels(itemIds, reports::labels::shipFormatCount(labelsPerItem), true);
}

void PrintItemLabelsPOFormat(const QString& itemIds, const QString& labelsPerItem)
{
    if (reports::interceptDocument(QStringLiteral("PrintItemLabelsPOFormat"), {itemIds, labelsPerItem})) return;
    itemLabels(itemIds, reports::labels::poFormatCount(labelsPerItem), false);
}

// Kit tags need no label table: the query reads Kit itself, and the work table step does no more
// than fill the ID filter.
void PrintKitTags(const QString& kitIds)
{
    if (reports::interceptDocument(QStringLiteral("PrintKitTags"), {kitIds})) return;
    QString problem;
    const auto ids = reports::readIdList(kitIds, &problem);
    if (!ids) {
        reports::refuseInput(problem);
        return;
    }
    // Shared so that the callback, which std::function must be able to copy, and the condition in
    // the query refer to the same filter.
    const auto filter = std::make_shared<reports::IdFilter>(*ids);
    reports::ReportJob job;
    job.definition = QStringLiteral("crptKitTags");
    job.header = reportengine::Header::None;
    job.workTables = [filter] { filter->fill(); };
    // The condition is built now, while the filter is filled later, when the job's work table step
    // runs.
    job.sql = QStringLiteral("SELECT KitID, KitName, DateAdded FROM Kit WHERE ") +
              filter->condition(QStringLiteral("KitID"), job.params) + QStringLiteral(" ORDER BY ") +
              db::nameOrder(MainMod::g_Connection, QStringLiteral("KitName"));
    reports::runReport(job);
}

}  // namespace BCMod
