// Start-up, config.txt, the company settings, the single-instance lock and Exit.
#include "toolkit/ChildWindow.h"
#include "app/MDI.h"
#include "schema/Schema.h"
#include "app/Startup.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QSqlQuery>
#include <QTemporaryDir>

using testsupport::DbTest;
using testsupport::MessageRecorder;

namespace {

// The heading goes in as passed, so a caller who wants it quoted supplies the quotes. With heading
// h the five items are h, Connection String, the connection string, Data Folder and the folder:
// the third and fifth carry the values. The three-argument arg() replaces in one pass, so a
// percent sequence inside a value is left alone.
QString usualConfig(const QString& heading, const QString& connectionString, const QString& dataFolder)
{
    return QStringLiteral("%1\n\"Connection String\",\"%2\"\n\"Data Folder\",\"%3\"\n")
        .arg(heading, connectionString, dataFolder);
}

// A program folder of its own, the lock file inside it, the exit and the two window openers
// recorded; everything put back afterwards.
class ProgramSurroundings {
public:
    // The globals are reset before anything else is set, so a test starts from initial values
    // whatever ran before it. The recorders capture this, so the object must stay where it was
    // built until the destructor has taken them out again.
    ProgramSurroundings()
    {
        MainMod::ResetGlobals();
        MainMod::SetProgramFolder(folder.path());
        MainMod::SetInstanceLockPath(lockPath());
        MainMod::SetExitFunction([this](int code) { exitCodes << code; });
        MainMod::SetLoginWindowOpener([this] { events << QStringLiteral("login"); });
        MainMod::SetCompanySettingsWindowOpener([this] {
            // The settings window opens inside the main window, which must be up to hold it.
            events << (app::MDI::instance() && app::MDI::instance()->isVisible() ? QStringLiteral("company")
                                                                         : QStringLiteral("company without main window"));
            // Remembers how many messages had been shown by the time the window opened, which lets
            // a test tell whether a refusal came before or after it.
            messagesAtCompanyWindow = messages.count();
        });
    }
    ~ProgramSurroundings()
    {
        // Deleting a null instance does nothing, so this also suits the tests in which start-up
        // stopped before the main window.
        delete app::MDI::instance();
        toolkit::closeAllWindows();
        MainMod::ReleaseInstanceLock();
        // The name is taken first because the global forgets it once a default QSqlDatabase is
        // assigned to it. A test that never opened the program's connection has another name here
        // and skips the block.
        const QString name = MainMod::g_Connection.connectionName();
        if (name == QLatin1String("ordermgmt")) {
            MainMod::g_Connection.close();
            // Qt expects no QSqlDatabase object to refer to a connection when it is removed, so
            // the global gives up its hold before removeDatabase.
            MainMod::g_Connection = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
        }
        // Empty values take out the folder, the lock path and the hooks. The hooks would otherwise
        // point into a destroyed object when the next start-up calls them.
        MainMod::SetProgramFolder({});
        MainMod::SetInstanceLockPath({});
        MainMod::SetExitFunction({});
        MainMod::SetLoginWindowOpener({});
        MainMod::SetCompanySettingsWindowOpener({});
        MainMod::ResetGlobals();
    }

    // The run folder is not made here. A test that takes the lock itself, ahead of the program,
    // has to create it first.
    QString lockPath() const { return folder.filePath(QStringLiteral("run/ordermgmt.lock")); }

