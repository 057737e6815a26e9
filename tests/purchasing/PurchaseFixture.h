/*
 * Builds a small purchasing data set before each test and offers helpers that write orders and
 * stock rows straight into the tables and read them back as short strings. SetUp keeps the IDs of
 * its rows in the fields at the end, which tests pass on to storeOrder(), setCounters() and the
 * readers, while line() makes the grid-shaped rows that storeOrder() writes. Most readers format
 * numbers through num(), so a whole table state can be compared with one expected list. The IDs
 * are 0 until SetUp has run, and TearDown takes back the window hooks that a test may have set.
 */
#pragma once
// Base of the purchasing tests: a database on each engine with states, two locations, two
// vendors, items linked to them, a kit, an administrator signed in, the message box and the
// document operations recorded.
#include "parties/frmVendorEntry.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/frmPurchaseOrderEntry.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "grid/FlexGrid.h"
#include "toolkit/IdCombo.h"
#include "text/Numbers.h"
#include "support/DocumentRecorder.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace purchasetest {

using testsupport::s;

// GoogleTest makes a new fixture object for each test, so the IDs and recorders do not carry over
// from one test to the next.
class PurchaseFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip in the base only leaves the base's own SetUp, so it has to be checked again here
        // before conn() is used.
        if (IsSkipped())
            return;
        // adjustments() compares EnteredBy with g_UserName at the time it is called, so its
        // expectation follows whichever name is set then.
        MainMod::g_UserType = s("Admin");
        MainMod::g_UserName = s("admin");
        // Inserted out of alphabetical order, so a list that shows CA, NY, TX must have been
        // sorted on the way.
        for (const char* state : {"TX", "CA", "NY"})
            db::exec(conn(), s("INSERT INTO State (State) VALUES (?)"), {s(state)});
        // Address2 is an empty string here and is not given at all for West Yard.
        home = insert(s("Location"), {{"Name", "Main Warehouse"}, {"Address1", "1 Dock Rd"}, {"Address2", ""},
                                      {"City", "Dallas"}, {"State", "TX"}, {"Zip", "75201"}});
        west = insert(s("Location"), {{"Name", "West Yard"}, {"Address1", "9 Pier St"}, {"City", "Oakland"},
                                      {"State", "CA"}, {"Zip", "94607"}});
        acme = insert(s("Vendor"), {{"Name", "Acme Supply"}});
        bolt = insert(s("Vendor"), {{"Name", "Bolt Co"}});
        // After the part number come cost, cubes, weight and the inactive flag. Three Widgets
        // therefore extend to 3 x 2.5 = 7.5 in price, 3 x 1.5 = 4.5 in cubes and 3 x 4 = 12 in
        // weight, the figures the line tests expect.
        widget = addItem("Widget", acme, "W-1", 2.5, 1.5, 4, 0);
        gadget = addItem("Gadget", acme, "G-7", 10, 2, 3, 0);
        sprocket = addItem("Sprocket", acme, "S-3", 1, 0.5, 1, 0);
        retired = addItem("Retired Part", acme, "R-0", 1, 1, 1, 1);
        // The null QVariant stores NULL in Inactive. In SQL neither Inactive = 0 nor Inactive = 1
        // is true for such a row, and the entry test expects the item to stay out of the vendor's
        // list.
        unflagged = addItem("Unflagged Part", acme, "U-0", 1, 1, 1, QVariant());
        nut = addItem("Nut", bolt, "N-5", 0.1, 0.01, 0.02, 0);
        db::exec(conn(), s("INSERT INTO Kit (KitName) VALUES (?)"), {s("Starter Kit")});
        // Nut is bought from Bolt Co and the other two from Acme, so the kit spans two vendors and
        // can never expand completely for one of them.
        for (qint64 item : {widget, gadget, nut})
            db::exec(conn(), s("INSERT INTO KitItems (KitName, ItemID) VALUES (?, ?)"), {s("Starter Kit"), item});
    }

    void TearDown() override
    {
        // The openers are set through static functions and outlive the window. A lambda left
        // behind would reach the next test and refer to locals of a test that has ended.
        purchasing::frmPurchaseOrderEntry::setVendorWindowOpener({});
        purchasing::frmPurchaseOrderEntry::setItemWindowOpener({});
        parties::frmVendorEntry::setPurchaseOrderHandBack({});
        WindowTest::TearDown();
    }

    // Joins the column names into the statement and binds the values, keeping both in the order of
    // the pairs. One pair for Vendor gives "INSERT INTO Vendor (Name) VALUES (?)". The list needs
    // at least one pair, as otherwise both brackets would be empty. Returns the new row's ID.
    qint64 insert(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QStringList columns;
        QVariantList params;
        for (const auto& [column, value] : values) {
            columns << QLatin1String(column);
            params << value;
        }
        return db::insertReturningId(conn(),
                                     s("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(table, columns.join(s(", ")), QStringList(columns.size(), s("?")).join(s(", "))),
                                     params);
    }

    // An item bought from one vendor, its Item.Vendor holding that vendor's name.
    qint64 addItem(const char* name, qint64 vendor, const char* part, double cost, double cubes, double weight,
                   const QVariant& inactive)
    {
        // The name is read back from Vendor, so the vendor must be stored before its items. The
        // link by ID goes into ItemVendor together with the part number and the cost.
        const QString vendorName = db::toText(db::scalar(conn(), s("SELECT Name FROM Vendor WHERE ID = ?"), {vendor}));
        const qint64 id = insert(s("Item"), {{"Name", name}, {"Cubes", cubes}, {"Weight", weight},
                                             {"Inactive", inactive}, {"Vendor", vendorName}});
        db::exec(conn(), s("INSERT INTO ItemVendor (ItemID, VendorID, VendorPartNumber, Cost) VALUES (?, ?, ?, ?)"),
                 {id, vendor, s(part), cost});
        return id;
    }

    // A line as the grid holds it, extensions computed.
    static purchasing::Line line(int row, const QString& item, qint64 itemId, const QString& qty,
                                 const QString& received, const QString& price, const QString& cubes = s("1"),
                                 const QString& weight = s("2"))
    {
        // The fields follow grid columns 0 to 11, ending with the item ID. The part number is made
        // from the item's first letter, so Widget gets "W-P" here and not the "W-1" of its
        // ItemVendor row.
        purchasing::Line l = {QString::number(row), item, item.left(1) + s("-P"), qty, received, price, QString(),
                              cubes, QString(), weight, QString(), QString::number(itemId)};
        // Fills fields 6, 8 and 10, left empty above. Ten at 2.5 with the default cubes and weight
        // give 25, 10 and 20.
        purchasing::recomputeExtensions(l);
        return l;
    }

    // A stored order, as a save of the window leaves it (lines, status, location), without
    // posting anything.
    qint64 storeOrder(qint64 vendor, qint64 location, const QList<purchasing::Line>& lines,
                      const QString& status = s("Open"))
    {
        // The ship-to address "Dock 4" differs from the location's own "1 Dock Rd", which lets a
        // test tell the order's stored address from one copied from Location. Freight 30 and misc
        // 5 are fixed as well, so lines worth 55 make a total of 90.
        const qint64 id = insert(s("PurchaseOrder"),
                                 {{"VendorID", vendor}, {"Status", status}, {"PODate", QDate(2024, 3, 1)},
                                  {"ShipDate", QDate(2024, 3, 5)}, {"ETA", "next week"}, {"TrackNumber", "TRK1"},
                                  {"ShipToLocationID", location}, {"ShipToAddress1", "Dock 4"}, {"ShipToCity", "Dallas"},
                                  {"ShipToState", "TX"}, {"ShipToZip", "75201"}, {"Freight", 30}, {"Misc", 5},
                                  {"Memo", "rush"}, {"EnteredDate", QDate(2024, 3, 1)}, {"EnteredBy", "setup"}});
        for (const purchasing::Line& l : lines)
            db::exec(conn(),
                     s("INSERT INTO PurchaseOrderItems (POID, Row, ItemName, VendorPartNumber, Quantity, Received, "
                       "PriceEach, PriceExt, CubesEach, CubesExt, WeightEach, WeightExt, ItemID) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {id, l[0].toInt(), l[1], l[2], l[3].toDouble(), l[4].toDouble(), l[5].toDouble(), l[6].toDouble(),
                      l[7].toDouble(), l[8].toDouble(), l[9].toDouble(), l[10].toDouble(), l[11].toLongLong()});
        return id;
    }

    void setCounters(qint64 item, qint64 location, const QVariant& onHand, const QVariant& onOrder)
    {
        // Deleting first leaves exactly one row for the pair whether or not there was one before.
        // A null QVariant for either counter stores NULL, which is a different starting point from
        // 0.
        db::exec(conn(), s("DELETE FROM ItemLocation WHERE ItemID = ? AND LocationID = ?"), {item, location});
        db::exec(conn(), s("INSERT INTO ItemLocation (ItemID, LocationID, Quantity, OnOrder, SpokenFor) VALUES (?, ?, ?, ?, 7)"),
                 {item, location, onHand, onOrder});
    }
    // On hand and on order of an item at a location ("" for NULL; "none" without a row) and
    // the number of rows.
    QString counters(qint64 item, qint64 location) const
    {
        // Reads each matching row instead of the first one, so a duplicate is visible in the
        // result: one row gives "5/3", two rows give something like "5/3 + 2/0". A NULL counter
        // reads "null".
        QSqlQuery q = db::exec(conn(), s("SELECT Quantity, OnOrder FROM ItemLocation WHERE ItemID = ? AND LocationID = ?"),
                               {item, location});
        QStringList rows;
        while (q.next())
            rows << num(q.value(0)) + s("/") + num(q.value(1));
        return rows.isEmpty() ? s("none") : rows.join(s(" + "));
    }
    // NULL is tested before the conversion to a number, so that it stays distinct from a stored 0.
    static QString num(const QVariant& v) { return v.isNull() ? s("null") : text::plainNumber(db::toNumber(v)); }

    // The adjustment log: "item:location:AdjQty|AdjOrder=value:notes" in ID order.
    QStringList adjustments() const
    {
        QSqlQuery q = db::exec(conn(), s("SELECT ItemID, LocationID, AdjQty, AdjOrder, Notes, EnteredBy, EnteredDate "
                                         "FROM Adjustments ORDER BY ID"));
        QList<QVariantList> read;  // all rows first: the names are looked up on the same connection
        while (q.next())
            read << QVariantList {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(6)};
        QStringList rows;
        for (const QVariantList& v : read) {
            // A row is labelled by the column that is filled: an order adjustment of 5 Widgets
            // reads "Widget@Main Warehouse order=5" followed by its notes, and a change of stock
            // has "hand=" in that place.
            const QString kind = v[2].isNull() ? s("order=") + num(v[3]) : s("hand=") + num(v[2]);
            // EXPECT does not stop the loop, so a row that breaks the rule is reported and still
            // appears in the returned list.
            EXPECT_TRUE(v[2].isNull() != v[3].isNull()) << "exactly one of the two is written";
            EXPECT_EQ(v[5].toString(), MainMod::g_UserName);
            EXPECT_EQ(db::toDate(v[6]), QDate::currentDate());
            rows << s("%1@%2 %3 %4").arg(name(db::toId(v[0])), locName(db::toId(v[1])), kind, v[4].toString());
        }
        return rows;
    }
    QString name(qint64 item) const { return db::toText(db::scalar(conn(), s("SELECT Name FROM Item WHERE ID = ?"), {item})); }
    QString locName(qint64 loc) const
    {
        return db::toText(db::scalar(conn(), s("SELECT Name FROM Location WHERE ID = ?"), {loc}));
    }

    // Receipt rows of an order: "date#count row item received priceExt cubesExt weightExt".
    QStringList receipts(qint64 po) const
    {
        QSqlQuery q = db::exec(conn(), s("SELECT PODateCount, Row, ItemName, Received, PriceExt, CubesExt, WeightExt, "
                                         "ReceiptDate FROM PurchaseOrderReceiptHistory WHERE POID = ? "
                                         "ORDER BY ReceiptDate, PODateCount, Row"),
                               {po});
        QStringList rows;
        while (q.next()) {
            // The date is checked here and left out of the text, which keeps the expected strings
            // independent of the day. A row reads like "#1 row2 Gadget 3 30 6 9", with received
            // quantity, price, cubes and weight after the item.
            EXPECT_EQ(db::toDate(q.value(7)), QDate::currentDate());
            rows << s("#%1 row%2 %3 %4 %5 %6 %7")
                        .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), num(q.value(3)),
                             num(q.value(4)), num(q.value(5)), num(q.value(6)));
        }
        return rows;
    }
    QVariantMap header(qint64 po) const
    {
        // Keys are lower-cased, so tests look a column up the same way whatever case the driver
        // reports. An unknown order gives an empty map.
        QSqlQuery q = db::exec(conn(), s("SELECT * FROM PurchaseOrder WHERE ID = ?"), {po});
        QVariantMap map;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
        return map;
    }
    // Stored lines "row item qty received priceExt itemID".
    QStringList storedLines(qint64 po) const
    {
        // Sorted by Row and with the number in the text, so a gap or a repeat in the stored
        // numbering shows in the comparison.
        QSqlQuery q = db::exec(conn(), s("SELECT Row, ItemName, Quantity, Received, PriceExt, ItemID FROM PurchaseOrderItems "
                                         "WHERE POID = ? ORDER BY Row"),
                               {po});
        QStringList rows;
        while (q.next())
            rows << s("%1 %2 %3 %4 %5 %6").arg(q.value(0).toString(), q.value(1).toString(), num(q.value(2)),
                                              num(q.value(3)), num(q.value(4)), q.value(5).toString());
        return rows;
    }
    // The table name is joined into the text because a bind mark can stand only for a value.
    qint64 count(const QString& table) const { return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM ") + table)); }

    // As members, the recorders exist before SetUp starts and are destroyed after TearDown has
    // finished.
    testsupport::MessageRecorder messages;
    DocumentRecorder documents;
    qint64 home = 0, west = 0, acme = 0, bolt = 0;
    qint64 widget = 0, gadget = 0, sprocket = 0, retired = 0, unflagged = 0, nut = 0;
};

}  // namespace purchasetest
