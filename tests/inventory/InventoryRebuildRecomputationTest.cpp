// The stock counter rebuild against a recomputation of its own, made in plain C++ from the
// raw rows, on random databases whose stored figures have drifted in every way a database
// shared with other programs can drift: empty and stale shipped quantities and counters,
// orders around the cut-off day, orders without date, status, location or item, lines
// shipped beyond their quantity, shipment lines of lines that do not exist, counters of pairs
// that no longer have an open quantity.
#include "support/OrderFixtures.h"
#include "inventory/InventoryRebuild.h"
#include "support/TestDatabase.h"

#include <QSqlQuery>

#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <tuple>

using namespace orderfixtures;
using testsupport::DbTest;

namespace {

using Number = std::optional<double>;
using Pair = std::pair<qint64, qint64>;      // (location, item)
using LineKey = std::pair<qint64, int>;      // (order, row)

// A missing value stands for NULL in the database, so a NULL left where 0 is expected counts as a
// difference. stored() and recompute() both fill this shape, which lets differences() compare them
// key by key.
struct Figures {
    std::map<Pair, std::tuple<Number, Number, Number>> counters;  // Quantity, SpokenFor, OnOrder
    std::map<LineKey, Number> shipped;
};

// All draws come from one seeded engine, so the order of calls decides the data: one more draw
// anywhere changes everything generated after it for that seed.
class Dice {
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}
    // Both ends are included.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    // The draw lies in [0, 1), so a chance of 0.0 never comes true; quantity(0.0, 40) relies on
    // this to give no NULL.
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    // The list must not be empty, since the upper bound would then be -1, below the lower one.
    template <typename T>
    const T& pick(const std::vector<T>& values) { return values[size_t(between(0, int(values.size()) - 1))]; }
    // Quarters keep every sum exact on both engines.
    QVariant quantity(double pNull, int maxQuarters)
    {
        // A draw of 13 gives 3.25, and a maximum of 80 quarters gives at most 20. A NULL uses up
        // one draw, a number two.
        return chance(pNull) ? db::nullNumber() : QVariant(between(0, maxQuarters) / 4.0);
    }

private:
    std::mt19937 m_engine;
};

class InventoryRebuildRecomputationTest : public DbTest {
protected:
    void TearDown() override
    {
        MainMod::ResetGlobals();
        DbTest::TearDown();
    }

