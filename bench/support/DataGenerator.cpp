/*
 * Makes the benchmarks' databases and fills them with a made-up furniture business whose size
 * follows from one number, the order lines. generatedDatabase fills the caller's slot once, from
 * kept data, from a copy of a shared file or by running generate in a new database. generate and
 * addCustomers write through BulkLoad inside one transaction, then move PostgreSQL's identity
 * counters. An opened BenchDatabase is put in a shared list, and release() acts just for those
 * still in it, so that a connection is closed once, before the application object is gone.
 * Environment variables choose the server, the kept folder and the shared folder.
 */
#include "support/DataGenerator.h"

#include "support/BulkLoad.h"

#include "schema/Schema.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>

namespace benchsupport {

namespace {

// The one source of chance in a generation: the same seed and the same order of calls repeat the
// same data. A draw added, dropped or moved changes what is drawn after it, and so the whole of
// the later rows.
class Random {
public:
    explicit Random(quint32 seed) : m_engine(seed) {}
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    // With this overload beside the int one, both arguments must have the same type: between(1,
    // n.customers) would be ambiguous, hence the qint64(1) at the calls.
    qint64 between(qint64 low, qint64 high) { return std::uniform_int_distribution<qint64>(low, high)(m_engine); }
    // The number drawn is at least 0 and below 1, so a p of 0 is never true and a p of 1 is always
    // true. A draw is used up whatever p is.
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    double fraction() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

private:
    std::mt19937_64 m_engine;
};

const QStringList kCities = {QStringLiteral("Springfield"), QStringLiteral("Riverside"), QStringLiteral("Fairview"),
                             QStringLiteral("Georgetown"), QStringLiteral("Madison"), QStringLiteral("Clinton")};
const QStringList kStates = {QStringLiteral("IL"), QStringLiteral("CA"), QStringLiteral("TX"), QStringLiteral("NY"),
                             QStringLiteral("OH"), QStringLiteral("GA")};
const QStringList kWoods = {QStringLiteral("Oak"), QStringLiteral("Maple"), QStringLiteral("Cherry"),
                            QStringLiteral("Walnut"), QStringLiteral("Pine"), QStringLiteral("Teak")};
const QStringList kPieces = {QStringLiteral("Table"), QStringLiteral("Chair"), QStringLiteral("Dresser"),
                             QStringLiteral("Bench"), QStringLiteral("Cabinet"), QStringLiteral("Bookcase"),
                             QStringLiteral("Desk"), QStringLiteral("Nightstand")};

// Ages are counted back from kLastDay and not from today, so that the shares of open and shipped
// orders are the same whenever the generator runs.
const QDate kFirstDay(2006, 1, 1);
const QDate kLastDay(2024, 12, 31);

// The name follows from the ID alone, so order and purchase lines can carry an item's name without
// reading the Item row. ID 13 has 13 % 6 = 1 and 13 / 6 = 2, which gives "Maple Dresser 13".
QString itemName(qint64 id)
{
    return QStringLiteral("%1 %2 %3").arg(kWoods[id % kWoods.size()], kPieces[(id / kWoods.size()) % kPieces.size()]).arg(id);
}

// The caller has already drawn the value when the chance is taken here, so a null uses up the same
// draws as a figure and leaves the later rows as they were.
QVariant maybeNull(Random& rnd, double pNull, const QVariant& value)
{
    return rnd.chance(pNull) ? db::nullNumber() : value;
}

// The values index the array of status texts in generate, so the two orders must agree. Void and
// Open orders have no shipment, NoStatus and Partial ones a single part shipment, and Full ones
// one or two that together carry everything.
enum class Progress { Void, NoStatus, Open, Partial, Full };

// How far an order has come, by its age in days: orders of past years are shipped (a few
// void, a handful left open or partly shipped and forgotten); the last quarter's are mostly
// open or partly shipped.
Progress progressByAge(Random& rnd, int ageDays)
{
    struct Shares {
        double voided, noStatus, open, partial;  // the rest is fully shipped
    };
    // The limits belong to the younger group: an order of exactly 365 days takes the middle shares
    // and one of exactly 90 days the last.
    const Shares s = ageDays > 365 ? Shares{0.02, 0.005, 0.01, 0.02}
                     : ageDays > 90 ? Shares{0.03, 0.01, 0.10, 0.20}
                                    : Shares{0.03, 0.01, 0.50, 0.25};
    // One draw is compared with a growing edge. For an order 30 days old the edges are 0.03, 0.04,
    // 0.54 and 0.79, so 0.6 is Partial and 0.8 is Full.
    const double p = rnd.fraction();
    double edge = s.voided;
    if (p < edge)
        return Progress::Void;
    if (p < (edge += s.noStatus))
        return Progress::NoStatus;
    if (p < (edge += s.open))
        return Progress::Open;
    if (p < (edge += s.partial))
        return Progress::Partial;
    return Progress::Full;
}

// Item popularity is skewed: the lowest IDs sell most (a twentieth of the items is on about
// half the lines, a fifth on about three quarters).
qint64 pickPopularItem(Random& rnd, qint64 items)
{
    // The fifth power pushes most draws towards 0. With 500 items a draw of 0.5 gives 500 *
    // 0.03125 = 15.6, cut to 15, so item 16. The result runs from 1 to items; the minimum guards
    // the upper end against rounding.
    const double u = rnd.fraction();
    return std::min<qint64>(items, 1 + qint64(double(items) * u * u * u * u * u));
}

// The main warehouse ships two orders in five; the other locations share the rest, the
// lower numbers (the older branches) more than the newer ones.
qint64 pickLocation(Random& rnd, qint64 locations)
{
    // A single location is returned without a draw, which also keeps the formula below from being
    // used when there is no second location.
    if (locations == 1 || rnd.chance(0.4))
        return 1;
    const double u = rnd.fraction();
    // With 12 locations a draw of 0.5 gives 11 * 0.25 = 2.75, cut to 2, so location 4. The minimum
    // holds the result at the last location.
    return 2 + std::min<qint64>(locations - 2, qint64(double(locations - 1) * u * u));
}

// While it lives, a SQLite database kept with the write-ahead log (as set-up makes it) is written
// under a rollback journal: the load's pages then go straight into the file, the journal keeping
// next to nothing of pages the load appends, instead of going through the log and being copied
// into the file again at the checkpoint. The log is taken up again at the end. Only the
// connection that loads may have the database open meanwhile.
class RollbackJournal {
public:
    explicit RollbackJournal(const QSqlDatabase& database) : m_database(database)
    {
        // On another engine m_wal stays false, and the destructor then does nothing.
        if (db::engineOf(database) != db::Engine::SQLite)
            return;
        // A database with some other journal mode is left as it is, since the destructor would
        // otherwise give it a write-ahead log it did not have before.
        m_wal = db::scalar(database, QStringLiteral("PRAGMA journal_mode")).toString().compare(u"wal", Qt::CaseInsensitive) == 0;
        if (m_wal)
            db::exec(database, QStringLiteral("PRAGMA journal_mode = DELETE"));
    }
    ~RollbackJournal()
    {
        if (!m_wal)
            return;
        // Nothing may be thrown out of a destructor, least of all one run while another exception
        // is on its way, as that would end the program. The failure is therefore just reported.
        try {
            db::exec(m_database, QStringLiteral("PRAGMA journal_mode = WAL"));
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "The write-ahead log was not taken up again: %s\n", e.what());
        }
    }
    RollbackJournal(const RollbackJournal&) = delete;
    RollbackJournal& operator=(const RollbackJournal&) = delete;

private:
    QSqlDatabase m_database;
    bool m_wal = false;
};

}  // namespace

