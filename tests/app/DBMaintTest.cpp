// The database maintenance window through its buttons, and the commands beneath it.
#include "app/DBMaintenance.h"
#include "inventory/InventoryRebuild.h"
#include "app/MDI.h"
#include "session/MainMod.h"
#include "app/frmDBMaint.h"
#include "support/OrderFixtures.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <map>
#include <optional>
#include <sys/stat.h>

using namespace orderfixtures;
using testsupport::s;

namespace {

// Drives the maintenance window as a user would, by clicking its buttons, then checks the rows,
// messages and files that result. SetUp signs in a clerk who lacks the "DB Maint" permission and
// opens the window, so a test that expects a button to work must call grant first. Messages land
// in a recorder shared by the whole test, which has to be cleared between steps that count them.
// The counter tests compare snapshots of ItemLocation taken before and after a click. Backup and
// status repair are also called directly, beneath the window, where a fixed time or list can be
// passed in.
class DBMaintTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // A skip raised inside the base SetUp returns only from that function, so it has to be
        // tested here before the connection or the window is used.
        if (IsSkipped())
            return;
        clerk = addUser(s("clerk"));
        signIn(clerk, s("clerk"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
        w = toolkit::openWindow<app::frmDBMaint>();
        ASSERT_TRUE(w);
    }
    // The button is found by its object name. A failed ASSERT leaves this helper only, so the
    // calling test carries on after a missing button is reported.
    void click(const char* name) const
    {
        auto* b = w->findChild<QPushButton*>(QLatin1String(name));
        ASSERT_TRUE(b) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The table name is pasted into the text because SQL cannot bind an identifier; callers pass
    // fixed literals.
    qint64 count(const char* table) const
    {
        return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM %1").arg(s(table))));
    }
    // Every counter row: (item, location) -> (SpokenFor, OnOrder), NULL as nothing.
    using Counters = std::map<std::pair<qint64, qint64>, std::pair<std::optional<double>, std::optional<double>>>;
    // Keying by item and location makes two snapshots comparable with ==, whatever order the rows
    // come back in. Should a pair occur twice, the row read last wins.
    Counters counters() const
    {
        Counters result;
        QSqlQuery q = db::exec(conn(), s("SELECT ItemID, LocationID, SpokenFor, OnOrder FROM ItemLocation"));
        while (q.next())
            result[{db::toId(q.value(0)), db::toId(q.value(1))}] = {stored(q.value(2)), stored(q.value(3))};
        return result;
    }

    testsupport::MessageRecorder messages;
    app::frmDBMaint* w = nullptr;
    qint64 clerk = 0;
};

TEST_P(DBMaintTest, EachButtonRefusesWithoutThePermissionAndRunsNothing)
{
    EXPECT_EQ(w->windowTitle(), s("Database Maintenance"));
    EXPECT_EQ(w->findChild<QDateEdit*>(s("dtStart"))->date(), QDate::currentDate());
    EXPECT_EQ(w->findChild<QDateEdit*>(s("dtEnd"))->date(), QDate::currentDate());
    // This button is disabled, which is why it is absent from the list of refusals below.
    EXPECT_FALSE(w->findChild<QPushButton*>(s("btnOrderStatus"))->isEnabled());
    EXPECT_EQ(w->findChild<QPushButton*>(s("btnExit")), nullptr);

    // Sets up data that the operations would visibly change: counters to rebuild, an order dated
    // today and so inside the window's default range, an uncosted line, and a line name that
    // differs from the item's.
    const qint64 item = addItem(conn(), s("Widget"));
    const qint64 loc = addLocation(conn(), s("Main"));
    addItemLocation(conn(), item, loc, 5, 7, 9);
    const qint64 order = addOrder(conn(), QDate::currentDate(), s("Open"), loc);
    db::exec(conn(), s("UPDATE Orders SET SalesType = 'Regular' WHERE ID = ?"), {order});
    db::exec(conn(), s("UPDATE Item SET LandedCost = 4 WHERE ID = ?"), {item});
    addLine(conn(), order, 1, item, 2, 0);
    db::exec(conn(), s("UPDATE OrderItems SET ItemName = 'old'"));
    const Counters before = counters();

    const QString operation = s("You do not have permission to perform this operation.");
    const std::pair<const char*, QString> cases[] = {
        {"btnOk", s("You do not have permission to run this report.")},
        {"btnPS", operation},
        {"btnInvoice", operation},
        {"btnRebuildSpokenFor", operation},
        {"btnFixItemNames", operation},
        {"btnRebuildOnOrder", operation},
        {"btnDBBackup", operation},
    };
    for (const auto& [button, text] : cases) {
        SCOPED_TRACE(button);
        // Without clearing, the second button would already show two messages and the check for
        // exactly one would fail.
        messages.clear();
        click(button);
        testsupport::expectOneMessage(messages, text, s("Invalid Permission"), toolkit::Icon::Exclamation);
    }
    EXPECT_EQ(counters(), before);
    EXPECT_EQ(db::toText(db::scalar(conn(), s("SELECT ItemName FROM OrderItems"))), s("old"));
    EXPECT_TRUE(db::scalar(conn(), s("SELECT CostEach FROM OrderItems")).isNull());
    // The numbering did not move: the next invoice follows the last one made here.
    const qint64 a = addInvoice(conn(), 0, db::nullInt());
    const qint64 b = addInvoice(conn(), 0, db::nullInt());
    EXPECT_EQ(b, a + 1);

    // The window stays open across the grant, so the permission has to be looked up at the click
    // and not once when the window opens.
    grant(clerk, s("DB Maint"));
    messages.clear();
    click("btnOk");
    click("btnFixItemNames");
    EXPECT_TRUE(messages.empty());
    // Two pieces at the landed cost of 4 give 8; the Regular sales type is what selects that cost.
    EXPECT_EQ(db::toNumber(db::scalar(conn(), s("SELECT CostExt FROM OrderItems"))), 8.0);
    EXPECT_EQ(db::toText(db::scalar(conn(), s("SELECT ItemName FROM OrderItems"))), s("Widget"));
}

TEST_P(DBMaintTest, AddOneAdvancesTheNumberingByAsManyAndLeavesNoRow)
{
    grant(clerk, s("DB Maint"));
    struct Case {
        const char* button;
        const char* table;
    };
    for (const Case& c : {Case {"btnInvoice", "Invoice"}, Case {"btnPS", "Shipment"}}) {
        SCOPED_TRACE(c.button);
        const QString table = s(c.table);
        // The same insert is used before and after the clicks, so the ID it returns shows where
        // the numbering stands.
        const auto add = [&] { return db::insertReturningId(conn(), s("INSERT INTO %1 (OrderID) VALUES (0)").arg(table), {}); };
        const qint64 first = add();
        const qint64 top = add();
        // With the newest row gone, numbering taken from the highest surviving ID would fall back,
        // while a true counter keeps going.
        db::exec(conn(), s("DELETE FROM %1 WHERE ID = ?").arg(table), {top});  // the top row goes first
        const qint64 rows = count(c.table);
        for (int i = 0; i < 3; ++i)
            click(c.button);
        EXPECT_TRUE(messages.empty());
        // Must be checked before the next add, which leaves a row of its own.
        EXPECT_EQ(count(c.table), rows);
        // If the first two IDs are 1 and 2, three clicks use up 3, 4 and 5, and this insert gets
        // 6, which is 2 + 4.
        EXPECT_EQ(add(), top + 4);
        EXPECT_GT(top, first);
    }
}

TEST_P(DBMaintTest, TheRebuildsGiveTheCounterRebuildsFiguresAndCreateMissingRows)
{
    // Five years past the cut-off keeps these orders well inside the period that the rebuild looks
    // at.
    const QDate recent = inventory::InventoryRebuildCutOff().addYears(5);
    const qint64 i1 = addItem(conn(), s("A")), i2 = addItem(conn(), s("B"));
    const qint64 l1 = addLocation(conn(), s("Main")), l2 = addLocation(conn(), s("Dock"));
    // All four pairs start with a figure of 99 in both counters, which no order below adds up to,
    // so a counter left alone would stand out.
    for (qint64 item : {i1, i2})
        for (qint64 loc : {l1, l2})
            addItemLocation(conn(), item, loc, 1, 99, 99);
    // Sales: open, partly shipped, fully shipped, void and status-less orders.
    const qint64 o1 = addOrder(conn(), recent, s("Open"), l1);
    addLine(conn(), o1, 1, i1, 10, 4);
    addLine(conn(), o1, 2, i2, 5, 5);
    const qint64 o2 = addOrder(conn(), recent, s("Fully Shipped"), l2);
    addLine(conn(), o2, 1, i1, 3, 1);
    // Shipped quantities agree with the shipments, as the counter rebuild recomputes them.
    const qint64 s1 = addShipment(conn(), o1);
    addShipmentLine(conn(), s1, o1, 1, 4);
    addShipmentLine(conn(), s1, o1, 2, 5);
    addShipmentLine(conn(), addShipment(conn(), o2), o2, 1, 1);
    const qint64 o3 = addOrder(conn(), recent, s("Void"), l1);
    addLine(conn(), o3, 1, i1, 100, 0);
    const qint64 o4 = addOrder(conn(), recent, db::nullText(), l1);
    addLine(conn(), o4, 1, i1, 100, 0);
    // Purchases: open and closed count, an over-received line subtracts, void counts nothing.
    const qint64 p1 = addPurchaseOrder(conn(), s("Open"), l1);
    addPurchaseLine(conn(), p1, 1, i1, 10, 4);
    addPurchaseLine(conn(), p1, 2, i2, 2, 5);
    const qint64 p2 = addPurchaseOrder(conn(), s("Closed"), l2);
    addPurchaseLine(conn(), p2, 1, i2, 8, 0);
    const qint64 p3 = addPurchaseOrder(conn(), s("Void"), l2);
    addPurchaseLine(conn(), p3, 1, i1, 50, 0);
    const qint64 p4 = addPurchaseOrder(conn(), db::nullText(), l2);
    addPurchaseLine(conn(), p4, 1, i1, 50, 0);

    // The full rebuild supplies the reference figures that the two buttons must reproduce.
    inventory::RebuildInventoryNumbers(conn());
    const Counters expected = counters();
    // Both figures are 10 - 4 = 6. The void and status-less sales orders, 100 pieces each for the
    // same item and location, add nothing.
    ASSERT_EQ(expected.at({i1, l1}), std::make_pair(std::optional<double>(6), std::optional<double>(6)));
    // 2 ordered less 5 received gives -3: the figure is not held at zero.
    ASSERT_EQ(expected.at({i2, l1}).second, std::optional<double>(-3));
    // Spoils both counters, one with a wrong number and one with NULL, so that equality below can
    // come only from the buttons writing them again.
    db::exec(conn(), s("UPDATE ItemLocation SET SpokenFor = 42, OnOrder = NULL"));

    grant(clerk, s("DB Maint"));
    click("btnRebuildSpokenFor");
    click("btnRebuildOnOrder");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(counters(), expected);
    // A second run must give the same figures, which would fail if a rebuild added to the old
    // value instead of replacing it.
    click("btnRebuildSpokenFor");
    click("btnRebuildOnOrder");
    EXPECT_EQ(counters(), expected);

    // A pair without a counter row gets one holding only item, location and that counter.
    const qint64 l3 = addLocation(conn(), s("Annex"));
    const qint64 o5 = addOrder(conn(), recent, s("Open"), l3);
    addLine(conn(), o5, 1, i2, 7, 2);
    addLine(conn(), o5, 2, i1, db::nullNumber(), 0);  // adds nothing, so no row
    addLine(conn(), o5, 3, db::nullInt(), 9, 0);      // no item: skipped
    click("btnRebuildSpokenFor");
    // Only item B has something outstanding here, 7 - 2 = 5. Quantity and OnOrder stay NULL
    // because just the SpokenFor button was pressed, and the other two lines must not produce a
    // second row.
    QSqlQuery q = db::exec(conn(), s("SELECT ItemID, Quantity, SpokenFor, OnOrder FROM ItemLocation WHERE LocationID = ?"), {l3});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(db::toId(q.value(0)), i2);
    EXPECT_TRUE(q.value(1).isNull());
    EXPECT_EQ(db::toNumber(q.value(2)), 5.0);
    EXPECT_TRUE(q.value(3).isNull());
    EXPECT_FALSE(q.next());
}

TEST_P(DBMaintTest, ApplyTouchesOnlyContainerAndRegularLinesInTheRange)
{
    const qint64 item = addItem(conn(), s("Crate"));
    db::exec(conn(), s("UPDATE Item SET FactoryCost = 2.5, LandedCost = 4 WHERE ID = ?"), {item});
    const QDate day(2024, 3, 10);
    struct Line {
        QDate date;
        const char* salesType;
        std::optional<double> costExt;  // expected
    };
    // Three pieces per line: Container takes the factory cost, 3 x 2.5 = 7.5, and Regular the
    // landed cost, 3 x 4 = 12. The range is day to day + 2 with both ends included, so the lines
    // at day - 1 and day + 3 stay uncosted, as do Drop Ship and a NULL sales type.
    const Line lines[] = {
        {day, "Container", 7.5},          {day.addDays(2), "Regular", 12},  {day, "Drop Ship", std::nullopt},
        {day.addDays(-1), "Regular", std::nullopt}, {day.addDays(3), "Container", std::nullopt},
        {day, nullptr, std::nullopt},
    };
    QList<qint64> orders;
    for (const Line& l : lines) {
        const qint64 order = addOrder(conn(), l.date, s("Open"));
        db::exec(conn(), s("UPDATE Orders SET SalesType = ? WHERE ID = ?"),
                 {l.salesType ? QVariant(s(l.salesType)) : db::nullText(), order});
        addLine(conn(), order, 1, item, 3, 0);
        // Keeps the order IDs in the same sequence as lines, since the check below pairs them by
        // index.
        orders << order;
    }
    grant(clerk, s("DB Maint"));
    w->findChild<QDateEdit*>(s("dtStart"))->setDate(day);
    w->findChild<QDateEdit*>(s("dtEnd"))->setDate(day.addDays(2));
    click("btnOk");
    EXPECT_TRUE(messages.empty());
    for (int i = 0; i < orders.size(); ++i) {
        SCOPED_TRACE(i);
        QSqlQuery q = db::exec(conn(), s("SELECT CostEach, CostExt FROM OrderItems WHERE OrderID = ?"), {orders[i]});
        ASSERT_TRUE(q.next());
        // An empty optional stands for NULL, so an untouched line must still have no cost at all,
        // not a cost of zero.
        EXPECT_EQ(stored(q.value(1)), lines[i].costExt);
        if (lines[i].costExt) {
            EXPECT_EQ(db::toNumber(q.value(0)), *lines[i].costExt / 3);
        }
    }
}

TEST_P(DBMaintTest, TheBackupHoldsTheRowsAndAFailedOneLeavesNoFile)
{
    QTemporaryDir folder;
    const QString target = folder.filePath(s("OrderData.bak"));
    db::exec(conn(), s("INSERT INTO Location (Name) VALUES (?)"), {s("Kept Location")});

    // The time is passed in to make the name predictable: the stamp goes between base name and
    // extension, so 15:30:00 on 5 January 2024 becomes _20240105_153000.
    const QString file = app::BackupDatabase(conn(), target, QDateTime(QDate(2024, 1, 5), QTime(15, 30)));
    EXPECT_EQ(QFileInfo(file).fileName(), s("OrderData_20240105_153000.bak"));
    ASSERT_TRUE(QFileInfo(file).size() > 0);
    // The SQLite backup is itself a database and can be opened and queried; the other engine's is
    // an archive whose contents pg_restore lists.
    if (engine() == db::Engine::SQLite) {
        QSqlDatabase copy = db::openConnection(db::parseConnectionString(s("Driver=SQLite;Database=") + file), s("backupcopy"));
        EXPECT_EQ(db::toText(db::scalar(copy, s("SELECT Name FROM Location"))), s("Kept Location"));
        copy.close();
        // Qt expects no QSqlDatabase handle to a connection to remain when it is removed, so the
        // local one is emptied first.
        copy = QSqlDatabase();
        QSqlDatabase::removeDatabase(s("backupcopy"));
    } else {
        QProcess list;
        list.start(s("pg_restore"), {s("--list"), file});
        ASSERT_TRUE(list.waitForFinished(60000));
        // Lower-casing lets the table names match however they are capitalised; in the pattern
        // below, \S+ stands for the schema name between "table data" and the table.
        const QString contents = QString::fromLocal8Bit(list.readAllStandardOutput()).toLower();
        for (const char* table : {"location", "orderitems", "invoice"})
            EXPECT_TRUE(contents.contains(QRegularExpression(s("table data \\S+ %1 ").arg(s(table))))) << table;
    }
    // A second backup in the same second goes to a new file; the first stays.
    const QString second = app::BackupDatabase(conn(), target, QDateTime(QDate(2024, 1, 5), QTime(15, 30)));
    EXPECT_NE(second, file);
    EXPECT_TRUE(QFile::exists(file));
    // Both hold every password hash and all business data: only their owner may read them,
    // whatever the process's umask.
    for (const QString& made : {file, second}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(made).constData(), &st), 0);
        // The mask drops the file type bits that st_mode also carries, leaving the permissions to
        // compare.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << made.toStdString();
    }