    // A random business: locations (the last one without counter rows), items, orders on both
    // sides of the cut-off with their lines and shipments, purchase orders, counter rows.
    void populate(Dice& dice)
    {
        const QSqlDatabase c = conn();
        db::Transaction tx(c);
        // The test populates once per seed on the same object, after deleting the rows of the seed
        // before. Ids kept from then would let pick() choose locations, items and orders that are
        // gone.
        m_locations.clear();
        m_items.clear();
        m_orders.clear();
        for (int i = 1; i <= 4; ++i)
            m_locations.push_back(addLocation(c, QStringLiteral("Location %1").arg(i)));
        for (int i = 1; i <= 7; ++i)
            m_items.push_back(addItem(c, QStringLiteral("Item %1").arg(i)));

        // Asking the rebuild for its cut-off keeps the dates below on both sides of the boundary,
        // whatever day it is.
        const QDate cutOff = inventory::InventoryRebuildCutOff();
        // In recompute() just Void and NULL take an order out of the counters; a fully shipped
        // order still counts with whatever its lines leave open.
        const std::vector<QVariant> statuses = {QStringLiteral("Open"), QStringLiteral("Partially Shipped"),
                                                QStringLiteral("Fully Shipped"), QStringLiteral("Void"),
                                                db::nullText()};
        for (int o = 0; o < 90; ++o) {
            QVariant date;
            // Cases 0 to 3 come up one time in six each, and the default takes 4 and 5, so a third
            // of the orders surely fall after the cut-off. The day before and the day itself have
            // cases of their own because the comparison turns there.
            switch (dice.between(0, 5)) {
            case 0: date = cutOff.addDays(-1); break;
            case 1: date = cutOff; break;
            case 2: date = cutOff.addDays(dice.between(-2000, -2)); break;
            // A null variant that still carries the date type, so that NULL is bound as the order
            // date.
            case 3: date = QVariant(QMetaType::fromType<QDate>()); break;
            default: date = cutOff.addDays(dice.between(1, 4000)); break;
            }
            const QVariant location = dice.chance(0.06) ? db::nullInt() : QVariant(dice.pick(m_locations));
            const qint64 order = addOrder(c, QDate(2000, 1, 1), dice.pick(statuses), location);
            // The order is created with a fixed date and given the drawn one here, which may be
            // NULL.
            db::exec(c, QStringLiteral("UPDATE Orders SET OrderDate = ? WHERE ID = ?"), {date, order});
            m_orders.push_back(order);
            const int lines = dice.between(0, 6);
            std::vector<int> rows;
            for (int r = 1; r <= lines; ++r) {
                // Row 1 becomes 1 or 2, row 2 becomes 3 or 4, and so on, so numbers within an
                // order stay distinct and end at 12 at the latest.
                const int row = r * 2 - dice.between(0, 1);  // rows need not be consecutive
                rows.push_back(row);
                const QVariant item = dice.chance(0.05) ? db::nullInt() : QVariant(dice.pick(m_items));
                addLine(c, order, row, item, dice.quantity(0.05, 80), dice.quantity(0.15, 80));
            }
            const int shipments = dice.between(0, 3);
            // Up to three shipments can carry the same order line, so its shipped figure has to be
            // a sum over them.
            for (int s = 0; s < shipments; ++s) {
                const qint64 shipment = addShipment(c, order);
                for (int row : rows)
                    if (dice.chance(0.6))
                        addShipmentLine(c, shipment, order, row, dice.quantity(0.05, 40));
                // Row 99 lies above the highest possible order row, 12, so this quantity must not
                // reach any figure.
                if (dice.chance(0.1))  // a shipment line whose order line is gone
                    addShipmentLine(c, shipment, order, 99, dice.quantity(0.0, 40));
            }
        }

        // Closed purchase orders count like open ones in recompute(); Void and NULL do not.
        const std::vector<QVariant> poStatuses = {QStringLiteral("Open"), QStringLiteral("Closed"),
                                                  QStringLiteral("Void"), db::nullText()};
        for (int p = 0; p < 30; ++p) {
            const QVariant location = dice.chance(0.06) ? db::nullInt() : QVariant(dice.pick(m_locations));
            const qint64 po = addPurchaseOrder(c, dice.pick(poStatuses), location);
            const int lines = dice.between(0, 5);
            for (int r = 1; r <= lines; ++r) {
                const QVariant item = dice.chance(0.05) ? db::nullInt() : QVariant(dice.pick(m_items));
                addPurchaseLine(c, po, r, item, dice.quantity(0.05, 80), dice.quantity(0.1, 80));
            }
        }

        // Stopping one short leaves the last location without counter rows, and about a fifth of
        // the other pairs lack one too. Orders still name such pairs, which shows whether the
        // rebuild leaves the set of rows as it is.
        for (size_t l = 0; l + 1 < m_locations.size(); ++l)
            for (qint64 item : m_items)
                if (dice.chance(0.8))
                    addItemLocation(c, item, m_locations[l], dice.quantity(0.1, 400), dice.quantity(0.2, 100),
                                    dice.quantity(0.2, 100));
        tx.commit();
    }