// Writes the whole business with IDs counted from 1, so the tables must be there and hold no rows
// with those IDs. For 100000 order lines it makes 500 items, 200 customers, 5 vendors and 10000
// purchase lines.
GeneratedCounts generate(const QSqlDatabase& database, qint64 orderLines, quint32 seed)
{
    Random rnd(seed);
    GeneratedCounts n;
    n.locations = 12;
    // The lower limits keep small scales usable: 1000 order lines would give 5 items, 2 customers
    // and no vendor, while the draws further down need at least one of each.
    n.items = std::max<qint64>(50, orderLines / 200);
    n.customers = std::max<qint64>(20, orderLines / 500);
    n.vendors = std::max<qint64>(5, orderLines / 20000);
    const qint64 purchaseLines = orderLines / 10;
    // The days from the first to the last, which is the highest offset that addDays may take;
    // between() includes it, so kLastDay itself can be drawn.
    const int dayRange = int(kFirstDay.daysTo(kLastDay));

    // Declared before the transaction so that it is destroyed after it: SQLite cannot enter or
    // leave the write-ahead log while a transaction is open. The statistics at the end are still
    // written under the rollback journal.
    const RollbackJournal journal(database);
    db::Transaction tx(database, db::Transaction::Lock::Immediate);

    // The one payment term, which the customers, vendors and orders below refer to as TermsID 1.
    // It is a single row outside the bulk load, so it goes through an ordinary INSERT.
    db::exec(database, QStringLiteral("INSERT INTO Term (ID, Name, DueDays, DiscountDays, Discount) VALUES (?, ?, ?, ?, ?)"),
             {qint64(1), QStringLiteral("Net 30"), 30, 0, 0.0});
    // The tables asked for through load.table() below are those listed here; a table added to the
    // generator needs its name in this list as well.
    BulkLoad load(database, {QStringLiteral("Location"), QStringLiteral("Item"), QStringLiteral("ItemLocation"),
                             QStringLiteral("Customer"), QStringLiteral("Vendor"), QStringLiteral("Orders"),
                             QStringLiteral("OrderItems"), QStringLiteral("Shipment"), QStringLiteral("ShipmentItems"),
                             QStringLiteral("Invoice"), QStringLiteral("Payments"), QStringLiteral("PurchaseOrder"),
                             QStringLiteral("PurchaseOrderItems")});

    BulkLoad::Table& location = load.table(QStringLiteral("Location"),
                                           QStringLiteral("ID, Name, Address1, City, State, Zip"));
    for (qint64 id = 1; id <= n.locations; ++id)
        location({id, QStringLiteral("Location %1").arg(id), QStringLiteral("%1 Industrial Way").arg(100 * id),
                  kCities[id % kCities.size()], kStates[id % kStates.size()], QStringLiteral("6%1").arg(1000 + id)});

    BulkLoad::Table& item = load.table(QStringLiteral("Item"),
                                       QStringLiteral("ID, Name, Description, Price, Inactive, LandedCost, Weight, "
                                                      "Cubes, ReorderPoint"));
    for (qint64 id = 1; id <= n.items; ++id)
        item({id, itemName(id), QStringLiteral("Solid %1, hand finished, model %2").arg(kWoods[id % kWoods.size()]).arg(id),
              double(rnd.between(40, 2000)), rnd.chance(0.05) ? 1 : 0, double(rnd.between(20, 900)),
              double(rnd.between(5, 150)), rnd.between(1, 60) / 4.0, rnd.between(0, 20)});

    // Stock counters: every item at the main warehouse, most at the other locations too; a
    // few empty values, and figures that the rebuild will correct.
    BulkLoad::Table& itemLocation = load.table(QStringLiteral("ItemLocation"),
                                               QStringLiteral("ItemID, LocationID, Quantity, SpokenFor, OnOrder"));
    // The main warehouse passes the test without a draw, so each item has at least one counter
    // row. With 12 locations an item gets about 1 + 11 * 0.7 = 8.7 rows, which is why the count is
    // taken from the writer.
    for (qint64 id = 1; id <= n.items; ++id)
        for (qint64 loc = 1; loc <= n.locations; ++loc)
            if (loc == 1 || rnd.chance(0.7))
                itemLocation({id, loc, maybeNull(rnd, 0.01, double(rnd.between(0, 200))),
                              maybeNull(rnd, 0.02, double(rnd.between(0, 80))),
                              maybeNull(rnd, 0.02, double(rnd.between(0, 80)))});
    n.itemLocations = itemLocation.rows();

    BulkLoad::Table& customer = load.table(QStringLiteral("Customer"),
                                           QStringLiteral("ID, Name, Address1, City, State, Zip, Phone1, TermsID, "
                                                          "Taxable, Inactive"));
    for (qint64 id = 1; id <= n.customers; ++id)
        customer({id, QStringLiteral("Customer %1 Furniture").arg(id), QStringLiteral("%1 Main Street").arg(id % 900 + 1),
                  kCities[id % kCities.size()], kStates[id % kStates.size()], QStringLiteral("%1").arg(10000 + id % 89999),
                  QStringLiteral("555%1").arg(1000000 + id), qint64(1), rnd.chance(0.3) ? 1 : 0, rnd.chance(0.05) ? 1 : 0});

    BulkLoad::Table& vendor = load.table(QStringLiteral("Vendor"), QStringLiteral("ID, Name, City, TermsID, Inactive"));
    for (qint64 id = 1; id <= n.vendors; ++id)
        vendor({id, QStringLiteral("Vendor %1 Woodworks").arg(id), kCities[id % kCities.size()], qint64(1), 0});

    // The next six writers are in use together, since one pass of the loop writes an order with
    // its lines, shipments, invoices and payments. The IDs are counted here instead of being asked
    // from the database, so that rows can refer to one another while they are still being
    // gathered.
    BulkLoad::Table& order = load.table(QStringLiteral("Orders"),
                                        QStringLiteral("ID, OrderNumber, OrderDate, CustomerID, TermsID, "
                                                       "ShipMethod, Status, BillTo, BillToAddress1, BillToCity, "
                                                       "BillToState, ShipTo, ShipToAddress1, ShipToCity, "
                                                       "ShipToState, Taxable, Freight, SubTotal, Total, EnteredBy, "
                                                       "LocationID, SalesType"));
    BulkLoad::Table& line = load.table(QStringLiteral("OrderItems"),
                                       QStringLiteral("OrderID, Row, ItemName, ItemDescription, Quantity, Shipped, "
                                                      "PriceEach, PriceExt, Status, ItemID"));
    BulkLoad::Table& shipment = load.table(QStringLiteral("Shipment"),
                                           QStringLiteral("ID, OrderID, CustomerID, ShipDate, ShipMethod, ShipTo, "
                                                          "ShipToAddress1, ShipToCity, SubTotal, Total, Revision, "
                                                          "Invoiced, LocationID"));
    BulkLoad::Table& shipmentLine = load.table(QStringLiteral("ShipmentItems"),
                                               QStringLiteral("ShipmentID, OrderID, Row, Qty, ItemName, ItemID"));
    BulkLoad::Table& invoice = load.table(QStringLiteral("Invoice"),
                                          QStringLiteral("ID, ShipmentID, OrderID, CustomerID, InvoiceDate, "
                                                         "DueDate, Subtotal, Total, TermsName, TermDueDays, "
                                                         "Revision, QBID"));
    BulkLoad::Table& payment = load.table(QStringLiteral("Payments"),
                                          QStringLiteral("InvoiceID, CustomerID, EnteredDate, Amount, Adjustment, "
                                                         "Method, EnteredBy"));

    // The name is kept apart from the ID because a few lines lose their item's ID and still show
    // its name.
    struct Line {
        QVariant itemID;
        QString name;
        double quantity;
        double price;
    };
    QList<Line> lines;
    qint64 written = 0;
    while (written < orderLines) {
        const qint64 orderID = ++n.orders;
        // The last order is cut to what is left, so the number of lines is exactly the one asked
        // for: with 7 lines to go, a draw of 12 becomes 7.
        const int count = int(std::min<qint64>(rnd.between(1, 15), orderLines - written));
        written += count;
        const QDate date = kFirstDay.addDays(rnd.between(0, dayRange));
        const qint64 customerID = rnd.between(qint64(1), n.customers);
        // One order in a hundred has no location, and its shipments take over the same null.
        const QVariant locationID = rnd.chance(0.01) ? db::nullInt() : QVariant(pickLocation(rnd, n.locations));
        const Progress progress = progressByAge(rnd, int(date.daysTo(kLastDay)));
        // Three fully shipped orders in ten went out in two shipments. Void and Open orders get 0,
        // so the loops over shipments below do nothing for them.
        const int shipments = progress == Progress::Full ? (rnd.chance(0.3) ? 2 : 1)
                              : progress == Progress::Partial || progress == Progress::NoStatus ? 1
                                                                                              : 0;

        lines.clear();
        double subtotal = 0;
        for (int r = 0; r < count; ++r) {
            const qint64 itemID = pickPopularItem(rnd, n.items);
            // One quantity in ten is counted in halves, from 0.5 to 20; the others are whole
            // numbers from 1 to 20.
            const double quantity = rnd.chance(0.1) ? rnd.between(1, 40) / 2.0 : double(rnd.between(1, 20));
            const double price = double(rnd.between(40, 2000));
            lines.append({rnd.chance(0.005) ? db::nullInt() : QVariant(itemID), itemName(itemID), quantity, price});
            subtotal += quantity * price;
        }

        // What each shipment carries of each line: all of it in one shipment, half and the
        // rest in two, half of most lines for a partial shipment.
        QList<QList<double>> shipped(shipments, QList<double>(count, 0.0));
        for (int r = 0; r < count; ++r) {
            const double q = lines[r].quantity;
            if (shipments == 2) {
                shipped[0][r] = q / 2;
                // The second shipment takes what the first left, so that the two add up to the
                // quantity ordered and the order is truly complete.
                shipped[1][r] = q - q / 2;
            } else if (shipments == 1) {
                // The first line always goes into a partial shipment, so none is empty; each other
                // line has a chance of 0.7. A line left out keeps 0 and is still written to
                // ShipmentItems with that quantity.
                shipped[0][r] = progress == Progress::Full ? q : (r == 0 || rnd.chance(0.7)) ? q / 2 : 0.0;
            }
        }

        // In the order of Progress. The empty text at NoStatus is a place holder for the index:
        // the order row stores a null instead.
        static const QString statuses[] = {QStringLiteral("Void"), QString(), QStringLiteral("Open"),
                                           QStringLiteral("Partially Shipped"), QStringLiteral("Fully Shipped")};
        const QString& status = statuses[int(progress)];
        // Name, street and town are worked out from the customer's ID by the same formulas as the
        // Customer row, so the billing address agrees with it without a read. A change to one of
        // them must be made in both places.
        const QString billTo = QStringLiteral("Customer %1 Furniture").arg(customerID);
        // The order number is the ID times 7 within 100000, so order 3 is PO-21. As 7 shares no
        // factor with 100000, a number comes back only after 100000 orders. The total is the
        // subtotal plus the freight of 75.
        order({orderID, QStringLiteral("PO-%1").arg(orderID * 7 % 100000), date, customerID, qint64(1),
               QStringLiteral("Truck"), progress == Progress::NoStatus ? db::nullText() : QVariant(status), billTo,
               QStringLiteral("%1 Main Street").arg(customerID % 900 + 1), kCities[customerID % kCities.size()],
               kStates[customerID % kStates.size()], billTo, QStringLiteral("%1 Dock Road").arg(customerID % 700 + 1),
               kCities[(customerID + 1) % kCities.size()], kStates[(customerID + 1) % kStates.size()], 0, 75.0, subtotal, subtotal + 75.0, QStringLiteral("clerk"),
               locationID, QStringLiteral("Regular")});

        for (int r = 0; r < count; ++r) {
            // The stored counter is summed from the same figures that ShipmentItems receives
            // below, so the two agree but for the lines changed on purpose: about one in 200 is
            // null and about as many are one too high.
            double sum = 0;
            for (int s = 0; s < shipments; ++s)
                sum += shipped[s][r];
            // A few stored values that drifted from the shipments.
            const QVariant stored = rnd.chance(0.005) ? db::nullNumber() : QVariant(rnd.chance(0.005) ? sum + 1 : sum);
            const Line& l = lines[r];
            line({orderID, r + 1, l.name, QStringLiteral("%1, as shown in the catalogue").arg(l.name), l.quantity, stored,
                  l.price, l.quantity * l.price, QStringLiteral("Entered"), l.itemID});
        }

        // The first shipment leaves 7 days after the order and the second 14, so the shipping
        // dates of the latest orders, and the invoice and payment dates built on them, can lie
        // after kLastDay.
        for (int s = 0; s < shipments; ++s) {
            const qint64 shipmentID = ++n.shipments;
            const QDate shipDate = date.addDays(7 * (s + 1));
            double total = 0;
            for (int r = 0; r < count; ++r)
                total += shipped[s][r] * lines[r].price;
            shipment({shipmentID, orderID, customerID, shipDate, QStringLiteral("Truck"), billTo,
                      QStringLiteral("%1 Dock Road").arg(customerID % 700 + 1), kCities[(customerID + 1) % kCities.size()],
                      total, total, 1, 1, locationID});
            for (int r = 0; r < count; ++r)
                shipmentLine({shipmentID, orderID, r + 1, shipped[s][r], lines[r].name, lines[r].itemID});
            // Each shipment has exactly one invoice, so the two counters move together and an
            // invoice has the same ID as its shipment. One invoice in ten is left without a QBID.
            const qint64 invoiceID = ++n.invoices;
            invoice({invoiceID, shipmentID, orderID, customerID, shipDate, shipDate.addDays(30), total, total,
                     QStringLiteral("Net 30"), 30, 1,
                     rnd.chance(0.9) ? QVariant(QStringLiteral("QB-%1").arg(invoiceID)) : db::nullText()});
            // Payments are for the full amount, 5 to 45 days after shipping, while invoices fall
            // due after 30, so some come late. About 15 invoices in 100 stay unpaid.
            if (rnd.chance(0.85))
                payment({invoiceID, customerID, shipDate.addDays(rnd.between(5, 45)), total, 0.0, QStringLiteral("Check"),
                         QStringLiteral("clerk")});
        }
    }
    n.orderLines = line.rows();
    n.shipmentLines = shipmentLine.rows();
    n.payments = payment.rows();

    BulkLoad::Table& purchaseOrder = load.table(QStringLiteral("PurchaseOrder"),
                                                QStringLiteral("ID, VendorID, Status, PODate, ShipToLocationID, "
                                                               "SubTotal, Total, EnteredBy"));
    BulkLoad::Table& purchaseLine = load.table(QStringLiteral("PurchaseOrderItems"),
                                               QStringLiteral("POID, Row, ItemID, ItemName, Quantity, Received, "
                                                              "PriceEach, PriceExt"));
    // Built like the loop over orders and cut to the exact number in the same way. Fewer than ten
    // order lines give no purchase lines, and the loop is then skipped.
    written = 0;
    while (written < purchaseLines) {
        const qint64 poID = ++n.purchaseOrders;
        const int count = int(std::min<qint64>(rnd.between(1, 20), purchaseLines - written));
        written += count;
        // Purchase orders of past months are received and closed; the recent ones open.
        const QDate poDate = kFirstDay.addDays(rnd.between(0, dayRange));
        const double p = rnd.fraction();
        // One draw p decides the status. After 180 days 4 in 100 are void, 2 open and 94 closed;
        // for younger ones it is 4, 50 and 46.
        const double openShare = poDate.daysTo(kLastDay) > 180 ? 0.02 : 0.5;
        const QString status = p < 0.04              ? QStringLiteral("Void")
                               : p < 0.04 + openShare ? QStringLiteral("Open")
                                                      : QStringLiteral("Closed");
        double subtotal = 0;
        for (int r = 1; r <= count; ++r) {
            const qint64 itemID = pickPopularItem(rnd, n.items);
            const double quantity = rnd.between(5, 100);
            // A closed purchase order has received all of its quantity. For the others, void ones
            // included, half of the lines have received nothing and the rest some number from 0 up
            // to the quantity.
            const double received = status == u"Closed" ? quantity : rnd.chance(0.5) ? 0.0 : double(rnd.between(0, int(quantity)));
            const double cost = rnd.between(20, 900);
            subtotal += quantity * cost;
            purchaseLine({poID, r, itemID, itemName(itemID), quantity, received, cost, quantity * cost});
        }
        // Written after its lines because the subtotal is known only when they have all been
        // drawn.
        purchaseOrder({poID, rnd.between(qint64(1), n.vendors), status, poDate, pickLocation(rnd, n.locations), subtotal, subtotal, QStringLiteral("clerk")});
    }
    n.purchaseLines = purchaseLine.rows();
    // Must come before the highest IDs are read below and before the commit, since the writers may
    // still hold rows and the dropped indexes are not yet made again.
    load.finish();

    // Rows inserted with their IDs: PostgreSQL's identity counters must move past them.
    if (db::engineOf(database) == db::Engine::PostgreSQL) {
        // The tables loaded with IDs of their own. Payments and the line tables are written
        // without an ID column and are not in the list. With 12 locations the counter is set to
        // 12, and the next location gets 13. The column is given in small letters because this
        // function takes its name literally.
        for (const char* table : {"Term", "Location", "Item", "Customer", "Vendor", "Orders", "Shipment", "Invoice",
                                  "PurchaseOrder"})
            db::exec(database, QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), "
                                              "(SELECT MAX(ID) FROM %2))")
                                   .arg(QString::fromLatin1(table).toLower(), QString::fromLatin1(table)));
    }
    tx.commit();
    // Taken once the rows are committed and the indexes exist, so that the query planner knows the
    // sizes of what has been loaded.
    updateStatistics(database);
    return n;
}