    // A failed ASSERT leaves only this helper, not the calling test, which then goes on without a
    // usable config.txt.
    void writeConfig(const QString& text) const
    {
        QFile file(folder.filePath(QStringLiteral("config.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    QTemporaryDir folder;
    MessageRecorder messages;
    QStringList events;
    QList<int> exitCodes;
    // Stays at -1 while the settings window has not been opened, which keeps that case apart from
    // a window opened with 0 messages shown.
    int messagesAtCompanyWindow = -1;
};

// The name is compared as well, so an open connection of any other name held by the global does
// not count.
bool connectionIsOpen()
{
    return MainMod::g_Connection.connectionName() == QLatin1String("ordermgmt") && MainMod::g_Connection.isOpen();
}

}  // namespace

// ---- config.txt ----

TEST(ConfigFile, ReadsTheThirdAndFifthItemsOfEveryLayout)
{
    struct Case {
        const char* name;
        const char* text;
        const char* connectionString;
        const char* dataPath;
    };
    // Items are counted across commas and line breaks alike, so the layout of the lines does not
    // matter. In the unquoted heading with a comma the items run Orders / Inc. / Connection String
    // / Driver=... / Data Folder, which makes the third and fifth the two labels instead of the
    // values.
    const Case cases[] = {
        {"usual three lines", "\"Heading\"\n\"Connection String\",\"Driver=SQLite;Database=/srv/o.db\"\n\"Data Folder\",\"/srv/data/\"\n",
         "Driver=SQLite;Database=/srv/o.db", "/srv/data/"},
        {"one item a line, unquoted", "Heading\nLabel\nDriver=SQLite;Database=/srv/o.db\nLabel\n/srv/data/",
         "Driver=SQLite;Database=/srv/o.db", "/srv/data/"},
        {"all on one line", "a,b,Driver=SQLite;Database=x.db,d,/data/", "Driver=SQLite;Database=x.db", "/data/"},
        {"Windows line breaks", "\"H\"\r\n\"C\",\"Driver=SQLite;Database=x.db\"\r\n\"D\",\"/data/\"\r\n",
         "Driver=SQLite;Database=x.db", "/data/"},
        {"blank space and empty lines before items",
         "  \"H\"\n\n\t\"C\" ,   \"Driver=SQLite;Database=x.db\"\n\"D\",\t /data/  \n", "Driver=SQLite;Database=x.db",
         "/data/"},
        {"quoted heading holding a comma", "\"Orders, Inc.\"\n\"C\",\"Driver=SQLite;Database=x.db\"\n\"D\",\"/data/\"",
         "Driver=SQLite;Database=x.db", "/data/"},
        {"unquoted heading holding a comma shifts the items",
         "Orders, Inc.\n\"Connection String\",\"Driver=SQLite;Database=x.db\"\n\"Data Folder\",\"/data/\"",
         "Connection String", "Data Folder"},
        {"quoted item keeps commas and blanks", "h,l,\"Driver=SQLite;Database=/a, b/x.db\",l,\" /my data/ \"",
         "Driver=SQLite;Database=/a, b/x.db", " /my data/ "},
        {"data folder without trailing slash kept as written", "h\nl,Driver=SQLite;Database=x.db\nl,/srv/data",
         "Driver=SQLite;Database=x.db", "/srv/data"},
        {"nothing after the fifth item is read", "h,l,c,l,/data/\nmore,\"never closed\n\xff\xfe garbage",
         "c", "/data/"},
        {"a byte-order mark is no part of the heading", "\xef\xbb\xbf\"h\",l,c,l,f", "c", "f"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so the values read for one layout cannot satisfy the checks of
        // the next.
        ProgramSurroundings program;
        QFile file(program.folder.filePath(QStringLiteral("config.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written as raw bytes and not through writeConfig, which takes a QString and encodes it
        // as UTF-8: the case with the bytes ff fe is not valid UTF-8 and would not survive the
        // conversion. Without the Text flag the Windows line breaks also reach the file unchanged.
        file.write(c.text);
        // Closing flushes the buffer; without it ReadConfig could find the file still empty.
        file.close();
        MainMod::ReadConfig();
        EXPECT_EQ(MainMod::g_ConnectionString, QString::fromUtf8(c.connectionString));
        EXPECT_EQ(MainMod::g_DataPath.toString(), QString::fromUtf8(c.dataPath));
    }
}

TEST(ConfigFile, MissingUnreadableOrShortFilesStopStartUpWithAMessage)
{
    struct Case {
        const char* name;
        std::function<void(ProgramSurroundings&)> prepare;
        const char* expectedPart;
    };
    // The expected counts follow from the text: h, l, Driver=... and l make 4, and the line break
    // at the end does not begin a fifth. An empty file holds 0, not one empty item.
    const Case cases[] = {
        {"missing", [](ProgramSurroundings&) {}, "was not found"},
        {"a folder in its place",
         [](ProgramSurroundings& p) { QDir(p.folder.path()).mkdir(QStringLiteral("config.txt")); }, "could not be read"},
        {"four items", [](ProgramSurroundings& p) { p.writeConfig(QStringLiteral("h\nl,Driver=SQLite;Database=x.db\nl\n")); },
         "holds 4 of the five items"},
        {"empty", [](ProgramSurroundings& p) { p.writeConfig(QString()); }, "holds 0 of the five items"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSurroundings program;
        c.prepare(program);
        // Called directly, ReadConfig reports by throwing. Main below meets the same file, and
        // there the failure comes out as a message and a false result.
        EXPECT_THROW(MainMod::ReadConfig(), MainMod::StartupError);

        EXPECT_FALSE(app::Main());
        // The count covers both calls, so exactly 1 also shows that ReadConfig puts up no message
        // of its own. It is an ASSERT because the lines after it read the last message.
        ASSERT_EQ(program.messages.count(), 1);
        EXPECT_EQ(program.messages.last().title, QStringLiteral("Configuration Error"));
        EXPECT_TRUE(program.messages.last().text.contains(QLatin1String(c.expectedPart))) << program.messages.last().text.toStdString();
        EXPECT_TRUE(program.messages.last().text.contains(QLatin1String("config.txt")));
        EXPECT_FALSE(connectionIsOpen());
        EXPECT_EQ(app::MDI::instance(), nullptr);
        EXPECT_TRUE(program.events.isEmpty());
    }
}

TEST(ConfigFile, AConnectionThatFailsEndsStartUpWithoutShowingThePassword)
{
    struct Case {
        const char* name;
        QString config;
        const char* expectedPart;
    };
    // Each case fails at a later point than the one before. The unquoted comma makes the label
    // Connection String the third item, which has no equals sign; the second string is well formed
    // but names no existing file; the third has a host beginning with a slash, which libpq takes
    // as a socket folder, so the test needs no network.
    const Case cases[] = {
        {"unquoted heading with a comma",
         usualConfig(QStringLiteral("Orders, Inc."), QStringLiteral("Driver=SQLite;Database=/nowhere/x.db"), QStringLiteral("/d/")),
         "not of the form Key=Value"},
        {"no such database file",
         usualConfig(QStringLiteral("h"), QStringLiteral("Driver=SQLite;Database=/nowhere/x.db"), QStringLiteral("/d/")),
         "does not exist"},
        {"no such server",
         usualConfig(QStringLiteral("h"),
                     QStringLiteral("Driver=PostgreSQL;Host=/nowhere/socket;Database=orders;User=clerk;Password=hunter2"),
                     QStringLiteral("/d/")),
         "could not be opened"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramSurroundings program;
        program.writeConfig(c.config);
        EXPECT_FALSE(app::Main());
        ASSERT_EQ(program.messages.count(), 1);
        const QString text = program.messages.last().text;
        EXPECT_EQ(program.messages.last().title, QStringLiteral("Database Connection Error"));
        EXPECT_TRUE(text.contains(QLatin1String(c.expectedPart))) << text.toStdString();
        // Only the server case has this password in its configuration, so that is the case in
        // which the check can fail.
        EXPECT_FALSE(text.contains(QLatin1String("hunter2"))) << text.toStdString();
        EXPECT_FALSE(connectionIsOpen());
        EXPECT_EQ(app::MDI::instance(), nullptr);
        EXPECT_TRUE(program.events.isEmpty());
    }
}

// ---- Start-up against a database ----

class Startup : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be tested for here. program then stays null, which TearDown copes with.
        if (IsSkipped() || HasFatalFailure())
            return;
        program = std::make_unique<ProgramSurroundings>();
        if (engine() == db::Engine::PostgreSQL) {
            // The program opens its own connection: it must find this test's schema.
            const QString schemaName = db::scalar(conn(), QStringLiteral("SELECT current_schema()")).toString();
            // libpq reads PGOPTIONS from the environment when it connects, so it must be set
            // before a test calls Main or OpenDatabase. The search path then leads the program's
            // unqualified table names to this test's schema.
            qputenv("PGOPTIONS", QStringLiteral("-c search_path=%1").arg(schemaName).toUtf8());
        }
        // The heading carries its own quotes because of its comma; unquoted it would count as two
        // items and shift the connection string out of third place.
        program->writeConfig(
            usualConfig(QStringLiteral("\"Order Management, Test\""), database().connectionString(), QStringLiteral("/srv/data/")));
    }
    void TearDown() override
    {
        // The program's own connection is closed and removed here, before the base class takes
        // down its side. PGOPTIONS is cleared next, so connections opened by later tests in this
        // process do not inherit this schema.
        program.reset();
        qunsetenv("PGOPTIONS");
        DbTest::TearDown();
    }

    // Every column gets a different value, so a loader that mixes up two columns of the same type
    // is caught. The values are listed in column order and must be kept in step with
    // expectCompanyLoaded.
    void insertCompany() const
    {
        db::exec(conn(),
                 QStringLiteral("INSERT INTO Company (Name, Address1, Address2, City, State, Zip, Phone, Fax, Email, "
                                "Website, TaxID, KeyPressDelay, SalesOrderFooter, InvoiceFooter, PackingSlipFooter, "
                                "AcknowledgementFooter, SalesOrderPrintQty, InvoicePrintQty, PackingSlipPrintQty, "
                                "PickTicketPrintQty, DistributorMarkup, WholesaleMarkup, RetailMarkup, TaxRate, "
                                "DefaultLocationID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, ?, ?, ?, ?)"),
                 {QStringLiteral("Acme Supply"), QStringLiteral("1 Main St"), QStringLiteral("Suite 2"),
                  QStringLiteral("Springfield"), QStringLiteral("IL"), QStringLiteral("62701"),
                  QStringLiteral("2175550100"), QStringLiteral("2175550101"), QStringLiteral("info@acme.test"),
                  QStringLiteral("acme.test"), QStringLiteral("12-3456789"), 1.5, QStringLiteral("SO footer"),
                  QStringLiteral("Invoice footer"), QStringLiteral("Slip footer"), QStringLiteral("Ack footer"), 2, 3, 4,
                  5, 0.25, 0.5, 0.75, 0.0825, 7});
    }

    void expectCompanyLoaded() const
    {
        using namespace MainMod;
        EXPECT_EQ(g_CompanyName, QStringLiteral("Acme Supply"));
        EXPECT_EQ(g_CompanyAddress1, QStringLiteral("1 Main St"));
        EXPECT_EQ(g_CompanyAddress2, QStringLiteral("Suite 2"));
        EXPECT_EQ(g_CompanyCity, QStringLiteral("Springfield"));
        EXPECT_EQ(g_CompanyState, QStringLiteral("IL"));
        EXPECT_EQ(g_CompanyZip, QStringLiteral("62701"));
        EXPECT_EQ(g_CompanyPhone, QStringLiteral("2175550100"));
        EXPECT_EQ(g_CompanyFax, QStringLiteral("2175550101"));
        EXPECT_EQ(g_CompanyEmail, QStringLiteral("info@acme.test"));
        EXPECT_EQ(g_CompanyWebsite, QStringLiteral("acme.test"));
        EXPECT_EQ(g_CompanyTaxID, QStringLiteral("12-3456789"));
        EXPECT_DOUBLE_EQ(g_KeyPressDelay, 1.5);
        EXPECT_EQ(g_SalesOrderFooter, QStringLiteral("SO footer"));
        EXPECT_EQ(g_InvoiceFooter, QStringLiteral("Invoice footer"));
        EXPECT_EQ(g_PackingSlipFooter, QStringLiteral("Slip footer"));
        EXPECT_EQ(g_AcknowledgementFooter, QStringLiteral("Ack footer"));
        EXPECT_EQ(g_SalesOrderPrintQty, 2);
        EXPECT_EQ(g_InvoicePrintQty, 3);
        EXPECT_EQ(g_PackingSlipPrintQty, 4);
        EXPECT_EQ(g_PickTicketPrintQty, 5);
        EXPECT_DOUBLE_EQ(g_DistributorMarkup, 0.25);
        EXPECT_DOUBLE_EQ(g_WholesaleMarkup, 0.5);
        EXPECT_DOUBLE_EQ(g_RetailMarkup, 0.75);
        EXPECT_DOUBLE_EQ(g_TaxRate, 0.0825);
        EXPECT_EQ(g_DefaultLocationID, 7);
    }

    // Covers the same 25 settings that insertCompany fills. isEmpty accepts null and empty strings
    // alike, so a column read as NULL passes too. The company name is included, so a test that
    // stores one must clear it first.
    void expectCompanyInitial() const
    {
        using namespace MainMod;
        for (const QString* text : {&g_CompanyName, &g_CompanyAddress1, &g_CompanyAddress2, &g_CompanyCity,
                                    &g_CompanyState, &g_CompanyZip, &g_CompanyPhone, &g_CompanyFax, &g_CompanyEmail,
                                    &g_CompanyWebsite, &g_CompanyTaxID, &g_SalesOrderFooter, &g_InvoiceFooter,
                                    &g_PackingSlipFooter, &g_AcknowledgementFooter})
            EXPECT_TRUE(text->isEmpty());
        for (double number : {g_KeyPressDelay, g_DistributorMarkup, g_WholesaleMarkup, g_RetailMarkup, g_TaxRate})
            EXPECT_EQ(number, 0.0);
        for (qint16 quantity : {g_SalesOrderPrintQty, g_InvoicePrintQty, g_PackingSlipPrintQty, g_PickTicketPrintQty})
            EXPECT_EQ(quantity, 0);
        EXPECT_EQ(g_DefaultLocationID, 0);
    }

    // Every entry greyed but File and Exit; the eleven hidden entries still hidden.
    static void expectLoggedOutMenus(const app::MDI& mdi)
    {
        // The number of entries is fixed here, so adding or removing a menu entry means changing
        // 62, and 11 below if the entry is hidden.
        ASSERT_EQ(mdi.Controls().size(), 62);
        int hidden = 0;
        for (const QAction* control : mdi.Controls()) {
            // The entries are told apart by object name, not by caption, so renaming those objects
            // breaks this check.
            const bool usable = control->objectName() == QLatin1String("File") || control->objectName() == QLatin1String("Exit");
            EXPECT_EQ(control->isEnabled(), usable) << control->objectName().toStdString();
            hidden += control->isVisible() ? 0 : 1;
        }
        EXPECT_EQ(hidden, 11);
    }

    // A pointer, because it can be built only once the base SetUp has succeeded, and because a
    // test may replace it to start again with fresh surroundings.
    std::unique_ptr<ProgramSurroundings> program;
};

TEST_P(Startup, LoadsTheCompanyRowAndShowsTheMainWindowLoggedOut)
{
    insertCompany();
    // Set to true beforehand so that the check for false further down proves start-up resets it,
    // and not just that it was false already.
    MainMod::g_POCopyMode = true;

    ASSERT_TRUE(app::Main());

    EXPECT_TRUE(program->messages.empty());
    EXPECT_EQ(MainMod::g_ConnectionString, database().connectionString());
    EXPECT_EQ(MainMod::g_DataPath.toString(), QStringLiteral("/srv/data/"));
    ASSERT_TRUE(connectionIsOpen());
    // Asked through the program's connection, not the test's: the name comes back only if the
    // program reached the same database and schema the row was put into.
    EXPECT_EQ(db::scalar(MainMod::g_Connection, QStringLiteral("SELECT Name FROM Company")).toString(),
              QStringLiteral("Acme Supply"));
    expectCompanyLoaded();
    EXPECT_FALSE(MainMod::g_POCopyMode);

    app::MDI* mdi = app::MDI::instance();
    ASSERT_NE(mdi, nullptr);
    EXPECT_TRUE(mdi->isVisible());
    EXPECT_TRUE(mdi->isMaximized());
    EXPECT_EQ(toolkit::mdiArea(), mdi->mdiArea());
    expectLoggedOutMenus(*mdi);
    // Exactly one event: with a company row present the settings window is not opened.
    EXPECT_EQ(program->events, QStringList {QStringLiteral("login")});
}

TEST_P(Startup, ADatabaseOfAnotherSchemaVersionIsRefusedUntouched)
{
    insertCompany();
    // One version below and one above the program's own, since both must be refused but with
    // different advice.
    for (int version : {schema::kVersion - 1, schema::kVersion + 1}) {
        SCOPED_TRACE(version);
        db::exec(conn(), QStringLiteral("UPDATE SchemaVersion SET Version = ?"), {version});
        // The old surroundings must be gone before the new ones are built. Assigning make_unique
        // directly would run the new constructor first and the old destructor after it, which
        // would wipe the folder, lock path and hooks just set.
        program.reset();
        program = std::make_unique<ProgramSurroundings>();
        program->writeConfig(usualConfig(QStringLiteral("\"Order Management, Test\""), database().connectionString(),
                                         QStringLiteral("/srv/data/")));

        EXPECT_FALSE(app::Main());

        ASSERT_EQ(program->messages.count(), 1);
        EXPECT_EQ(program->messages.last().title, QStringLiteral("Database Version"));
        // The upgrade option is mentioned only for the older database; for the newer one the text
        // must not contain it.
        EXPECT_EQ(program->messages.last().text.contains(QLatin1String("--upgrade")), version < schema::kVersion);
        EXPECT_FALSE(connectionIsOpen());
        EXPECT_TRUE(program->events.isEmpty());
        // Read through the test's own connection, which is still open after the program's has been
        // closed.
        EXPECT_EQ(db::toId(db::scalar(conn(), QStringLiteral("SELECT Version FROM SchemaVersion"))), version);
    }
}

TEST_P(Startup, NullCompanyColumnsReadAsEmptyAndZero)
{
    db::exec(conn(), QStringLiteral("INSERT INTO Company (Name) VALUES (?)"), {QStringLiteral("Only A Name")});
    ASSERT_TRUE(app::Main());
    EXPECT_EQ(MainMod::g_CompanyName, QStringLiteral("Only A Name"));
    // The name is the one column that was filled, so it is cleared after its own check to let the
    // helper test all the rest for empty and zero.
    MainMod::g_CompanyName.clear();
    expectCompanyInitial();
    EXPECT_EQ(program->events, QStringList {QStringLiteral("login")});
}

TEST_P(Startup, AnEmptyCompanyTableOpensTheSettingsWindowAndLeavesTheGlobalsInitial)
{
    ASSERT_TRUE(app::Main());
    expectCompanyInitial();
    // The order matters: settings first, then login. The plain word company is recorded only if
    // the main window was visible at that moment, so this line checks that too.
    EXPECT_EQ(program->events, (QStringList {QStringLiteral("company"), QStringLiteral("login")}));
    ASSERT_NE(app::MDI::instance(), nullptr);
    expectLoggedOutMenus(*app::MDI::instance());
}

TEST_P(Startup, LoadCompanySettingsOverwritesEveryGlobalEachTime)
{
    insertCompany();
    // The steps are called one by one, without Main: ReadConfig supplies the connection string
    // that OpenDatabase needs, and the loader needs the open connection. No window is opened on
    // this path, hence no events at the end.
    MainMod::ReadConfig();
    MainMod::OpenDatabase();
    // Values that differ from the stored row: loading must bring 9 back to 2 and the tax rate from
    // 0.5 back to 0.0825.
    MainMod::g_SalesOrderPrintQty = 9;  // a user's own quantity from a login
    MainMod::g_TaxRate = 0.5;
    MainMod::LoadCompanySettings();
    expectCompanyLoaded();
    EXPECT_TRUE(program->events.isEmpty());
}

TEST_P(Startup, ASecondCopyReadsTheCompanyRowThenRefuses)
{
    insertCompany();
    // QLockFile does not create missing folders, so without this the first lock could not be
    // taken.
    QDir().mkpath(QFileInfo(program->lockPath()).absolutePath());
    QLockFile firstCopy(program->lockPath());
    // Zero turns off staleness by age for this lock object.
    firstCopy.setStaleLockTime(0);
    ASSERT_TRUE(firstCopy.tryLock(0));
    // The first copy has been running for an hour: its lock is no less valid.
    {
        QFile lockFile(program->lockPath());
        ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
        // QLockFile judges age by the modification time. With its default limit of 30 seconds, a
        // lock attempt would take an hour-old file for stale and remove it, so this catches a
        // program that keeps the default. ReadWrite leaves the contents of the file in place.
        ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    }

    EXPECT_FALSE(app::Main());

    ASSERT_EQ(program->messages.count(), 1);
    EXPECT_EQ(program->messages.last().text, QStringLiteral("This application is already running."));
    EXPECT_EQ(program->messages.last().title, QStringLiteral("Application Already Running"));
    EXPECT_EQ(program->messages.last().buttons, toolkit::Buttons::Ok);
    EXPECT_EQ(program->messages.last().icon, toolkit::Icon::None);
    // The settings are filled even though the start is refused, because the row is read before the
    // lock is tried.
    expectCompanyLoaded();
    EXPECT_EQ(app::MDI::instance(), nullptr);
    EXPECT_TRUE(program->events.isEmpty());
    EXPECT_FALSE(connectionIsOpen());
    EXPECT_TRUE(firstCopy.isLocked());
}

TEST_P(Startup, ASecondCopyWithAnEmptyCompanyTableOpensTheSettingsWindowBeforeRefusing)
{
    QDir().mkpath(QFileInfo(program->lockPath()).absolutePath());
    QLockFile firstCopy(program->lockPath());
    ASSERT_TRUE(firstCopy.tryLock(0));

    EXPECT_FALSE(app::Main());

    // With no company row the settings window comes up inside a visible main window even in a
    // second copy, while the login window is not reached.
    EXPECT_EQ(program->events, QStringList {QStringLiteral("company")});
    // No message had been shown when the window opened, so the single refusal counted below came
    // after it.
    EXPECT_EQ(program->messagesAtCompanyWindow, 0);
    ASSERT_EQ(program->messages.count(), 1);
    EXPECT_EQ(program->messages.last().text, QStringLiteral("This application is already running."));
}

TEST_P(Startup, TheRunningCopyHoldsTheLockUntilItLetsGo)
{
    insertCompany();
    ASSERT_TRUE(app::Main());
    {
        // The lock belongs to the file, not to the object, so a second QLockFile in the same
        // process is refused just as another program would be.
        QLockFile other(program->lockPath());
        EXPECT_FALSE(other.tryLock(0));
    }
    EXPECT_FALSE(app::Main());
    EXPECT_TRUE(program->messages.contains(QStringLiteral("This application is already running.")));

    MainMod::ReleaseInstanceLock();
    // Drops the refusal of the second start, so the check for no messages below speaks for the
    // third start alone.
    program->messages.clear();
    EXPECT_TRUE(app::Main());
    EXPECT_TRUE(program->messages.empty());
}

TEST_P(Startup, ExitClosesTheConnectionAndEndsTheProgramWithoutAsking)
{
    insertCompany();
    ASSERT_TRUE(app::Main());
    // A window that refuses to close and counts its unloads. If Exit went through the usual
    // closing of windows, this one would either hold it up or have its unload counted.
    struct Stubborn : toolkit::ChildWindow {
        bool Form_QueryUnload() override { return false; }
        void Form_Unload() override { ++unloads; }
        int unloads = 0;
    };
    Stubborn* window = toolkit::openWindow<Stubborn>();
    ASSERT_TRUE(connectionIsOpen());

    // The exit function is replaced by a recorder, so the process goes on after this and the
    // results can be examined.
    app::MDI::instance()->Exit()->trigger();  // usable in the logged-out state

    // The list must hold a single 0: the exit function is called once, with the code for success.
    EXPECT_EQ(program->exitCodes, QList<int> {0});
    EXPECT_FALSE(MainMod::g_Connection.isOpen());
    EXPECT_TRUE(program->messages.empty());
    EXPECT_EQ(window->unloads, 0);
}

INSTANTIATE_DB_TEST(Startup);
