// The synchronisation window's work on SQLite: filling the three grids from 30,000 invoices,
// and a send run of 1,000 invoices of 20 lines each into a ledger on local disk, empty or
// already holding 30,000 documents of earlier years (each row looks its number up there).
//
//   bench/qbsync [benchmark options]
//
// Targets: the three grids fill in under 1 s together; the send run completes in under 10 s,
// into the full ledger as into the empty one.
#include "accounting/LocalLedger.h"
#include "accounting/QBSync.h"
#include "db/Database.h"
#include "grid/FlexGrid.h"
#include "text/Numbers.h"
#include "support/BenchMain.h"
#include "support/DataGenerator.h"

#include <QApplication>
#include <QDate>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace benchsupport;

namespace {

// Invoices of a few hundred customers, each from an order and shipment of `lines` lines;
// a tenth of them sent and changed since, and as many queued for removal.
void addInvoices(const QSqlDatabase& c, int invoices, int lines)
{
    db::Transaction transaction(c);
    QList<qint64> customers;
    for (int i = 0; i < 300; ++i)
        customers << db::insertReturningId(c, QStringLiteral("INSERT INTO Customer (Name, City) VALUES (?, ?)"),
                                           {QStringLiteral("Customer %1").arg(i), QStringLiteral("Austin")});
    for (int i = 0; i < invoices; ++i) {
        const qint64 customer = customers[i % customers.size()];
        const qint64 order = db::insertReturningId(c, QStringLiteral("INSERT INTO Orders (CustomerID, OrderNumber) VALUES (?, ?)"),
                                                   {customer, QStringLiteral("PO-%1").arg(i)});
        const qint64 shipment = db::insertReturningId(c, QStringLiteral("INSERT INTO Shipment (OrderID) VALUES (?)"), {order});
        for (int r = 1; r <= lines; ++r) {
            db::exec(c, QStringLiteral("INSERT INTO OrderItems (OrderID, Row, ItemName, ItemDescription, Quantity, PriceEach) "
                                       "VALUES (?, ?, ?, ?, ?, ?)"),
                     {order, r, QStringLiteral("Item %1").arg(r), QStringLiteral("Description"), r, 1.25 * r});
            db::exec(c, QStringLiteral("INSERT INTO ShipmentItems (ShipmentID, OrderID, Row, Qty) VALUES (?, ?, ?, ?)"),
                     {shipment, order, r, r});
        }
        const bool sent = i % 10 == 0;
        const qint64 invoice = db::insertReturningId(
            c,
            QStringLiteral("INSERT INTO Invoice (ShipmentID, OrderID, CustomerID, InvoiceDate, DueDate, Total, Tax, Freight, "
                           "Miscellaneous, TermsName, QBID, NeedsUpdated) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {shipment, order, customer, QDate(2024, 1, 5), QDate(2024, 2, 4), 100.0 + i, 7.5, 12.5, 0, QStringLiteral("Net 30"),
             sent ? QVariant(QStringLiteral("REF-%1").arg(i)) : db::nullText(),
             sent ? QVariant(QStringLiteral("YES")) : db::nullText()});
        if (sent)
            db::exec(c, QStringLiteral("INSERT INTO QBInvoicesToBeDeleted (InvoiceID, QBID) VALUES (?, ?)"),
                     {invoice, QStringLiteral("OLD-%1").arg(i)});
    }
    transaction.commit();
}

void fill(grid::FlexGrid& grid, const QStringList& headers, const QList<QStringList>& rows)
{
    QHash<int, QString> formats;
    for (int c : accounting::moneyColumns())
        formats.insert(c, text::formats::Currency);
    grid.FillList(headers, rows, formats);
    grid.setColCheckBox(0, true);
}

void BM_FillThreeGrids(benchmark::State& state)
{
    std::unique_ptr<BenchDatabase> database = createSQLiteDatabase(QStringLiteral("qbsync_fill"));
    addInvoices(database->connection, static_cast<int>(state.range(0)), 1);
    grid::FlexGrid grids[3];
    for (auto _ : state) {
        fill(grids[0], accounting::invoiceGridHeaders(), accounting::newInvoiceRows(database->connection));
        fill(grids[1], accounting::invoiceGridHeaders(), accounting::updateInvoiceRows(database->connection));
        grids[2].FillList(accounting::deleteGridHeaders(), accounting::deleteQueueRows(database->connection));
        grids[2].setColCheckBox(0, true);
    }
    state.counters["rows"] = grids[0].Rows() + grids[1].Rows() + grids[2].Rows() - 3;
}

// Documents of earlier years in the ledger file, numbered below the invoices of the run and
// written straight into the file (through the controls each would be a transaction of its own).
void fillLedger(accounting::AccountingControls& controls, const QString& path, int documents)
{
    if (documents == 0)
        return;
    controls.customer->Reset();
    controls.customer->setName(QStringLiteral("Customer 0"));
    controls.customer->Add();  // creates the file
    db::ConnectionSettings settings;
    settings.engine = db::Engine::SQLite;
    settings.database = path;
    {
        const QSqlDatabase c = db::openConnection(settings, QStringLiteral("qbsync_ledger_fill"));
        db::Transaction transaction(c);
        for (int i = 0; i < documents; ++i)
            db::exec(c, QStringLiteral("INSERT INTO Documents (Reference, Kind, RefNumber, Customer) VALUES (?, ?, ?, ?)"),
                     {QStringLiteral("OLD-%1").arg(i), i % 10 == 0 ? QStringLiteral("CreditMemo") : QStringLiteral("Invoice"),
                      QString::number(i - documents), QStringLiteral("Customer %1").arg(i % 300)});
        transaction.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("qbsync_ledger_fill"));
}

void BM_SendRun(benchmark::State& state)
{
    const int invoices = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<BenchDatabase> database = createSQLiteDatabase(QStringLiteral("qbsync_send"));
        addInvoices(database->connection, invoices, 20);
        db::exec(database->connection, QStringLiteral("UPDATE Invoice SET QBID = NULL, NeedsUpdated = NULL"));
        QTemporaryDir folder;
        const QString ledgerPath = folder.filePath(QStringLiteral("ledger.db"));
        accounting::AccountingControls controls = accounting::openLedger(ledgerPath);
        fillLedger(controls, ledgerPath, static_cast<int>(state.range(1)));
        grid::FlexGrid grid;
        fill(grid, accounting::invoiceGridHeaders(), accounting::newInvoiceRows(database->connection));
        for (int r = 1; r < grid.Rows(); ++r)
            grid.setTextMatrix(r, 0, QStringLiteral("True"));
        state.ResumeTiming();

        accounting::SendNewInvoices(grid, controls, database->connection);

        state.PauseTiming();
        int sent = 0;
        for (int r = 1; r < grid.Rows(); ++r)
            sent += grid.TextMatrix(r, accounting::col::Result) == QStringLiteral("Successful") ? 1 : 0;
        state.counters["sent"] = sent;
        state.ResumeTiming();
    }
}

}  // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("BM_FillThreeGrids", BM_FillThreeGrids)->Arg(30000)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_SendRun", BM_SendRun)
        ->Args({1000, 0})
        ->Args({1000, 30000})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return runBenchmarks(argc, argv);
}