// Gives the query planner fresh statistics on the loaded tables. generate calls it at its end;
// addCustomers and addShippedOrder do not, so a caller that needs them after those must ask for
// them.
void updateStatistics(const QSqlDatabase& database)
{
    if (db::engineOf(database) == db::Engine::SQLite) {
        db::exec(database, QStringLiteral("ANALYZE"));
        return;
    }
    // On a server the benchmark's database is a schema among others (kept data, the tests' own):
    // its tables alone, each as the server's upkeep analyses it.
    QStringList tables;
    // Reads the first schema on the connection's search path, which openPostgreSQLSchema has set
    // to the benchmark's own. The names are quoted by the server because they are joined into the
    // text of a statement.
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT quote_ident(tablename) FROM pg_tables WHERE schemaname = current_schema()"));
    while (q.next())
        tables << q.value(0).toString();
    // Without the test an empty list would leave a bare ANALYZE, which takes in the whole database
    // and not just this schema.
    if (!tables.isEmpty())
        db::exec(database, QStringLiteral("ANALYZE %1").arg(tables.join(QStringLiteral(", "))));
}

// Adds count customers after those stored and returns how many were written. They refer to payment
// term 1, which must already be there, as generate leaves it.
qint64 addCustomers(const QSqlDatabase& database, qint64 count, quint32 seed)
{
    static const char* const kFirst[] = {"Ann", "Bob", "Cara", "Dev", "Eli", "Fay", "Gus", "Hana", "Ivo", "Jun"};
    static const char* const kKinds[] = {"Furniture", "Interiors", "Home", "Design", "Outlet", "Gallery"};
    Random rnd(seed);
    db::Transaction tx(database, db::Transaction::Lock::Immediate);
    const qint64 first = db::toId(db::scalar(database, QStringLiteral("SELECT MAX(ID) FROM Customer"))) + 1;
    BulkLoad load(database, {QStringLiteral("Customer")});
    BulkLoad::Table& customer = load.table(QStringLiteral("Customer"),
                                           QStringLiteral("ID, Name, Address1, Address2, City, State, Zip, Phone1, "
                                                          "Phone2, Cell, Fax, Email, Contact, Notes, TermsID, "
                                                          "Taxable, Inactive"));
    // All but the two flags follows from the ID: 1003 becomes "Client 1003 Interiors" with the
    // contact "Dev 26", as 1003 % 6 is 1, 1003 % 10 is 3 and 1003 % 977 is 26.
    for (qint64 id = first; id < first + count; ++id) {
        const QString contact = QStringLiteral("%1 %2").arg(QLatin1String(kFirst[id % 10])).arg(id % 977);
        customer({id, QStringLiteral("Client %1 %2").arg(id).arg(QLatin1String(kKinds[id % 6])),
                  QStringLiteral("%1 Market Street").arg(id % 900 + 1), QStringLiteral("Suite %1").arg(id % 40 + 1),
                  kCities[id % kCities.size()], kStates[id % kStates.size()], QStringLiteral("%1").arg(10000 + id % 89999),
                  QStringLiteral("555%1").arg(1000000 + id), QStringLiteral("556%1").arg(1000000 + id),
                  QStringLiteral("557%1").arg(1000000 + id), QStringLiteral("558%1").arg(1000000 + id),
                  QStringLiteral("buyer%1@client.test").arg(id), contact,
                  QStringLiteral("Deliver weekdays; account %1").arg(id * 7 % 100000), qint64(1), rnd.chance(0.3) ? 1 : 0,
                  rnd.chance(0.05) ? 1 : 0});
    }
    // The rows must be in the table before MAX(ID) is read for the identity counter. The writer
    // itself lives as long as the load, so its row count can still be returned after this.
    load.finish();
    if (db::engineOf(database) == db::Engine::PostgreSQL)
        db::exec(database, QStringLiteral("SELECT setval(pg_get_serial_sequence('customer', 'id'), (SELECT MAX(ID) FROM Customer))"));
    tx.commit();
    return customer.rows();
}

