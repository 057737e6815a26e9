// Two workstations writing at the same moment: a transaction that opens with
// Lock::Immediate waits for the other one's commit, so neither loses the other's rows.
// The second workstation runs in a thread with a connection of its own.
#include "support/OrderFixtures.h"
#include "parties/Customers.h"
#include "inventory/InventoryRebuild.h"
#include "sales/OrderStatus.h"
#include "support/TestDatabase.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

using namespace orderfixtures;
using testsupport::DbTest;

namespace {

class WriterLockTest : public DbTest {
protected:
    void TearDown() override
    {
        if (m_other.joinable())
            m_other.join();
        DbTest::TearDown();
    }

    // Starts `work` on another connection to the same database, in a thread of its own.
    void startOther(std::function<void(const QSqlDatabase&)> work)
    {
        const QString connectionString = database().connectionString();
        const QString pgSchema = engine() == db::Engine::PostgreSQL
                                     ? db::toText(db::scalar(conn(), QStringLiteral("SELECT current_schema()")))
                                     : QString();
        m_other = std::thread([this, connectionString, pgSchema, work] {
            const QString name = QStringLiteral("other-workstation");
            try {
                QSqlDatabase c = db::openConnection(db::parseConnectionString(connectionString), name);
                if (!pgSchema.isEmpty()) {
                    db::exec(c, QStringLiteral("SET search_path TO %1").arg(pgSchema));
                    m_otherPid = db::toId(db::scalar(c, QStringLiteral("SELECT pg_backend_pid()")));
                }
                m_started = true;
                work(c);
                c.close();
            } catch (const std::exception& e) {
                m_error = e.what();
                m_started = true;
            }
            QSqlDatabase::removeDatabase(name);
            m_finished = true;
        });
    }

    // Returns once the other workstation is waiting for the write lock this one holds.
    void waitUntilOtherWaits()
    {
        while (!m_started)
            QThread::msleep(5);
        if (engine() == db::Engine::PostgreSQL) {
            for (int i = 0; i < 2000 && !m_finished; ++i) {
                if (db::exists(conn(),
                               QStringLiteral("SELECT 1 FROM pg_locks WHERE pid = ? AND locktype = 'advisory' "
                                              "AND NOT granted"),
                               {m_otherPid.load()}))
                    return;
                QThread::msleep(5);
            }
            FAIL() << "the other workstation never waited for the write lock";
        }
        // SQLite: its BEGIN IMMEDIATE waits under the busy time-out; give it time to start.
        QThread::msleep(200);
        EXPECT_FALSE(m_finished) << "the other workstation did not wait";
    }

    void joinOther()
    {
        m_other.join();
        EXPECT_EQ(m_error, "");
    }

    std::thread m_other;
    std::atomic<bool> m_started {false};
    std::atomic<bool> m_finished {false};
    std::atomic<qint64> m_otherPid {0};
    std::string m_error;
};

// One workstation saves a shipment of 5 and recalculates the order while another starts the
// counter rebuild: afterwards Shipped holds the 5 and SpokenFor the rest of the line.
TEST_P(WriterLockTest, RebuildDuringAShipmentSaveKeepsTheShippedQuantity)
{
    const QSqlDatabase c = conn();
    const qint64 location = addLocation(c, QStringLiteral("Warehouse"));
    const qint64 item = addItem(c, QStringLiteral("Oak table"));
    const qint64 order = addOrder(c, QDate::currentDate(), QStringLiteral("Open"), location);
    addLine(c, order, 1, item, 8.0, 0.0);
    addItemLocation(c, item, location, 20.0, 8.0, 0.0);

    {
        db::Transaction save(c, db::Transaction::Lock::Immediate);
        const qint64 shipment = addShipment(c, order);
        addShipmentLine(c, shipment, order, 1, 5.0);
        startOther([](const QSqlDatabase& other) { inventory::RebuildInventoryNumbers(other); });
        waitUntilOtherWaits();
        sales::UpdateOrderStatus(order, 0, c);
        save.commit();
    }
    joinOther();

    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(c, QStringLiteral("SELECT Shipped FROM OrderItems WHERE OrderID = ?"), {order})), 5.0);
    EXPECT_DOUBLE_EQ(db::toNumber(db::scalar(c, QStringLiteral("SELECT SpokenFor FROM ItemLocation WHERE ItemID = ?"), {item})), 3.0);
    EXPECT_EQ(db::toText(db::scalar(c, QStringLiteral("SELECT Status FROM Orders WHERE ID = ?"), {order})),
              QStringLiteral("Partially Shipped"));
}

// One workstation inserts an order for a customer while another deletes that customer: the
// delete waits, then sees the order and is refused.
TEST_P(WriterLockTest, CustomerDeleteDuringAnOrderSaveIsRefused)
{
    const QSqlDatabase c = conn();
    parties::Customer customer;
    customer.name = QStringLiteral("Acme Furniture");
    ASSERT_EQ(parties::saveCustomer(c, customer, QStringLiteral("admin"), QDateTime::currentDateTime()),
              parties::SaveResult::Inserted);

    std::atomic<bool> deleted {true};
    {
        db::Transaction save(c, db::Transaction::Lock::Immediate);
        ASSERT_TRUE(db::exists(c, QStringLiteral("SELECT 1 FROM Customer WHERE ID = ?"), {customer.id}));
        startOther([&deleted, id = customer.id](const QSqlDatabase& other) {
            deleted = parties::deleteCustomer(other, id);
        });
        waitUntilOtherWaits();
        db::exec(c, QStringLiteral("INSERT INTO Orders (CustomerID, OrderDate, Status) VALUES (?, ?, ?)"),
                 {customer.id, QDate::currentDate(), QStringLiteral("Open")});
        save.commit();
    }
    joinOther();

    EXPECT_FALSE(deleted);
    EXPECT_TRUE(db::exists(c, QStringLiteral("SELECT 1 FROM Customer WHERE ID = ?"), {customer.id}));
}

// Readers are never held up by a writer.
TEST_P(WriterLockTest, ReadersDoNotWaitForAWriter)
{
    const QSqlDatabase c = conn();
    addLocation(c, QStringLiteral("Warehouse"));
    std::atomic<qint64> count {-1};
    {
        db::Transaction save(c, db::Transaction::Lock::Immediate);
        addLocation(c, QStringLiteral("Showroom"));
        startOther([&count](const QSqlDatabase& other) {
            count = db::toId(db::scalar(other, QStringLiteral("SELECT COUNT(*) FROM Location")));
        });
        joinOther();  // finishes while the writer still holds its lock
        save.commit();
    }
    EXPECT_EQ(count.load(), 1);
}

INSTANTIATE_DB_TEST(WriterLockTest);

}  // namespace