    // What other programs and time do to the stored figures between two rebuilds.
    void drift(Dice& dice)
    {
        const QSqlDatabase c = conn();
        db::Transaction tx(c);
        QSqlQuery lines = db::exec(c, QStringLiteral("SELECT OrderID, Row FROM OrderItems"));
        // The keys are collected first so that the updates below do not change the table while it
        // is still being read.
        std::vector<LineKey> keys;
        while (lines.next())
            keys.emplace_back(db::toId(lines.value(0)), lines.value(1).toInt());
        for (const LineKey& k : keys) {
            // The second chance is drawn when the first fails, so about 10% of the lines get
            // another shipped figure and 4.5% another quantity, never both in one drift.
            if (dice.chance(0.1))
                db::exec(c, QStringLiteral("UPDATE OrderItems SET Shipped = ? WHERE OrderID = ? AND Row = ?"),
                         {dice.quantity(0.5, 40), k.first, k.second});
            else if (dice.chance(0.05))
                db::exec(c, QStringLiteral("UPDATE OrderItems SET Quantity = ? WHERE OrderID = ? AND Row = ?"),
                         {dice.quantity(0.1, 80), k.first, k.second});
        }
        for (qint64 order : m_orders) {
            if (dice.chance(0.05))
                db::exec(c, QStringLiteral("UPDATE Orders SET Status = ? WHERE ID = ?"), {QStringLiteral("Void"), order});
            else if (dice.chance(0.05)) {
                // The new shipment covers all lines of the order and adds to what earlier
                // shipments hold for the same rows.
                const qint64 shipment = addShipment(c, order);
                QSqlQuery rows = db::exec(c, QStringLiteral("SELECT Row FROM OrderItems WHERE OrderID = ?"), {order});
                while (rows.next())
                    addShipmentLine(c, shipment, order, rows.value(0).toInt(), dice.quantity(0.1, 20));
            }
        }
        db::exec(c, QStringLiteral("UPDATE ItemLocation SET SpokenFor = NULL WHERE ItemID = ?"), {dice.pick(m_items)});
        // NULL + 3 is NULL in SQL, so empty counters stay empty here while the others end up 3 too
        // high.
        db::exec(c, QStringLiteral("UPDATE ItemLocation SET OnOrder = OnOrder + 3 WHERE ItemID = ?"), {dice.pick(m_items)});
        db::exec(c, QStringLiteral("UPDATE ItemLocation SET Quantity = NULL, SpokenFor = SpokenFor - 1 WHERE LocationID = ?"),
                 {dice.pick(m_locations)});
        // Every open sale and purchase of one location ends: its counters must fall back to 0.
        const qint64 closed = dice.pick(m_locations);
        // Sales leave through Void and purchases through a NULL status, so both ways of not
        // counting are exercised.
        db::exec(c, QStringLiteral("UPDATE Orders SET Status = ? WHERE LocationID = ?"), {QStringLiteral("Void"), closed});
        db::exec(c, QStringLiteral("UPDATE PurchaseOrder SET Status = NULL WHERE ShipToLocationID = ?"), {closed});
        tx.commit();
    }

    // Reads the figures as they stand, NULLs included. The helper of the same name needs its
    // namespace written out, because this method hides it.
    Figures stored()
    {
        Figures f;
        QSqlQuery r = db::exec(conn(), QStringLiteral("SELECT LocationID, ItemID, Quantity, SpokenFor, OnOrder FROM ItemLocation"));
        while (r.next())
            f.counters[{db::toId(r.value(0)), db::toId(r.value(1))}] = {orderfixtures::stored(r.value(2)),
                                                                        orderfixtures::stored(r.value(3)),
                                                                        orderfixtures::stored(r.value(4))};
        QSqlQuery lines = db::exec(conn(), QStringLiteral("SELECT OrderID, Row, Shipped FROM OrderItems"));
        while (lines.next())
            f.shipped[{db::toId(lines.value(0)), lines.value(1).toInt()}] = orderfixtures::stored(lines.value(2));
        return f;
    }