// Adds one order of a chosen shape for customer 1 at location 1 and returns its ID. It uses
// ordinary INSERTs and lets the database give the IDs, so it can follow generate. Status stays
// Open and Shipped stays 0 whatever the shipments carry.
qint64 addShippedOrder(const QSqlDatabase& database, int lines, int shipments)
{
    db::Transaction tx(database);
    // The limit of at least 1 keeps the remainder by items below from dividing by zero when no
    // item is stored.
    const qint64 items = std::max<qint64>(1, db::toId(db::scalar(database, QStringLiteral("SELECT MAX(ID) FROM Item"))));
    const qint64 orderID = db::insertReturningId(
        database, QStringLiteral("INSERT INTO Orders (OrderDate, CustomerID, Status, LocationID) VALUES (?, ?, ?, ?)"),
        {QDate(2024, 6, 1), qint64(1), QStringLiteral("Open"), qint64(1)});
    for (int r = 1; r <= lines; ++r)
        db::exec(database,
                 QStringLiteral("INSERT INTO OrderItems (OrderID, Row, ItemID, Quantity, Shipped, Status) "
                                "VALUES (?, ?, ?, ?, ?, ?)"),
                 {orderID, r, 1 + r % items, double(1 + r % 12), 0.0, QStringLiteral("Entered")});
    // Shipment s is dated 10 + s June, so up to 21 shipments have a valid date. The quantities run
    // through 0, 1 and 2: row 1 has 1, 2 and 0 in the first three shipments. Each shipment gets an
    // invoice without amounts.
    for (int s = 0; s < shipments; ++s) {
        const qint64 shipmentID = db::insertReturningId(
            database, QStringLiteral("INSERT INTO Shipment (OrderID, CustomerID, ShipDate) VALUES (?, ?, ?)"),
            {orderID, qint64(1), QDate(2024, 6, 10 + s)});
        for (int r = 1; r <= lines; ++r)
            db::exec(database, QStringLiteral("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty) VALUES (?, ?, ?, ?)"),
                     {shipmentID, orderID, r, double((r + s) % 3)});
        db::exec(database, QStringLiteral("INSERT INTO Invoice (ShipmentID, OrderID, CustomerID) VALUES (?, ?, ?)"),
                 {shipmentID, orderID, qint64(1)});
    }
    tx.commit();
    return orderID;
}

