// The main window's commands that run listings and the stock counter rebuild: each asks its
// permission (or leaves it to the listing) and then does its work.
#include "reports/ReportTestSupport.h"
#include "shell/MDI.h"
#include "shell/MainMod.h"
#include "shell/frmCommandFinder.h"
#include "support/MessageRecorder.h"
#include "support/WindowTest.h"

#include <QLineEdit>
#include <QListWidget>
#include <QSet>
#include <QTest>

using testsupport::MessageRecorder;

// Prepares a main window and a signed-in clerk. It stands outside the unnamed namespace and is
// also the base of the command finder's fixture.
class MdiCommandsTest : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        m_main = new MDI;
        shell::setMdiArea(m_main->mdiArea());
        m_userId = addUser(QStringLiteral("clerk"));
        signIn(m_userId, QStringLiteral("clerk"));
    }
    void TearDown() override
    {
        // The windows are closed before the main window that holds them is deleted, and the area
        // is cleared last so that no pointer to it remains.
        shell::closeAllWindows();
        delete m_main;
        shell::setMdiArea(nullptr);
        WindowTest::TearDown();
    }
    // Hides the base class's grant of the same name and fills in the clerk, which is why the call
    // inside has to name WindowTest.
    void grant(const char* permission) { WindowTest::grant(m_userId, QString::fromLatin1(permission)); }
    // Gives an empty name when no report is shown, so a missing preview fails the comparison
    // instead of reading through a null pointer.
    QString shownDefinition() const
    {
        auto shown = reporttest::shownReport();
        return shown ? shown->name() : QString();
    }

    MDI* m_main = nullptr;
    qint64 m_userId = 0;
};

TEST_P(MdiCommandsTest, ListingCommandsAskTheirPermissionThenPreview)
{
    // The definition tells which report was previewed; the two customer listings share both their
    // permission and their definition.
    struct Case {
        void (MDI::*command)();
        const char* permission;
        const char* definition;
    };
    const Case cases[] = {
        {&MDI::ItemListing_Click, "Item Detail Report", "crptItemDetailReport"},
        {&MDI::CustomerListing_Click, "Customer Listing Report", "crptCustomerListing"},
        {&MDI::CustomerListingActive_Click, "Customer Listing Report", "crptCustomerListing"},
        {&MDI::SalesRepListing_Click, "Sales Rep Listing Report", "crptSalesRepListing"},
        {&MDI::VendorListing_Click, "Vendor Listing Report", "crptVendorListing"},
        {&MDI::TermsListing_Click, "Terms Listing Report", "crptTermsListing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.permission);
        shell::closeAllWindows();
        // Each round starts without grants. The two customer listings follow one another with the
        // same permission, so the second would otherwise not be refused.
        db::exec(conn(), QStringLiteral("DELETE FROM UserPermission"));
        MessageRecorder messages;
        (m_main->*c.command)();
        // An ASSERT, because the lines below read the last message, which must exist.
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this report."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Invalid Permission"));
        EXPECT_EQ(reporttest::viewer(), nullptr);

        grant(c.permission);
        messages.clear();
        (m_main->*c.command)();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(shownDefinition(), QString::fromLatin1(c.definition));
    }
}

TEST_P(MdiCommandsTest, TheRebuildAsksPermissionThenConfirmation)
{
    const qint64 item = db::insertReturningId(conn(), QStringLiteral("INSERT INTO Item (Name, Inactive) VALUES (?, 0)"),
                                              {QStringLiteral("Chair")});
    // The 9 in SpokenFor is backed by no order that this test enters, so a rebuild must bring it
    // to 0 while a refused or declined one leaves it at 9.
    db::exec(conn(), QStringLiteral("INSERT INTO ItemLocation (ItemID, LocationID, Quantity, SpokenFor, OnOrder) VALUES (?, 1, 5, 9, 9)"),
             {item});
    // Reads the counter anew at each call. The query needs no condition, as the test enters a
    // single stock row.
    auto spokenFor = [&] {
        return db::toNumber(db::scalar(conn(), QStringLiteral("SELECT SpokenFor FROM ItemLocation")));
    };

    MessageRecorder messages;
    m_main->RebuildInventoryNumbers_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("You do not have permission to view this screen."));
    EXPECT_EQ(spokenFor(), 9.0);

    grant("Rebuild Inventory Numbers");
    messages.clear();
    messages.answerNext(shell::Answer::No);
    m_main->RebuildInventoryNumbers_Click();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, QStringLiteral("Confirmation"));
    // Answering No must leave the counter as it was, which shows that the question comes before
    // the work.
    EXPECT_EQ(spokenFor(), 9.0);

    messages.clear();
    m_main->RebuildInventoryNumbers_Click();  // Yes
    // Still one message, the question itself; a successful rebuild adds none of its own.
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(spokenFor(), 0.0);
}

