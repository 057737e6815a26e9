// The stamps every writer of the program puts on its rows (entered, edited, modified), written
// through the writer's own save and read back as the program reads them, on both engines, with
// the workstation in zones other than the server's.
#include "app/Users.h"
#include "inventory/Kits.h"
#include "parties/Customers.h"
#include "parties/PriceHistory.h"
#include "parties/Vendors.h"
#include "sales/Orders.h"
#include "shipping/Shipments.h"
#include "text/Numbers.h"
#include "support/QtText.h"
#include "support/TestDatabase.h"
#include "support/TimeZone.h"

#include <functional>

using testsupport::s;

namespace {

class StampTest : public testsupport::DbTest {};

// The wall time of a moment on the workstation's clock, to the millisecond.
QString wallTime(const QDateTime& moment)
{
    return moment.isValid() ? moment.toLocalTime().toString(s("yyyy-MM-dd HH:mm:ss.zzz")) : s("invalid");
}

}  // namespace

// Each writer is given the moment of its save and stores it as the wall time the workstation's
// clock showed: read back it is that wall time, and shown it is the text of that time, whatever
// the zone of the workstation and of the server (the suite's server keeps UTC).
TEST_P(StampTest, EveryWriterStampsItsRowsWithTheWallTimeOfTheWorkstation)
{
    const qint64 terms = db::insertReturningId(conn(), s("INSERT INTO Term (Name, DueDays) VALUES (?, ?)"), {s("Net 30"), 30});
    const qint64 item = db::insertReturningId(conn(), s("INSERT INTO Item (Name, Inactive) VALUES (?, 0)"), {s("Bolt")});
    const qint64 customer = db::insertReturningId(conn(), s("INSERT INTO Customer (Name, TermsID) VALUES (?, ?)"),
                                                  {s("Acme"), terms});
    int serial = 0;  // every save writes a row of its own

    // A writer: saves with the moment given and gives back the stamps it stored, read as the
    // program reads them.
    using Writer = std::function<QList<QDateTime>(const QDateTime&)>;
    const auto stampOf = [this](const QString& sql, const QVariantList& key) {
        return db::toDateTime(db::scalar(conn(), sql, key));
    };
    const struct {
        const char* writer;
        Writer save;
    } writers[] = {
        {"user",
         [&](const QDateTime& now) {
             app::User user;
             user.name = user.username = s("clerk%1").arg(++serial);
             user.type = s("Admin");
             app::saveUser(conn(), user, {}, s("boss"), now);
             return QList<QDateTime> {stampOf(s("SELECT EnteredDate FROM \"User\" WHERE ID = ?"), {user.id})};
         }},
        {"customer",
         [&](const QDateTime& now) {
             parties::Customer c;
             c.name = s("Customer %1").arg(++serial);
             parties::saveCustomer(conn(), c, s("boss"), now);
             return QList<QDateTime> {stampOf(s("SELECT EnteredDate FROM Customer WHERE ID = ?"), {c.id})};
         }},
        {"vendor",
         [&](const QDateTime& now) {
             parties::Vendor v;
             v.name = s("Vendor %1").arg(++serial);
             parties::saveVendor(conn(), v, s("boss"), now);
             return QList<QDateTime> {stampOf(s("SELECT EnteredDate FROM Vendor WHERE ID = ?"), {v.id})};
         }},
        {"kit",
         [&](const QDateTime& now) {
             const QString name = s("Kit %1").arg(++serial);
             inventory::saveKit(conn(), name, {item}, s("boss"), now);
             return QList<QDateTime> {stampOf(s("SELECT EnteredDate FROM Kit WHERE KitName = ?"), {name})};
         }},
        {"price history",
         [&](const QDateTime& now) {
             const QString name = s("Customer %1").arg(++serial);
             parties::savePriceHistory(conn(), name, {{QString::number(item), s("1.5"), s("2")}}, now);
             const QList<QStringList> rows = parties::priceHistoryRows(conn(), name);
             EXPECT_EQ(rows.value(0).value(7), text::dateTimeText(now)) << "as the price history's grid shows it";
             return QList<QDateTime> {stampOf(s("SELECT Modified FROM CustomerPriceHistory WHERE Customer = ?"), {name})};
         }},
        {"order, new and edited",
         [&](const QDateTime& now) {
             sales::OrderHeader header;
             header.orderNumber = s("O-%1").arg(++serial);
             header.orderDate = now.date();
             header.customerId = customer;
             header.termsId = terms;
             sales::saveOrder(conn(), header, {}, s("boss"), {.now = now});
             const QDateTime later = now.addSecs(90 * 60);  // edited an hour and a half later
             sales::saveOrder(conn(), header, {}, s("boss"), {.now = later});
             const std::optional<sales::StoredOrder> order = sales::loadOrder(conn(), header.id);
             if (!order)
                 return QList<QDateTime> {};
             return QList<QDateTime> {db::toDateTime(order->value(s("EnteredDate"))),
                                      db::toDateTime(order->value(s("EditedDate"))).addSecs(-90 * 60)};
         }},
        {"shipment, new and edited",
         [&](const QDateTime& now) {
             sales::OrderHeader header;
             header.orderNumber = s("S-%1").arg(++serial);
             header.customerId = customer;
             header.termsId = terms;
             sales::saveOrder(conn(), header, {}, s("boss"), {.now = now});
             shipping::ShipmentEntry entry;
             entry.orderId = header.id;
             entry.customerId = customer;
             entry.termsId = terms;
             entry.shipDate = now.date();
             const shipping::SaveResult saved = shipping::saveShipment(conn(), entry, s("shipper"), now);
             entry.id = saved.shipmentId;
             entry.revision = s("0");
             shipping::saveShipment(conn(), entry, s("shipper"), now.addSecs(90 * 60));
             const QString sql = s("SELECT %1 FROM Shipment WHERE ID = ?");
             return QList<QDateTime> {stampOf(sql.arg(s("EnteredDate")), {entry.id}),
                                      stampOf(sql.arg(s("EditedDate")), {entry.id}).addSecs(-90 * 60)};
         }},
    };

    std::vector<QByteArray> zones = testsupport::zonesAroundTheWorld();
    zones.insert(zones.begin(), qgetenv("TZ"));  // the zone the suite runs in
    for (const QByteArray& zone : zones) {
        if (zone.isEmpty())
            continue;
        const testsupport::WorkstationZone workstation(zone);
        // Late in the evening, when the server's day (in UTC) may already be the next, and half
        // an hour after the zone's first change of the clocks in the year.
        QList<QDateTime> moments = {QDateTime(QDate(2026, 12, 17), QTime(23, 59, 59, 999)),
                                    QDateTime(QDate(2026, 6, 30), QTime(19, 9, 53, 250))};
        const std::vector<QDateTime> changes = testsupport::clockChanges(2026);
        if (!changes.empty())
            moments << changes.front().addSecs(30 * 60);
        for (const auto& w : writers) {
            for (const QDateTime& now : moments) {
                SCOPED_TRACE(s("%1 saved at %2 on a workstation in %3")
                                 .arg(QLatin1String(w.writer), wallTime(now), QString::fromLatin1(zone))
                                 .toStdString());
                const QList<QDateTime> stamps = w.save(now);
                ASSERT_FALSE(stamps.isEmpty());
                for (const QDateTime& stamp : stamps) {
                    EXPECT_EQ(wallTime(stamp), wallTime(now));
                    EXPECT_EQ(text::dateTimeText(stamp), text::dateTimeText(now)) << "as the windows show it";
                }
            }
        }
    }
}

INSTANTIATE_DB_TEST(StampTest);
