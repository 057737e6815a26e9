// Two workstations working the same purchase order, the same order and its shipments for a
// few seconds, as two threads with a connection each and as two processes, while a third (the
// bookkeeper's) sends the invoices to the accounting package and updates and removes them
// there: afterwards every receipt and shipment a save reported is stored, every shipment a
// delete reported is gone, every stock counter and shipped quantity is what the documents make
// it (the counter rebuild finds nothing to change), and every invoice the package holds has
// there what the database holds, or is still marked as needing an update.
#include "accounting/LocalLedger.h"
#include "accounting/QBSync.h"
#include "db/Database.h"
#include "inventory/InventoryRebuild.h"
#include "purchasing/PurchaseOrders.h"
#include "sales/Orders.h"
#include "shipping/Shipments.h"
#include "support/ChildProcess.h"
#include "support/OpenedDocuments.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"
#include "grid/FlexGrid.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <atomic>
#include <cmath>
#include <functional>
#include <iostream>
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

// What one workstation's saves and deletes reported.
struct Report {
    QStringList receipts;      // "receipt number:line" of each receipt a save recorded
    QList<qint64> shipments;   // each shipment a save stored
    QList<qint64> deleted;     // each of its shipments a delete removed
    int orderSaves = 0;        // order saves that went through
    int shipmentResaves = 0;   // stored shipments saved again with another freight
    int rebilled = 0;          // invoices billed again by order saves that gave a shipped line a new price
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
        for (qint64 id : deleted)
            out << s("deleted %1").arg(id);
        out << s("orders %1").arg(orderSaves) << s("resaves %1").arg(shipmentResaves) << s("rebilled %1").arg(rebilled)
            << s("refused %1").arg(refused);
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
            else if (word == u"deleted")
                r.deleted << rest.toLongLong();
            else if (word == u"orders")
                r.orderSaves = rest.toInt();
            else if (word == u"resaves")
                r.shipmentResaves = rest.toInt();
            else if (word == u"rebilled")
                r.rebilled = rest.toInt();
            else if (word == u"refused")
                r.refused = rest.toInt();
            else if (word == u"failure")
                r.failure = rest;
        }
        return r;
    }
};