namespace {

// The databases whose connections are still open. Qt's SQL drivers must not outlive the
// application object, while a benchmark may keep its database in a static variable that is
// destroyed after main returns: the connections are closed when the application object goes.
QList<BenchDatabase*>& openDatabases()
{
    // Holds bare pointers and owns nothing: track() adds one and release() takes it out. A tracked
    // BenchDatabase must therefore stay at its address until it is released.
    static QList<BenchDatabase*> list;
    return list;
}

void releaseOpenDatabases()
{
    // A copy, because release() takes each database out of the shared list while this loop is
    // running.
    const QList<BenchDatabase*> open = openDatabases();
    for (BenchDatabase* database : open)
        database->release();
}

void track(BenchDatabase* database)
{
    // The static makes the routine be added once for the process, at the first database tracked,
    // however many follow.
    static const bool routineAdded = [] {
        qAddPostRoutine(releaseOpenDatabases);
        return true;
    }();
    Q_UNUSED(routineAdded);
    openDatabases().append(database);
}

QString postgresServer()
{
    // The benchmarks' own variable goes before the one of the tests. An empty result means that no
    // server is set, and the callers then do without PostgreSQL or stop.
    const QString server = qEnvironmentVariable("ORDERMGMT_BENCH_PG");
    return server.isEmpty() ? qEnvironmentVariable("ORDERMGMT_TEST_PG") : server;
}

// A connection's name as a word of a schema's or a file's name.
QString nameWord(const QString& connectionName)
{
    // Turns "Orders-1M" into "orders_1m". The result goes unquoted into CREATE SCHEMA, so just
    // small letters, digits and underscores may remain. Names that differ in other signs alone,
    // such as "a-b" and "a.b", end as the same word and must not be used side by side.
    return connectionName.toLower().replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
}

// ORDERMGMT_BENCH_KEEP names a folder: the generated data is kept there (SQLite) or in a schema
// named after it (PostgreSQL) and used again by the next run of the same scale, instead of being
// generated afresh. Empty when it is not set.
QString keptName(const QString& connectionName, qint64 lines)
{
    if (qEnvironmentVariable("ORDERMGMT_BENCH_KEEP").isEmpty())
        return {};
    // Connection "Orders-1M" with 100000 lines gives bench_kept_orders_1m_100000. The seed and the
    // generator's rules are no part of the name, so data kept before a change to them is used
    // again until it is removed.
    return QStringLiteral("bench_kept_%1_%2").arg(nameWord(connectionName)).arg(lines);
}

// The SQLite file opened as set-up opens it (write-ahead log); true when it was made now.
bool openSQLite(BenchDatabase& database, const QString& path, const QString& connectionName)
{
    // Asked before the connection is opened, because opening makes the file when it is missing.
    const bool made = !QFileInfo::exists(path);
    db::ConnectionSettings settings;
    settings.engine = db::Engine::SQLite;
    settings.database = path;
    database.connection = db::openConnection(settings, connectionName, db::OpenMode::CreateIfMissing);
    // Tracked as soon as the connection is open, so that a statement that throws after this still
    // ends in release() when the BenchDatabase is destroyed.
    track(&database);
    db::exec(database.connection, QStringLiteral("PRAGMA journal_mode = WAL"));
    return made;
}

// The schema of that name on the server, made when missing and then searched first; true when
// it was made now.
bool openPostgreSQLSchema(BenchDatabase& database, const QString& server, const QString& schemaName,
                          const QString& connectionName)
{
    database.connection = db::openConnection(db::parseConnectionString(server), connectionName);
    track(&database);
    const bool made = !db::exists(database.connection,
                                  QStringLiteral("SELECT 1 FROM information_schema.schemata WHERE schema_name = ?"),
                                  {schemaName});
    if (made)
        db::exec(database.connection, QStringLiteral("CREATE SCHEMA %1").arg(schemaName));
    // Table names without a schema are looked up there from now on, which lets the same statements
    // run on both engines. The setting belongs to this connection, so another one to the same
    // server has to make it again.
    db::exec(database.connection, QStringLiteral("SET search_path TO %1").arg(schemaName));
    return made;
}

// The program's tables in a database just made, as set-up makes them.
void createTables(const BenchDatabase& database, db::Engine engine)
{
    schema::createSchema(database.connection);
    if (engine == db::Engine::SQLite)
        db::exec(database.connection, QStringLiteral("PRAGMA optimize"));
}

// Made last, after the data has been committed, so its presence is the sign that a kept database
// is whole.
const QString kCountsTable = QStringLiteral("bench_generated_counts");

// The one order in which the counts are stored, shared by the table of the kept data and the file
// beside the shared database. A number is tied to its field by position alone, so a change of
// order makes data stored earlier read wrongly.
QList<qint64*> countFields(GeneratedCounts& c)
{
    return {&c.locations, &c.items,  &c.itemLocations, &c.customers,      &c.vendors,      &c.orders,      &c.orderLines,
            &c.shipments, &c.shipmentLines, &c.invoices, &c.payments, &c.purchaseOrders, &c.purchaseLines};
}

// Opens the kept database (made empty, with the program's tables, when it is not there yet);
// its counts are zero until a generation has finished in it.
std::unique_ptr<BenchDatabase> openKeptDatabase(db::Engine engine, const QString& connectionName, const QString& kept)
{
    auto result = std::make_unique<BenchDatabase>();
    bool made = false;
    if (engine == db::Engine::SQLite) {
        const QDir folder(qEnvironmentVariable("ORDERMGMT_BENCH_KEEP"));
        folder.mkpath(QStringLiteral("."));
        made = openSQLite(*result, folder.filePath(kept + QStringLiteral(".db")), connectionName);
    } else {
        // Without a server the result is null, and generatedDatabase then ends the program with
        // its message.
        const QString server = postgresServer();
        if (server.isEmpty())
            return nullptr;
        // pgSchema is left empty here, unlike in createPostgreSQLDatabase, and so release() closes
        // the connection without dropping the kept schema.
        made = openPostgreSQLSchema(*result, server, kept, connectionName);
    }
    if (made) {
        createTables(*result, engine);
        return result;
    }
    // Data kept by a program of an older schema, upgraded as ordermgmt-setup --upgrade would.
    if (schema::hasSchema(result->connection) && schema::storedVersion(result->connection) < schema::kVersion)
        schema::upgradeSchema(result->connection);
    // A database that was there before but has no table of counts comes from a run that stopped
    // before keepCounts. Its state is not known, so the program stops instead of generating into
    // it or measuring it.
    try {
        QSqlQuery q = db::exec(result->connection, QStringLiteral("SELECT * FROM %1").arg(kCountsTable));
        if (q.next())
            for (int i = 0; qint64* field : countFields(result->counts))
                *field = q.value(i++).toLongLong();
    } catch (const db::DbError&) {
        std::fprintf(stderr, "The kept data %s is not whole: remove it and run again\n", qPrintable(kept));
        std::exit(1);
    }
    return result;
}

// Called after generate, once per kept database: CREATE TABLE fails if the counts are already
// there. The columns are named c0, c1 and so on in the order of countFields, the same order in
// which openKeptDatabase reads them.
void keepCounts(BenchDatabase& database)
{
    QStringList columns, marks;
    QVariantList values;
    for (int i = 0; qint64* field : countFields(database.counts)) {
        columns << QStringLiteral("c%1 BIGINT").arg(i++);
        marks << QStringLiteral("?");
        values << *field;
    }
    db::exec(database.connection, QStringLiteral("CREATE TABLE %1 (%2)").arg(kCountsTable, columns.join(u',')));
    db::exec(database.connection, QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(kCountsTable, marks.join(u',')), values);
}

}  // namespace