    // The rebuild's result worked out row by row from what is stored now.
    Figures recompute()
    {
        const QSqlDatabase c = conn();
        const QDate cutOff = inventory::InventoryRebuildCutOff();
        // A recent order has its shipped figures recomputed; one that counts also adds to the
        // spoken-for counters. A Void order after the cut-off is recent without counting. Location
        // 0 stands for none.
        struct Order {
            bool recent = false, counts = false;
            qint64 location = 0;
        };
        std::map<qint64, Order> orders;
        QSqlQuery o = db::exec(c, QStringLiteral("SELECT ID, OrderDate, Status, LocationID FROM Orders"));
        while (o.next()) {
            const QDate date = db::toDate(o.value(1));
            Order& order = orders[db::toId(o.value(0))];
            order.recent = date.isValid() && date >= cutOff;
            order.counts = order.recent && !o.value(2).isNull() && o.value(2).toString() != u"Void";
            order.location = o.value(3).isNull() ? 0 : db::toId(o.value(3));
        }
        // Sums per order line. Those for lines that do not exist are gathered too, but the loop
        // over OrderItems below never looks them up.
        std::map<LineKey, double> shipments;
        QSqlQuery s = db::exec(c, QStringLiteral("SELECT OrderID, Row, Qty FROM ShipmentItems"));
        while (s.next())
            shipments[{db::toId(s.value(0)), s.value(1).toInt()}] += db::toNumber(s.value(2));

        // Starting from the stored figures fixes which counter rows are expected and keeps the
        // shipped figures of orders before the cut-off.
        Figures f = stored();
        std::map<Pair, double> spokenFor, onOrder;
        QSqlQuery l = db::exec(c, QStringLiteral("SELECT OrderID, Row, ItemID, Quantity FROM OrderItems"));
        while (l.next()) {
            const LineKey key{db::toId(l.value(0)), l.value(1).toInt()};
            const auto order = orders.find(key.first);
            const bool known = order != orders.end();
            Number& shipped = f.shipped[key];
            // A recent line gets the sum of its shipments, or 0 without any: shipments of 2.5 and
            // 1.25 give 3.75 whatever was stored. Other lines keep their stored figure, so 4 stays
            // 4, and just a NULL becomes 0.
            if (known && order->second.recent) {
                const auto it = shipments.find(key);
                shipped = it == shipments.end() ? 0.0 : it->second;
            } else if (!shipped) {
                shipped = 0.0;
            }
            // This uses the shipped figure settled just above, so it must come after it. The
            // difference is not cut off at 0: quantity 2 with 3.25 shipped lowers the pair's sum
            // by 1.25.
            if (known && order->second.counts && order->second.location != 0 && !l.value(2).isNull())
                spokenFor[{order->second.location, db::toId(l.value(2))}] += db::toNumber(l.value(3)) - *shipped;
        }

        // Holds whether the purchase order counts and where it ships to, 0 for nowhere. Unlike
        // sales, purchases are not tested against the cut-off.
        std::map<qint64, std::pair<bool, qint64>> purchaseOrders;
        QSqlQuery p = db::exec(c, QStringLiteral("SELECT ID, Status, ShipToLocationID FROM PurchaseOrder"));
        while (p.next())
            purchaseOrders[db::toId(p.value(0))] = {!p.value(1).isNull() && p.value(1).toString() != u"Void",
                                                    p.value(2).isNull() ? 0 : db::toId(p.value(2))};
        QSqlQuery pl = db::exec(c, QStringLiteral("SELECT POID, ItemID, Quantity, Received FROM PurchaseOrderItems"));
        while (pl.next()) {
            const auto po = purchaseOrders.find(db::toId(pl.value(0)));
            // The received quantity is taken as stored, and a line received beyond its quantity
            // lowers the sum.
            if (po != purchaseOrders.end() && po->second.first && po->second.second != 0 && !pl.value(1).isNull())
                onOrder[{po->second.second, db::toId(pl.value(1))}] += db::toNumber(pl.value(2)) - db::toNumber(pl.value(3));
        }

        // Walking the existing rows drops the sums of pairs without a counter row. Stock on hand
        // is kept apart from NULL becoming 0, while the other two are replaced outright, falling
        // to 0 where nothing is open.
        for (auto& [pair, counters] : f.counters) {
            auto& [quantity, spoken, ordered] = counters;
            if (!quantity)
                quantity = 0.0;
            spoken = spokenFor.count(pair) ? spokenFor[pair] : 0.0;
            ordered = onOrder.count(pair) ? onOrder[pair] : 0.0;
        }
        return f;
    }