// One workstation: in turn, receives one more unit on a line of the purchase order, changes
// the order's memo, a line's status and its price (a new one each time round, which bills its
// shipments again), ships one unit of a line, saves the order's latest shipment again
// with another freight and now and then a miscellaneous credit that turns its invoice into a
// credit memo (which changes its invoice), and then either deletes the oldest shipment it saved
// or saves the latest again; each through the document as its window
// opens and saves or deletes it, with a short pause after each as a user makes; until the
// time is up. A refused save or delete is tried again on the document opened afresh, as the
// user told to open it again would. The pauses differ by chance, so that the two workstations do not keep
// one step apart with the same one always saving second; and a workstation that has saved
// nothing yet, or billed no shipment again, when the time is up goes on a little longer, so a
// busy machine does not leave it without either.
Report work(const QSqlDatabase& c, const Documents& d, const QString& name, int milliseconds)
{
    Report r;
    QRandomGenerator pauses(quint32(qHash(name)));
    QElapsedTimer clock;
    clock.start();
    const auto goOn = [&] {
        const bool savedNothing = r.receipts.isEmpty() && r.shipments.isEmpty() && r.orderSaves == 0;
        return clock.elapsed() < milliseconds || ((savedNothing || r.rebilled == 0) && clock.elapsed() < 8 * milliseconds);
    };
    const auto saveLatestShipmentAgain = [&](int step) {
        const qint64 latest = db::toId(db::scalar(c, s("SELECT MAX(ID) FROM Shipment WHERE OrderID = ?"), {d.order}));
        if (latest == 0)
            return;
        std::optional<shipping::ShipmentEntry> entry = testsupport::shipmentAsOpened(c, latest);
        if (!entry) {
            ++r.refused;  // deleted between the list and the opening
            return;
        }
        entry->freight = 1 + step % 23;
        entry->miscellaneous = step % 3 == 0 ? -50 : 0;  // the total crosses zero one way or the other
        entry->total = entry->subtotal + entry->tax + entry->freight + entry->miscellaneous;
        const shipping::SaveResult saved = shipping::saveShipment(c, *entry, name);
        if (saved.outcome == shipping::SaveOutcome::Changed || saved.outcome == shipping::SaveOutcome::ShipmentMissing)
            ++r.refused;
        else if (saved.outcome == shipping::SaveOutcome::Saved)
            ++r.shipmentResaves;
        else
            throw db::DbError("the shipment save answered " + std::to_string(int(saved.outcome)));
    };
    const auto deleteOldestShipment = [&] {
        for (qint64 id : std::as_const(r.shipments)) {
            if (r.deleted.contains(id))
                continue;
            const std::optional<shipping::ShipmentEntry> opened = testsupport::shipmentAsOpened(c, id);
            if (!opened)
                throw db::DbError("a shipment this workstation saved is gone");
            const shipping::DeleteOutcome outcome = shipping::deleteShipment(c, id, opened->loaded);
            if (outcome == shipping::DeleteOutcome::Changed)
                ++r.refused;
            else if (outcome == shipping::DeleteOutcome::Deleted)
                r.deleted << id;
            else
                throw db::DbError("the shipment delete answered " + std::to_string(int(outcome)));
            return;
        }
    };
    try {
        for (int step = 0; goOn(); ++step) {
            const int refusedBefore = r.refused;
            const int line = (step / 5) % kLines;
            if (step % 5 == 0) {
                purchasing::SaveInput in = testsupport::purchaseOrderAsOpened(c, d.purchaseOrder, name);
                purchasing::Line& l = in.lines[line];
                l[purchasing::ColReceived] = QString::number(l[purchasing::ColReceived].toDouble() + 1);
                const purchasing::SaveResult saved = purchasing::savePurchaseOrder(c, in);
                if (saved.changed)
                    ++r.refused;
                else
                    r.receipts << s("%1:%2").arg(saved.receiptNumber).arg(l[purchasing::ColRow]);
            } else if (step % 5 == 1) {
                testsupport::OpenedOrder o = testsupport::orderAsOpened(c, d.order);
                o.header.memo = s("%1 step %2").arg(name).arg(step);
                o.lines[line].status = step % 2 ? s("Done") : s("Entered");
                o.lines[line].priceEach = 3 + (step / 5) % 4;
                sales::SaveReport report;
                const sales::SaveResult saved = sales::saveOrder(c, o.header, o.lines, name, {.taxRate = 0.0825}, &report);
                if (saved == sales::SaveResult::Changed)
                    ++r.refused;
                else if (saved == sales::SaveResult::Updated) {
                    ++r.orderSaves;
                    r.rebilled += int(report.rebilled.size());
                }
                else
                    throw db::DbError("the order save answered " + std::to_string(int(saved)));
            } else if (step % 5 == 2) {
                const shipping::ShipmentEntry entry = testsupport::newShipmentAsOpened(c, d.order, {{line + 1, 1}});
                const shipping::SaveResult saved = shipping::saveShipment(c, entry, name);
                if (saved.outcome == shipping::SaveOutcome::Changed)
                    ++r.refused;
                else if (saved.outcome == shipping::SaveOutcome::Saved)
                    r.shipments << saved.shipmentId;
                else
                    throw db::DbError("the shipment save answered " + std::to_string(int(saved.outcome)));
            } else if (step % 5 == 3 || (step / 5) % 2 == 0) {
                saveLatestShipmentAgain(step);
            } else {
                deleteOldestShipment();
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

// The bookkeeper's workstation: the synchronisation window's send, update and removal runs,
// one after another, each over every row its grid lists, ticked with Select All.
struct Bookkeeping {
    int inStep = 0;   // invoices stored in the package as they are stored in the database
    int changed = 0;  // invoices that changed while they were sent, left marked for update
    int gone = 0;     // invoices deleted after the grid was filled
    int removed = 0;  // documents of deleted invoices taken out of the package
    int passes = 0;
    QString failure;  // the first row that failed otherwise

    void keep(const QSqlDatabase& c, accounting::AccountingControls& controls)
    {
        const auto run = [&](const QStringList& headers, const QList<QStringList>& rows, int resultColumn,
                             void (*runRows)(grid::FlexGrid&, accounting::AccountingControls&, const QSqlDatabase&)) {
            grid::FlexGrid grid;
            grid.FillList(headers, rows);
            for (int r = 1; r < grid.Rows(); ++r)
                grid.setTextMatrix(r, 0, s("True"));
            runRows(grid, controls, c);
            for (int r = 1; r < grid.Rows(); ++r) {
                const QString result = grid.TextMatrix(r, resultColumn);
                if (resultColumn == accounting::delcol::Result && (result == u"Successful" || result == u"Errors"))
                    ++removed;
                else if (result == u"Successful")
                    ++inStep;
                else if (result == u"The invoice changed while it was sent: it stays marked as needing an update.")
                    ++changed;
                else if (result == u"Error with invoice.")
                    ++gone;
                else if (failure.isEmpty())
                    failure = s("row %1 of %2: \"%3\"").arg(r).arg(grid.Rows() - 1).arg(result);
            }
        };
        run(accounting::invoiceGridHeaders(), accounting::newInvoiceRows(c), accounting::col::Result,
            accounting::SendNewInvoices);
        run(accounting::invoiceGridHeaders(), accounting::updateInvoiceRows(c), accounting::col::Result,
            accounting::UpdateExistingInvoices);
        run(accounting::deleteGridHeaders(), accounting::deleteQueueRows(c), accounting::delcol::Result,
            accounting::RemoveOldInvoices);
        ++passes;
    }
};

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
        sales::saveOrder(conn(), h, lines, s("setup"), {.defaultLocationId = location});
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
        QSet<qint64> deleted;
        for (const Report& r : reports) {
            EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
            EXPECT_GT(r.receipts.size() + r.shipments.size() + r.orderSaves, 0)
                << "each workstation saved something; " << r.refused << " saves refused";
            for (const QString& receipt : r.receipts) {
                EXPECT_FALSE(receipts.contains(receipt)) << "one receipt reported twice";
                receipts.insert(receipt);
            }
            shipments.unite(QSet<qint64>(r.shipments.cbegin(), r.shipments.cend()));
            for (qint64 id : r.deleted) {
                EXPECT_TRUE(r.shipments.contains(id)) << "a workstation deletes only shipments it saved";
                EXPECT_FALSE(deleted.contains(id)) << "one shipment deleted twice";
                deleted.insert(id);
            }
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

        // Shipments: each one reported and not deleted is stored with its invoice, and there
        // are no others; each line's shipped quantity is the sum of its shipment lines.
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
        EXPECT_EQ(storedShipments, shipments - deleted);
        EXPECT_EQ(db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM Invoice WHERE ShipmentID NOT IN (SELECT ID FROM Shipment)"))), 0)
            << "a deleted shipment's invoice is gone with it";
        EXPECT_EQ(db::toId(db::scalar(conn(),
                                      s("SELECT COUNT(*) FROM OrderItems i WHERE i.OrderID = ? AND COALESCE(i.Shipped, 0) <> "
                                        "COALESCE((SELECT SUM(Qty) FROM ShipmentItems si WHERE si.OrderID = i.OrderID "
                                        "AND si.Row = i.Row), 0)"),
                                      {documents.order})),
                  0);

        // The counter rebuild, which recomputes from the documents, finds nothing to change.
        const QStringList before = counters();
        inventory::RebuildInventoryNumbers(conn());
        EXPECT_EQ(counters(), before);
    }

    // What the package holds, read from the ledger file past the controls: each document's kind
    // and its lines as "item|quantity|rate", by reference.
    QHash<QString, QPair<QString, QStringList>> packageDocuments() const
    {
        QHash<QString, QPair<QString, QStringList>> documents;
        if (!QFile::exists(ledgerPath()))
            return documents;
        const QString name = s("ledgercheck");
        {
            QSqlDatabase c = QSqlDatabase::addDatabase(s("QSQLITE"), name);
            c.setDatabaseName(ledgerPath());
            EXPECT_TRUE(c.open());
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec(s("SELECT d.Reference, d.Kind, l.Item, l.Quantity, l.Rate FROM Documents d "
                                 "LEFT JOIN DocumentLines l ON l.Reference = d.Reference ORDER BY d.Reference, l.Line")));
            while (q.next()) {
                auto& document = documents[q.value(0).toString()];
                document.first = q.value(1).toString();
                if (!q.value(2).isNull())
                    document.second << s("%1|%2|%3").arg(q.value(2).toString()).arg(q.value(3).toLongLong()).arg(q.value(4).toLongLong());
            }
        }
        QSqlDatabase::removeDatabase(name);
        return documents;
    }

    // Every invoice that names a document of the package names one the package holds, and
    // unless it is marked as needing an update that document has what the database holds: the
    // kind its total gives, a line per shipment line (item, quantity, price in cents), the
    // freight and miscellaneous charges. Every document of the package is named by an invoice
    // or waits in the deletion queue for the removal run.
    void expectThePackageHoldsWhatIsStored() const
    {
        const QHash<QString, QPair<QString, QStringList>> held = packageDocuments();
        QSet<QString> named;
        int checked = 0;
        QList<QVariantList> invoices;
        QSqlQuery sent = db::exec(conn(), s("SELECT ID, QBID, NeedsUpdated, Total, Freight, Miscellaneous, Tax FROM Invoice "
                                            "WHERE QBID IS NOT NULL AND QBID <> ''"));
        while (sent.next())
            invoices << QVariantList {sent.value(0), sent.value(1), sent.value(2), sent.value(3), sent.value(4), sent.value(5),
                                      sent.value(6)};
        sent.finish();
        for (const QVariantList& row : std::as_const(invoices)) {
            const qint64 invoice = db::toId(row.at(0));
            const QString reference = db::toText(row.at(1));
            SCOPED_TRACE(s("invoice %1, %2").arg(invoice).arg(reference).toStdString());
            named.insert(reference);
            EXPECT_TRUE(held.contains(reference)) << "the invoice names a document the package holds";
            if (!db::toText(row.at(2)).isEmpty())
                continue;
            const bool creditMemo = db::toNumber(row.at(3)) < 0;
            const double sign = creditMemo ? -1 : 1;
            QStringList lines;
            QSqlQuery q = db::exec(conn(),
                                   s("SELECT oi.ItemName, si.Qty, oi.PriceEach FROM Invoice i "
                                     "INNER JOIN ShipmentItems si ON si.ShipmentID = i.ShipmentID "
                                     "LEFT JOIN OrderItems oi ON oi.OrderID = si.OrderID AND oi.Row = si.Row "
                                     "WHERE i.ID = ? ORDER BY si.Row"),
                                   {invoice});
            while (q.next())
                lines << s("%1|%2|%3")
                             .arg(db::toText(q.value(0)))
                             .arg(qint64(std::nearbyint(db::toNumber(q.value(1)))))
                             .arg(qint64(std::nearbyint(db::toNumber(q.value(2)) * 100 * sign)));
            for (const auto& [item, column] : {std::pair {"Freight", 4}, std::pair {"Misc.", 5}}) {
                const double amount = db::toNumber(row.at(column));
                if (amount != 0)
                    lines << s("%1|%2|%3")
                                 .arg(QLatin1String(item))
                                 .arg(creditMemo ? 1 : amount < 0 ? -1 : 1)
                                 .arg(qint64(std::nearbyint((creditMemo ? -amount : std::fabs(amount)) * 100)));
            }
            EXPECT_EQ(held.value(reference).first, creditMemo ? s("CreditMemo") : s("Invoice"));
            EXPECT_EQ(held.value(reference).second, lines) << "the invoice claims to be up to date in the package";
            // What the package bills (its lines carry no tax) is what the invoice stored bills.
            qint64 billed = 0;
            for (const QString& line : held.value(reference).second)
                billed += line.section(QLatin1Char('|'), 1, 1).toLongLong() * line.section(QLatin1Char('|'), 2, 2).toLongLong();
            EXPECT_EQ(billed, qint64(std::nearbyint((db::toNumber(row.at(3)) - db::toNumber(row.at(6))) * 100 * sign)))
                << "the invoice's stored amounts";
            ++checked;
        }
        QSqlQuery queued = db::exec(conn(), s("SELECT QBID FROM QBInvoicesToBeDeleted"));
        while (queued.next())
            named.insert(db::toText(queued.value(0)));
        for (auto document = held.cbegin(); document != held.cend(); ++document)
            EXPECT_TRUE(named.contains(document.key())) << "the package's " << document.key().toStdString() << " is forgotten";
        EXPECT_GT(checked, 0) << "some invoice was up to date in the package";
    }

    QString ledgerPath() const { return ledgerFolder.filePath(s("ledger.db")); }

    // The bookkeeper works at this thread's own workstation until the others are done, and once more after.
    Bookkeeping keepBooksUntil(const std::function<bool()>& othersDone)
    {
        Bookkeeping books;
        const QString name = s("bookkeeper");
        {
            QSqlDatabase c = database().openSecond(name);
            accounting::AccountingControls controls = accounting::openLedger(ledgerPath());
            try {
                do {
                    books.keep(c, controls);
                    QThread::msleep(10);
                } while (!othersDone());
                // A last pass once nobody else writes: on a loaded machine every invoice sent
                // during the storm may have changed again since, and the package is then
                // compared with the database at rest, where each send must come out in step.
                books.keep(c, controls);
            } catch (const std::exception& e) {
                books.failure = QString::fromUtf8(e.what());
            }
            c.close();
        }
        QSqlDatabase::removeDatabase(name);
        return books;
    }

    void expectTheBooksKept(const Bookkeeping& books, const QList<Report>& reports) const
    {
        int rebilled = 0;
        for (const Report& r : reports)
            rebilled += r.rebilled;
        EXPECT_GT(rebilled, 0) << "some order save billed shipments again";
        EXPECT_TRUE(books.failure.isEmpty()) << books.failure.toStdString();
        EXPECT_GT(books.inStep, 0) << books.passes << " passes";
        std::cout << "bookkeeper: " << books.passes << " passes, " << books.inStep << " invoices sent in step, "
                  << books.changed << " changed while sent, " << books.gone << " gone, " << books.removed << " removed\n";
        expectThePackageHoldsWhatIsStored();
    }

    Documents documents;
    qint64 location = 0;
    QTemporaryDir ledgerFolder;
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
    std::atomic<int> done {0};
    const auto working = [&](int n) {
        workstation(n);
        ++done;
    };
    std::thread a(working, 0), b(working, 1);
    const Bookkeeping books = keepBooksUntil([&] { return done == 2; });
    a.join();
    b.join();
    expectEverythingAddsUp(reports);
    expectTheBooksKept(books, reports);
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
    QElapsedTimer clock;
    clock.start();
    const Bookkeeping books = keepBooksUntil([&] {
        for (QProcess* child : {a.get(), b.get()})
            if (child->state() != QProcess::NotRunning && !child->waitForFinished(0) && clock.elapsed() < 60000)
                return false;
        return true;
    });
    QList<Report> reports;
    for (QProcess* child : {a.get(), b.get()}) {
        ASSERT_TRUE(child->state() == QProcess::NotRunning || child->waitForFinished(60000)) << "the workstation ends";
        EXPECT_EQ(child->exitCode(), 0) << child->readAllStandardError().toStdString();
        reports << Report::parse(QString::fromUtf8(child->readAllStandardOutput()));
    }
    expectEverythingAddsUp(reports);
    expectTheBooksKept(books, reports);
}

}  // namespace

INSTANTIATE_DB_TEST(TwoWorkstationsTest);