    // An unwritable target: a message and no file.
    const QString missing = folder.filePath(s("no/such/folder/OrderData.bak"));
    EXPECT_THROW(app::BackupDatabase(conn(), missing, QDateTime(QDate(2024, 1, 5), QTime(15, 30))),
                 app::BackupError);
    // The missing folders must not be created on the way to the failure either.
    EXPECT_FALSE(QDir(folder.filePath(s("no"))).exists());
}

TEST_P(DBMaintTest, TheBackupButtonWithoutATargetSaysSoAndRunsNothing)
{
    grant(clerk, s("DB Maint"));
    QTemporaryDir programFolder;
    const QString previous = MainMod::ProgramFolder();
    // Points the program at an empty folder, so the click finds no settings.ini and the message
    // has to name it.
    MainMod::SetProgramFolder(programFolder.path());
    click("btnDBBackup");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(s("settings.ini")));

    // With a target that cannot be written: the reason, and no file left.
    QFile ini(QDir(programFolder.path()).filePath(s("settings.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The target is relative and is resolved against the program folder, which is where the checks
    // below look for it.
    ini.write("[Backup]\nTarget=missing/folder/data.bak\n");
    // Closing flushes the text to disk before the click reads it.
    ini.close();
    messages.clear();
    click("btnDBBackup");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(s("could not be written")));
    EXPECT_FALSE(QDir(QDir(programFolder.path()).filePath(s("missing"))).exists());

    // A writable one: a new file beside the target, no message.
    QDir(programFolder.path()).mkdir(s("missing"));
    QDir(programFolder.path()).mkdir(s("missing/folder"));
    messages.clear();
    click("btnDBBackup");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(QDir(QDir(programFolder.path()).filePath(s("missing/folder"))).entryList(QDir::Files).size(), 1);
    MainMod::SetProgramFolder(previous);
}

TEST_P(DBMaintTest, TheStatusRepairVoidsItsListAndTheMainCommandOpensTheWindowUnchecked)
{
    const qint64 a = addOrder(conn(), QDate(2024, 1, 1), s("Open"));
    const qint64 b = addOrder(conn(), QDate(2024, 1, 1), s("Open"));
    // Both orders have the same date and status, so only the list decides that the first is voided
    // and the second stays open.
    app::RepairOrderStatuses(conn(), 999999, {a});
    EXPECT_EQ(db::toText(db::scalar(conn(), s("SELECT Status FROM Orders WHERE ID = ?"), {a})), s("Void"));
    EXPECT_EQ(db::toText(db::scalar(conn(), s("SELECT Status FROM Orders WHERE ID = ?"), {b})), s("Open"));
    EXPECT_TRUE(app::frmDBMaint::OrdersToVoid().isEmpty());

    // The window opened by SetUp must be gone, or the search below could find it instead of the
    // one the command opens.
    toolkit::closeAllWindows();
    app::MDI main;
    toolkit::setMdiArea(main.mdiArea());
    // The clerk has no grant here: the window opens without a message, and refusals come from its
    // buttons.
    main.DBMaint_Click();
    EXPECT_TRUE(messages.empty());
    EXPECT_NE(toolkit::findWindow<app::frmDBMaint>(), nullptr);
    // The main window is a local and takes its area with it at the end of the test, so its windows
    // are closed and the toolkit's pointer is cleared beforehand.
    toolkit::closeAllWindows();
    toolkit::setMdiArea(nullptr);
}

}  // namespace

// Parameterised tests run only once they are instantiated; the tests themselves ask engine() where
// the databases differ.
INSTANTIATE_DB_TEST(DBMaintTest);