    // An empty text means both sides agree. Numbers are compared exactly, which works because
    // quarters have an exact binary form.
    static std::string differences(const Figures& actual, const Figures& expected)
    {
        auto text = [](const Number& n) { return n ? std::to_string(*n) : std::string("NULL"); };
        std::ostringstream out;
        // Counts unequal figures across both loops, printed or not: 15 unequal counter rows print
        // ten and leave room for five order lines. A shortened report is still not empty, so the
        // test fails all the same.
        int shown = 0;
        // The loop below walks the expected rows, so a row the rebuild added would show up just in
        // this count.
        if (actual.counters.size() != expected.counters.size())
            out << actual.counters.size() << " counter rows, expected " << expected.counters.size() << "\n";
        for (const auto& [pair, e] : expected.counters) {
            const auto it = actual.counters.find(pair);
            if (it == actual.counters.end()) {
                out << "counter row of location " << pair.first << ", item " << pair.second << " is gone\n";
            } else if (it->second != e && shown++ < 10) {
                out << "location " << pair.first << ", item " << pair.second << ": quantity/spoken for/on order "
                    << text(std::get<0>(it->second)) << "/" << text(std::get<1>(it->second)) << "/"
                    << text(std::get<2>(it->second)) << ", expected " << text(std::get<0>(e)) << "/"
                    << text(std::get<1>(e)) << "/" << text(std::get<2>(e)) << "\n";
            }
        }
        if (actual.shipped.size() != expected.shipped.size())
            out << actual.shipped.size() << " order lines, expected " << expected.shipped.size() << "\n";
        for (const auto& [key, e] : expected.shipped) {
            const auto it = actual.shipped.find(key);
            if (it == actual.shipped.end())
                out << "order " << key.first << " line " << key.second << " is gone\n";
            else if (it->second != e && shown++ < 20)
                out << "order " << key.first << " line " << key.second << ": shipped " << text(it->second)
                    << ", expected " << text(e) << "\n";
        }
        return out.str();
    }

    // Ids of the rows made by the latest populate(), from which drift() picks its targets.
    std::vector<qint64> m_locations, m_items, m_orders;
};

TEST_P(InventoryRebuildRecomputationTest, EveryFigureEqualsAnIndependentRecomputationAfterEachDrift)
{
    for (quint32 seed : {11u, 29u, 2010u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Rows that refer to others are deleted before the rows they refer to.
        for (const char* table : {"ShipmentItems", "Shipment", "OrderItems", "Orders", "PurchaseOrderItems",
                                  "PurchaseOrder", "ItemLocation", "Item", "Location"})
            db::exec(conn(), QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        Dice dice(seed);
        populate(dice);
        // Round 1 meets the freshly populated data, rounds 2 and 3 what drift() made of an already
        // rebuilt database.
        for (int round = 1; round <= 3; ++round) {
            SCOPED_TRACE(testing::Message() << "round " << round);
            // The expectation must be worked out before the rebuild runs: it starts from the
            // stored figures, which the rebuild overwrites, and afterwards it would build on the
            // very results it is meant to check.
            const Figures expected = recompute();
            inventory::RebuildInventoryNumbers(conn());
            EXPECT_EQ(differences(stored(), expected), "");
            drift(dice);
        }
    }
}

INSTANTIATE_DB_TEST(InventoryRebuildRecomputationTest);

}  // namespace