void BenchDatabase::release()
{
    // Not in the list means never opened or already released. A second call, such as the
    // destructor's after the application object has gone, therefore touches neither the connection
    // nor Qt's drivers.
    if (!openDatabases().removeOne(this))
        return;
    // Read while the handle is still valid, because removeDatabase needs the name after the handle
    // has been given up.
    const QString name = connection.connectionName();
    // Set only for a schema made for this run. It is dropped while the connection is still open,
    // and a failure is reported without keeping the connection from being closed.
    if (!pgSchema.isEmpty()) {
        try {
            db::exec(connection, QStringLiteral("DROP SCHEMA %1 CASCADE").arg(pgSchema));
        } catch (const db::DbError& e) {
            std::fprintf(stderr, "The benchmark schema %s was not dropped: %s\n", qPrintable(pgSchema), e.what());
        }
    }
    connection.close();
    // Qt wants no handle to a connection left when it is removed, so the member is emptied first.
    // Copies held elsewhere, such as MainMod::g_Connection, must be let go before release() is
    // called.
    connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

BenchDatabase::~BenchDatabase()
{
    // The body of a destructor runs before the members are destroyed, so the connection is closed
    // before the temporary folder with the database file is deleted.
    release();
}

std::unique_ptr<BenchDatabase> createSQLiteDatabase(const QString& connectionName)
{
    auto result = std::make_unique<BenchDatabase>();
    result->folder = std::make_unique<QTemporaryDir>();
    openSQLite(*result, result->folder->filePath(QStringLiteral("bench.db")), connectionName);
    createTables(*result, db::Engine::SQLite);
    return result;
}

std::unique_ptr<BenchDatabase> createPostgreSQLDatabase(const QString& connectionName)
{
    const QString server = postgresServer();
    if (server.isEmpty())
        return nullptr;
    auto result = std::make_unique<BenchDatabase>();
    // The process ID keeps programs that run at the same time on one server apart: process 4321
    // with "Orders-1M" uses bench_4321_orders_1m.
    const QString schemaName = QStringLiteral("bench_%1_%2").arg(QCoreApplication::applicationPid()).arg(nameWord(connectionName));
    openPostgreSQLSchema(*result, server, schemaName, connectionName);
    // Set before the tables are made, so that the schema is dropped again if making them throws.
    result->pgSchema = schemaName;
    createTables(*result, db::Engine::PostgreSQL);
    return result;
}

// With ORDERMGMT_BENCH_SHARE set, the data of a scale is generated once into that folder and each
// call works on a copy of its own, so changes made by one benchmark do not reach another. Without
// it the data is generated afresh in a temporary folder.
std::unique_ptr<BenchDatabase> generatedSQLiteDatabase(const QString& connectionName, qint64 lines)
{
    const QString share = qEnvironmentVariable("ORDERMGMT_BENCH_SHARE");
    if (share.isEmpty()) {
        auto result = createSQLiteDatabase(connectionName);
        result->counts = generate(result->connection, lines);
        return result;
    }
    const QDir folder(share);
    const QString file = folder.filePath(QStringLiteral("business_%1.db").arg(lines));
    // The counts, written once the file is whole and closed: without them the file is made again.
    const QString countsFile = file + QStringLiteral(".counts");
    // The counts file decides, not the database file: a database without it is what a broken run
    // left behind, and it is deleted before a new one is made.
    if (!QFileInfo::exists(countsFile)) {
        folder.mkpath(QStringLiteral("."));
        QFile::remove(file);
        BenchDatabase made;
        // Opened under a name of its own, so that the copy can be opened under the caller's
        // connection name below.
        openSQLite(made, file, connectionName + QStringLiteral("_shared"));
        createTables(made, db::Engine::SQLite);
        QElapsedTimer timer;
        timer.start();
        GeneratedCounts counts = generate(made.connection, lines);
        // Closing the last connection moves the write-ahead log into the file and removes it.
        made.release();
        std::fprintf(stderr, "SQLite: generated in %.1f s for the programs of the run (%s)\n", timer.elapsed() / 1000.0,
                     qPrintable(file));
        QStringList numbers;
        for (qint64* field : countFields(counts))
            numbers << QString::number(*field);
        QFile out(countsFile);
        if (!out.open(QIODevice::WriteOnly) || out.write(numbers.join(u' ').toLatin1()) < 0 || !out.flush()) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(countsFile));
            std::exit(1);
        }
    }
    auto result = std::make_unique<BenchDatabase>();
    result->folder = std::make_unique<QTemporaryDir>();
    const QString copy = result->folder->filePath(QStringLiteral("bench.db"));
    QFile in(countsFile);
    // A file that cannot be read gives an empty list, which fails the comparison of sizes below
    // and ends the program like a file with too few numbers.
    const QList<QByteArray> numbers = in.open(QIODevice::ReadOnly) ? in.readAll().split(' ') : QList<QByteArray>();
    const QList<qint64*> fields = countFields(result->counts);
    // The sizes are compared first, so nothing is copied when the counts do not fit, and the loop
    // below can index both lists together.
    if (numbers.size() != fields.size() || !QFile::copy(file, copy)) {
        std::fprintf(stderr, "Cannot copy the run's generated data %s: remove it and run again\n", qPrintable(file));
        std::exit(1);
    }
    for (qsizetype i = 0; i < fields.size(); ++i)
        *fields[i] = numbers[i].toLongLong();
    // The copy brings its tables and rows with it, so createTables is not called; opening sets the
    // write-ahead log as for a new file.
    openSQLite(*result, copy, connectionName);
    return result;
}

