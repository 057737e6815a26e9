// Filling the grid with 20,000 rows of 10 columns: the read-only list fill (with money formats
// and fitted widths), the same by AddItem with drawing suspended, and a sort by a money column.
#include "grid/FlexGrid.h"
#include "support/BenchMain.h"
#include "text/Numbers.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRows = 20000;
constexpr int kCols = 10;

// Ten texts, matching kCols; their order is also the column order of rows() and of the indexes in
// kFormats.
const QStringList& headers()
{
    static const QStringList h = {QStringLiteral("ID"),    QStringLiteral("Item"),      QStringLiteral("Description"),
                                  QStringLiteral("Qty"),   QStringLiteral("Shipped"),   QStringLiteral("Price Each"),
                                  QStringLiteral("Price Ext."), QStringLiteral("Status"), QStringLiteral("Order Date"),
                                  QStringLiteral("Total")};
    return h;
}

// Built once, on the first call, and then shared by the benchmarks. Each value derives from the
// row index alone, so every run fills the grid with the same data.
const QList<QStringList>& rows()
{
    static const QList<QStringList> r = [] {
        QList<QStringList> list;
        list.reserve(kRows);
        for (int i = 0; i < kRows; ++i) {
            // Prices repeat after 997 rows. For i = 1 the price is 1.25 + 3.17 = 4.42, the
            // quantity 2 and the extended price 8.84.
            const double price = 1.25 + (i % 997) * 3.17;
            list << QStringList{QString::number(i + 1),
                                QStringLiteral("ITEM-%1").arg(i % 1500, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Widget, painted, size %1").arg(i % 40),
                                QString::number(i % 25 + 1),
                                QString::number(i % 7),
                                text::plainNumber(price),
                                text::plainNumber(price * (i % 25 + 1)),
                                i % 3 ? QStringLiteral("Entered") : QStringLiteral("Shipped"),
                                text::shortDate(QDate(2024, 1, 1).addDays(i % 365)),
                                text::plainNumber(price * 1.0825)};
        }
        return list;
    }();
    return r;
}

// Keys are column indexes counted from 0: 5 is Price Each, 6 Price Ext., 8 Order Date and 9 Total.
const QHash<int, QString> kFormats = {{5, text::formats::GridMoney},
                                      {6, text::formats::GridMoney},
                                      {8, text::formats::Date},
                                      {9, text::formats::GridMoney}};

void BM_FillList(benchmark::State& state)
{
    grid::FlexGrid grid;
    grid.resize(1000, 700);
    grid.show();
    // Builds the static rows now, so that the first timed fill doesn't pay for them.
    rows();
    for (auto _ : state) {
        grid.FillList(headers(), rows(), kFormats);
        // Handles the events the fill has posted, so their cost counts in the iteration.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond);

void BM_AddItemWithRedrawOff(benchmark::State& state)
{
    grid::FlexGrid grid;
    grid.resize(1000, 700);
    grid.show();
    rows();
    for (auto _ : state) {
        grid.setRedraw(false);
        // Drops the previous iteration's rows; without this AddItem would append to them and the
        // grid would grow with each pass.
        grid.setRows(0);
        grid.setCols(kCols);
        // The headings go in as the first row, so they must be added before the data.
        grid.AddItem(headers());
        for (const QStringList& r : rows())
            grid.AddItem(r);
        grid.CentreAll();
        // Drawing is back on before the columns are fitted and the events handled, so both are
        // timed too.
        grid.setRedraw(true);
        grid.AutoSize();
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AddItemWithRedrawOff)->Unit(benchmark::kMillisecond);

void BM_SortByMoney(benchmark::State& state)
{
    grid::FlexGrid grid;
    grid.resize(1000, 700);
    grid.show();
    // Filled once, outside the loop: only sorting and the events after it are timed.
    grid.FillList(headers(), rows(), kFormats);
    bool ascending = true;
    for (auto _ : state) {
        grid.Sort(6, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // Turns the direction each time, since repeating the same one would sort rows already in
        // order.
        ascending = !ascending;
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_SortByMoney)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    useOffscreenPlatformUnlessSet();
    QApplication app(argc, argv);
    return runBenchmarks(argc, argv);
}