// A command whose statement fails (here the permission check, its table gone) reports the
// failure in a message box and the program goes on; nothing opens.
TEST_P(MdiCommandsTest, AMenuCommandThatFailsIsReportedAndTheProgramGoesOn)
{
    // Both commands below ask a permission first, so with the table gone the failure comes before
    // any window is built.
    db::exec(conn(), QStringLiteral("DROP TABLE UserPermission"));
    for (const char* name : {"CustomerEntry", "CompanyInfo"}) {
        SCOPED_TRACE(name);
        MessageRecorder messages;
        // The failure must be dealt with inside the command, as an exception must not travel out
        // through Qt's signal delivery.
        EXPECT_NO_THROW(m_main->entry(QString::fromLatin1(name))->trigger());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().title, QStringLiteral("Error"));
        // The text is a sentence, a blank line and then the details of the failure.
        EXPECT_TRUE(messages.last().text.contains(QStringLiteral(".\n\nDetails: ")))
            << messages.last().text.toStdString();
        EXPECT_EQ(shell::openWindowCount(), 0);
    }
}

INSTANTIATE_DB_TEST(MdiCommandsTest);

namespace {

// Takes over the main window and the clerk of MdiCommandsTest. The tests of that class are not
// repeated here, since a TEST_P belongs to the fixture it names.
class CommandFinderTest : public MdiCommandsTest {
protected:
    // Searches the main window's children by type, so it gives null both before the finder opens
    // and after it has been deleted.
    shell::frmCommandFinder* finder() const { return m_main->findChild<shell::frmCommandFinder*>(); }
};

// Every command once: the 46 entries of the menu tree that run a command and the 28 that no
// menu reaches; the menu tree keeps its 62 entries.
TEST_P(CommandFinderTest, ListsEveryCommandOnceAndLeavesTheMenusAlone)
{
    const QList<MDI::Command>& commands = MDI::commands();
    QSet<QString> names;
    QList<void (MDI::*)()> seen;
    for (const MDI::Command& c : commands) {
        names.insert(c.name);
        EXPECT_FALSE(seen.contains(c.slot)) << c.name.toStdString();
        seen.append(c.slot);
    }
    // The set drops repeated names, so equal sizes mean that no two commands share one; the loop
    // has checked the same for the functions behind them.
    EXPECT_EQ(names.size(), commands.size());
    EXPECT_EQ(commands.size(), 46 + 28);
    // 62 entries in all, of which 46 run a command. The finder's own action must not be among
    // them, or the count would be 63.
    EXPECT_EQ(m_main->Controls().size(), 62);
    EXPECT_FALSE(m_main->Controls().contains(m_main->commandFinderAction()));
}

// Ctrl+K only while signed in; typing filters; Enter runs the command with its own
// permission check.
TEST_P(CommandFinderTest, TypingFiltersAndEnterRunsTheCommandWithItsPermissionCheck)
{
    // Checked logged out first, so that the action used below is known to have been enabled by
    // signing in.
    m_main->setLoggedIn(false);
    EXPECT_FALSE(m_main->commandFinderAction()->isEnabled());
    m_main->setLoggedIn(true);
    EXPECT_EQ(m_main->commandFinderAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
    m_main->commandFinderAction()->trigger();
    shell::frmCommandFinder* w = finder();
    ASSERT_NE(w, nullptr);
    auto* box = w->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("lstCommands"));
    // Typed in small letters, yet it must find "Vendor Listing", so the filter ignores letter
    // case.
    QTest::keyClicks(box, QStringLiteral("vendor l"));
    QStringList shown;
    // Filtered-out commands stay in the list as hidden items, so count() alone would not show what
    // the user sees.
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            shown << list->item(i)->text();
    EXPECT_EQ(shown, QStringList {QStringLiteral("Vendor Listing")});

    testsupport::MessageRecorder messages;
    QTest::keyClick(box, Qt::Key_Return);
    // Delivers the finder's pending deletion, without which findChild could still return the
    // closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(finder(), nullptr);
    // The clerk lacks "Vendor Listing Report": refused as the menu command refuses.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.contains(QStringLiteral("permission"), Qt::CaseInsensitive))
        << messages.last().text.toStdString();
}

// A derived fixture needs an instantiation of its own; the one for MdiCommandsTest does not cover
// it.
INSTANTIATE_DB_TEST(CommandFinderTest);

}  // namespace