// Takes the --lines options out of the arguments so that whatever parses them next does not meet
// them. "prog --lines=1000,5000 --x" returns 1000 and 5000 and leaves "prog --x". Several options
// add up, and "--lines=" without a number gives the defaults.
QList<qint64> takeLinesOption(int* argc, char** argv, const QList<qint64>& defaults)
{
    const QString prefix = QStringLiteral("--lines=");
    QList<qint64> result;
    int out = 1;
    for (int i = 1; i < *argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (!arg.startsWith(prefix)) {
            // The arguments kept are moved down in place. As out never passes i, none is
            // overwritten before it has been read; the program's name at index 0 stays.
            argv[out++] = argv[i];
            continue;
        }
        for (const QString& part : arg.mid(prefix.size()).split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const qint64 lines = part.toLongLong(&ok);
            if (!ok || lines <= 0) {
                std::fprintf(stderr, "--lines takes whole numbers of order lines, such as --lines=100000,1000000\n");
                std::exit(2);
            }
            result << lines;
        }
    }
    *argc = out;
    // Keeps the null pointer that ends argv by convention. out is at most the original count, so
    // this stays inside the array.
    argv[out] = nullptr;
    return result.isEmpty() ? defaults : result;
}

QString describe(const GeneratedCounts& c)
{
    // Each arg() fills the lowest marker still left, so the calls must stand in the order of the
    // numbers. The counts contain no percent sign that could be taken for a marker.
    return QStringLiteral("%1 order lines in %2 orders; %3 shipments with %4 lines; %5 invoices; %6 payments; "
                          "%7 purchase orders with %8 lines; %9 items at %10 locations (%11 counter rows); "
                          "%12 customers; %13 vendors")
        .arg(c.orderLines)
        .arg(c.orders)
        .arg(c.shipments)
        .arg(c.shipmentLines)
        .arg(c.invoices)
        .arg(c.payments)
        .arg(c.purchaseOrders)
        .arg(c.purchaseLines)
        .arg(c.items)
        .arg(c.locations)
        .arg(c.itemLocations)
        .arg(c.customers)
        .arg(c.vendors);
}

