// Two workstations working the same purchase order, the same order and its shipments for a
// few seconds, as two threads with a connection each and as two processes: afterwards every
// receipt and shipment a save reported is stored, and every stock counter and shipped quantity
// is what the documents make it (the counter rebuild finds nothing to change).
#include "db/Database.h"
#include "inventory/InventoryRebuild.h"
#include "purchasing/PurchaseOrders.h"
#include "sales/Orders.h"
#include "shipping/Shipments.h"
#include "support/ChildProcess.h"
#include "support/OpenedDocuments.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTextStream>
#include <QThread>

#include <thread>

using testsupport::s;

namespace {

constexpr int kMilliseconds = 2500;
constexpr int kLines = 3;

// The documents both workstations work on.
struct Documents {
    qint64 purchaseOrder = 0;
    qint64 order = 0;
};

// What one workstation's saves reported.
struct Report {
    QStringList receipts;      // "receipt number:line" of each receipt a save recorded
    QList<qint64> shipments;   // each shipment a save stored
    int orderSaves = 0;        // order saves that went through
    int refused = 0;           // saves refused for a save that came in between
    QString failure;           // a save that failed otherwise; the workstation stopped there

    // One line per fact, for a child process's output.
    QStringList lines() const
    {
        QStringList out;
        for (const QString& r : receipts)
            out << s("receipt ") + r;
        for (qint64 id : shipments)
            out << s("shipment %1").arg(id);
        out << s("orders %1").arg(orderSaves) << s("refused %1").arg(refused);
        if (!failure.isEmpty())
            out << s("failure ") + failure.simplified();
        return out;
    }
    static Report parse(const QString& output)
    {
        Report r;
        for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString word = line.section(QLatin1Char(' '), 0, 0);
            const QString rest = line.section(QLatin1Char(' '), 1);
            if (word == u"receipt")
                r.receipts << rest;
            else if (word == u"shipment")
                r.shipments << rest.toLongLong();
            else if (word == u"orders")
                r.orderSaves = rest.toInt();
            else if (word == u"refused")
                r.refused = rest.toInt();
            else if (word == u"failure")
                r.failure = rest;
        }
        return r;
    }
};

// One workstation: in turn, receives one more unit on a line of the purchase order, changes
// the order's memo and a line's status, and ships one unit of a line, each through the
// document as its window opens and saves it, with a short pause after each as a user makes;
// until the time is up. A refused save is tried again on the document opened afresh, as the
// user told to open it again would. The pauses differ by chance, so that the two
// workstations do not keep one step apart with the same one always saving second; and a
// workstation that has saved nothing yet when the time is up goes on a little longer, so a
// busy machine does not leave it without a save.
Report work(const QSqlDatabase& c, const Documents& d, const QString& name, int milliseconds)
{
    Report r;
    QRandomGenerator pauses(quint32(qHash(name)));
    QElapsedTimer clock;
    clock.start();
    const auto goOn = [&] {
        const bool savedNothing = r.receipts.isEmpty() && r.shipments.isEmpty() && r.orderSaves == 0;
        return clock.elapsed() < milliseconds || (savedNothing && clock.elapsed() < 8 * milliseconds);
    };
    try {
        for (int step = 0; goOn(); ++step) {
            const int refusedBefore = r.refused;
            const int line = (step / 3) % kLines;
            if (step % 3 == 0) {
                purchasing::SaveInput in = testsupport::purchaseOrderAsOpened(c, d.purchaseOrder, name);
                purchasing::Line& l = in.lines[line];
                l[purchasing::ColReceived] = QString::number(l[purchasing::ColReceived].toDouble() + 1);
                const purchasing::SaveResult saved = purchasing::savePurchaseOrder(c, in);
                if (saved.changed)
                    ++r.refused;
                else
                    r.receipts << s("%1:%2").arg(saved.receiptNumber).arg(l[purchasing::ColRow]);
            } else if (step % 3 == 1) {
                testsupport::OpenedOrder o = testsupport::orderAsOpened(c, d.order);
                o.header.memo = s("%1 step %2").arg(name).arg(step);
                o.lines[line].status = step % 2 ? s("Done") : s("Entered");
                const sales::SaveResult saved = sales::saveOrder(c, o.header, o.lines, name);
                if (saved == sales::SaveResult::Changed)
                    ++r.refused;
                else if (saved == sales::SaveResult::Updated)
                    ++r.orderSaves;
                else
                    throw db::DbError("the order save answered " + std::to_string(int(saved)));
            } else {
                const shipping::ShipmentEntry entry = testsupport::newShipmentAsOpened(c, d.order, {{line + 1, 1}});
                const shipping::SaveResult saved = shipping::saveShipment(c, entry, name);
                if (saved.outcome == shipping::SaveOutcome::Changed)
                    ++r.refused;
                else if (saved.outcome == shipping::SaveOutcome::Saved)
                    r.shipments << saved.shipmentId;
                else
                    throw db::DbError("the shipment save answered " + std::to_string(int(saved.outcome)));
            }
            if (r.refused > refusedBefore)
                --step;
            QThread::msleep(5 + pauses.bounded(20));
        }
    } catch (const std::exception& e) {
        r.failure = QString::fromUtf8(e.what());
    }
    return r;
}

// The child process: arguments connection string, schema (may be empty), purchase order,
// order, name, milliseconds; the report on its standard output.
int workstationChild(const QStringList& args)
{
    if (args.size() < 6)
        return 2;
    Report r;
    {
        QSqlDatabase c = db::openConnection(db::parseConnectionString(args[0]), s("workstation"));
        if (!args[1].isEmpty())
            db::exec(c, s("SET search_path TO %1").arg(args[1]));
        r = work(c, {args[2].toLongLong(), args[3].toLongLong()}, args[4], args[5].toInt());
        c.close();
    }
    QSqlDatabase::removeDatabase(s("workstation"));
    QTextStream out(stdout);
    for (const QString& line : r.lines())
        out << line << '\n';
    out.flush();
    return 0;
}

const bool g_childRegistered = testsupport::registerChildRoutine(s("workstation"), workstationChild);

class TwoWorkstationsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        const auto id = [this](const char* sql) { return db::insertReturningId(conn(), s(sql), {}); };
        const qint64 customer = id("INSERT INTO Customer (Name, Inactive) VALUES ('Acme', 0)");
        const qint64 terms = id("INSERT INTO Term (Name, DueDays) VALUES ('Net 30', 30)");
        location = id("INSERT INTO Location (Name) VALUES ('Main')");
        const qint64 vendor = id("INSERT INTO Vendor (Name) VALUES ('Bolt Co')");
        QList<qint64> items;
        for (int i = 1; i <= kLines; ++i)
            items << db::insertReturningId(conn(), s("INSERT INTO Item (Name, Inactive, Cubes) VALUES (?, 0, 1)"),
                                           {s("Item %1").arg(i)});

        // The purchase order, saved new: everything on order.
        purchasing::SaveInput po;
        po.vendorId = vendor;
        po.locationId = location;
        po.poDate = po.shipDate = po.today = QDate::currentDate();
        po.userName = s("setup");
        for (int i = 0; i < kLines; ++i) {
            purchasing::Line l = {QString::number(i + 1), s("Item %1").arg(i + 1), QString(), s("100000"), s("0"), s("2"),
                                  QString(), s("1"), QString(), s("1"), QString(), QString::number(items[i])};
            purchasing::recomputeExtensions(l);
            po.lines << l;
        }
        documents.purchaseOrder = purchasing::savePurchaseOrder(conn(), po).poId;

        // The order, saved new, dated today so that the counter rebuild takes it in.
        sales::OrderHeader h;
        h.orderDate = h.requestedShipDate = QDate::currentDate();
        h.customerId = customer;
        h.termsId = terms;
        h.status = s("Open");
        QList<sales::OrderLine> lines;
        for (int i = 0; i < kLines; ++i) {
            sales::OrderLine l;
            l.row = i + 1;
            l.itemName = s("Item %1").arg(i + 1);
            l.quantity = 100000;
            l.priceEach = 3;
            l.status = s("Entered");
            l.itemId = items[i];
            lines << l;
        }
        sales::saveOrder(conn(), h, lines, s("setup"), location);
        documents.order = h.id;
    }

    // Every counter of every item and location, and every shipped quantity of the order.
    QStringList counters() const
    {
        QStringList out;
        QSqlQuery q = db::exec(conn(), s("SELECT ItemID, LocationID, Quantity, OnOrder FROM ItemLocation "
                                         "ORDER BY ItemID, LocationID"));
        while (q.next())
            out << s("item %1 at %2: %3 on hand, %4 on order")
                       .arg(db::toId(q.value(0)))
                       .arg(db::toId(q.value(1)))
                       .arg(db::toNumber(q.value(2)))
                       .arg(db::toNumber(q.value(3)));
        QSqlQuery shipped = db::exec(conn(), s("SELECT Row, Shipped FROM OrderItems WHERE OrderID = ? ORDER BY Row"),
                                     {documents.order});
        while (shipped.next())
            out << s("line %1: %2 shipped").arg(db::toId(shipped.value(0))).arg(db::toNumber(shipped.value(1)));
        return out;
    }

    // What the two reports say was saved is stored, nothing more, and every figure follows
    // from the documents.
    void expectEverythingAddsUp(const QList<Report>& reports) const
    {
        QSet<QString> receipts;
        QSet<qint64> shipments;
        for (const Report& r : reports) {
            EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
            EXPECT_GT(r.receipts.size() + r.shipments.size() + r.orderSaves, 0)
                << "each workstation saved something; " << r.refused << " saves refused";
            for (const QString& receipt : r.receipts) {
                EXPECT_FALSE(receipts.contains(receipt)) << "one receipt reported twice";
                receipts.insert(receipt);
            }
            shipments.unite(QSet<qint64>(r.shipments.cbegin(), r.shipments.cend()));
        }

        EXPECT_FALSE(receipts.isEmpty());
        EXPECT_FALSE(shipments.isEmpty());

        // Receipts: each one reported is stored with its one unit, and there are no others.
        QSet<QString> stored;
        QSqlQuery q = db::exec(conn(), s("SELECT PODateCount, Row, Received FROM PurchaseOrderReceiptHistory WHERE POID = ?"),
                               {documents.purchaseOrder});
        while (q.next()) {
            stored << s("%1:%2").arg(db::toId(q.value(0))).arg(db::toId(q.value(1)));
            EXPECT_EQ(db::toNumber(q.value(2)), 1);
        }
        EXPECT_EQ(stored, receipts);

        // Each line received what its receipts say, on hand and on order follow.
        QSqlQuery lines = db::exec(conn(),
                                   s("SELECT i.Row, i.Quantity, i.Received, "
                                     "(SELECT SUM(h.Received) FROM PurchaseOrderReceiptHistory h WHERE h.POID = i.POID "
                                     "AND h.Row = i.Row), l.Quantity, l.OnOrder FROM PurchaseOrderItems i "
                                     "INNER JOIN ItemLocation l ON l.ItemID = i.ItemID AND l.LocationID = ? "
                                     "WHERE i.POID = ?"),
                                   {location, documents.purchaseOrder});
        int poLines = 0;
        while (lines.next()) {
            ++poLines;
            SCOPED_TRACE("purchase order line " + lines.value(0).toString().toStdString());
            const double received = db::toNumber(lines.value(2));
            EXPECT_EQ(received, db::toNumber(lines.value(3)));
            EXPECT_EQ(db::toNumber(lines.value(4)), received) << "on hand";
            EXPECT_EQ(db::toNumber(lines.value(5)), db::toNumber(lines.value(1)) - received) << "on order";
        }
        EXPECT_EQ(poLines, kLines);

        // Shipments: each one reported is stored with its invoice, and there are no others;
        // each line's shipped quantity is the sum of its shipment lines.
        QSet<qint64> storedShipments;
        QSqlQuery sh = db::exec(conn(), s("SELECT s.ID, (SELECT COUNT(*) FROM Invoice v WHERE v.ShipmentID = s.ID), "
                                          "(SELECT SUM(Qty) FROM ShipmentItems si WHERE si.ShipmentID = s.ID) "
                                          "FROM Shipment s WHERE s.OrderID = ?"),
                                {documents.order});
        while (sh.next()) {
            storedShipments << db::toId(sh.value(0));
            EXPECT_EQ(db::toId(sh.value(1)), 1) << "one invoice";
            EXPECT_EQ(db::toNumber(sh.value(2)), 1) << "one unit";
        }
        EXPECT_EQ(storedShipments, shipments);
        EXPECT_EQ(db::toId(db::scalar(conn(),
                                      s("SELECT COUNT(*) FROM OrderItems i WHERE i.OrderID = ? AND COALESCE(i.Shipped, 0) <> "
                                        "COALESCE((SELECT SUM(Qty) FROM ShipmentItems si WHERE si.OrderID = i.OrderID "
                                        "AND si.Row = i.Row), 0)"),
                                      {documents.order})),
                  0);

        // The counter rebuild, which recomputes from the documents, finds nothing to change.
        const QStringList before = counters();
        MainMod::RebuildInventoryNumbers(conn());
        EXPECT_EQ(counters(), before);
    }

    Documents documents;
    qint64 location = 0;
};

TEST_P(TwoWorkstationsTest, TwoConnectionsLoseAndRepeatNothing)
{
    QList<Report> reports(2);
    const auto workstation = [&](int n) {
        const QString name = s("workstation %1").arg(n);
        {
            QSqlDatabase c = database().openSecond(name);
            reports[n] = work(c, documents, name, kMilliseconds);
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    expectEverythingAddsUp(reports);
}

TEST_P(TwoWorkstationsTest, TwoProcessesLoseAndRepeatNothing)
{
    const auto start = [&](const QString& name) {
        return testsupport::startChild(s("workstation"),
                                       {database().connectionString(), database().schemaName(),
                                        QString::number(documents.purchaseOrder), QString::number(documents.order), name,
                                        QString::number(kMilliseconds)});
    };
    const auto a = start(s("process 1"));
    const auto b = start(s("process 2"));
    QList<Report> reports;
    for (QProcess* child : {a.get(), b.get()}) {
        ASSERT_TRUE(child->waitForFinished(60000)) << "the workstation ends";
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        reports << Report::parse(QString::fromUtf8(child->readAllStandardOutput()));
    }
    expectEverythingAddsUp(reports);
}

}  // namespace

INSTANTIATE_DB_TEST(TwoWorkstationsTest);