// Fills the slot at the first call and returns the same database afterwards: with a filled slot
// the scale, the engine and signIn are not looked at again. A caller who wants another scale must
// empty the slot first.
BenchDatabase& generatedDatabase(std::unique_ptr<BenchDatabase>& slot, const QString& connectionName, qint64 lines,
                                 bool signIn, db::Engine engine)
{
    if (!slot) {
        const QString kept = keptName(connectionName, lines);
        if (!kept.isEmpty())
            slot = openKeptDatabase(engine, connectionName, kept);
        // Three cases meet here: an empty slot, when nothing is kept or no server is set; a kept
        // database just made, whose counts are still 0; and kept data that can be used as it is.
        // The first two need a generation.
        if (!slot || slot->counts.orderLines == 0) {
            QElapsedTimer timer;
            timer.start();
            // A kept SQLite database just made already fills the slot, so it goes to the other
            // branch and is generated in place; the shared file is used only when nothing is kept.
            if (!slot && engine == db::Engine::SQLite) {
                slot = generatedSQLiteDatabase(connectionName, lines);
            } else {
                if (!slot)
                    slot = createPostgreSQLDatabase(connectionName);
                if (!slot) {
                    std::fprintf(stderr, "No PostgreSQL server: set ORDERMGMT_BENCH_PG\n");
                    std::exit(1);
                }
                slot->counts = generate(slot->connection, lines);
            }
            std::fprintf(stderr, "%s: generated in %.1f s: %s\n", engineName(engine), timer.elapsed() / 1000.0,
                         qPrintable(describe(slot->counts)));
            // Comes after the generation has finished, since the counts mark the kept data as
            // whole for the next run.
            if (!kept.isEmpty())
                keepCounts(*slot);
        } else {
            std::fprintf(stderr, "%s: the data kept as %s: %s\n", engineName(engine), qPrintable(kept),
                         qPrintable(describe(slot->counts)));
        }
        // Puts the connection and an administrator into the program's globals, so that code
        // reading them works on this database. g_Connection is then a second handle to the
        // connection; releaseProgramDatabase gives it up before the slot is emptied.
        if (signIn) {
            MainMod::g_Connection = slot->connection;
            MainMod::g_UserType = QStringLiteral("Admin");
            MainMod::g_UserName = QStringLiteral("bench");
        }
    }
    return *slot;
}

QList<db::Engine> enginesToMeasure(const char* program)
{
    if (!postgresServer().isEmpty())
        return {db::Engine::SQLite, db::Engine::PostgreSQL};
    std::fprintf(stderr, "%s: set ORDERMGMT_BENCH_PG to a PostgreSQL server to measure it too\n", program);
    return {db::Engine::SQLite};
}

const char* engineName(db::Engine engine)
{
    return engine == db::Engine::SQLite ? "SQLite" : "PostgreSQL";
}

// Undoes a generatedDatabase call made with signIn. The order matters: the windows go first, then
// the global handle, and the slot last, because Qt wants no user of a connection left when it is
// removed.
void releaseProgramDatabase(std::unique_ptr<BenchDatabase>& slot)
{
    toolkit::closeAllWindows();
    // Runs the deletions that deleteLater() has put off. They would otherwise wait for an event
    // loop, and the objects could outlive the connection they use.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainMod::g_Connection = QSqlDatabase();
    slot.reset();
}

}  // namespace benchsupport
