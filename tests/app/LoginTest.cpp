// Signing in: the look-up, password verification, the messages and the globals it sets.
#include "support/WindowTest.h"
#include "app/MDI.h"
#include "session/Password.h"
#include "app/frmLogin.h"
#include "support/MessageRecorder.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using testsupport::MessageRecorder;

namespace {

const QString kInvalid = QStringLiteral("Your username and/or password is invalid.");

class LoginTest : public testsupport::WindowTest {
protected:
    qint64 addUser(const QString& userName, const QVariant& storedPassword, const QString& type = QStringLiteral("User"),
                   const QVariant& inactive = 0, const QVariantList& printQty = {})
    {
        return WindowTest::addUser(userName, type, storedPassword, inactive, printQty);
    }

    QString storedPassword(qint64 id)
    {
        return db::toText(db::scalar(conn(), QStringLiteral("SELECT Password FROM \"User\" WHERE ID = ?"), {id}));
    }

    app::frmLogin* open() { return toolkit::openWindow<app::frmLogin>(); }

    static QLineEdit* box(app::frmLogin* w, const char* name) { return w->findChild<QLineEdit*>(QLatin1String(name)); }

    // Types into both boxes and presses Login.
    void signIn(app::frmLogin* w, const QString& userName, const QString& pass)
    {
        box(w, "txtUsername")->setText(userName);
        box(w, "txtPassword")->setText(pass);
        w->findChild<QPushButton*>(QStringLiteral("btnLogin"))->click();
    }
};

TEST_P(LoginTest, SignInCases)
{
    const qint64 clerk = addUser(QStringLiteral("clerk"), session::hash(QStringLiteral("Secret1")));
    addUser(QStringLiteral("gone"), session::hash(QStringLiteral("pw")), QStringLiteral("User"), 1);
    addUser(QStringLiteral("limbo"), session::hash(QStringLiteral("pw")), QStringLiteral("User"), db::nullInt());
    addUser(QStringLiteral("nopass"), db::nullText());
    addUser(QStringLiteral("emptypass"), QString(""));

    struct Case {
        const char* label;
        QString userName;
        QString pass;
        QString message;  // empty: signed in
        QString title;
        const char* focus;   // the box that has the focus afterwards
        bool boxesEmptied;
    };
    const QString noUser = QStringLiteral("You must enter a username");
    const QString noPass = QStringLiteral("You must enter a password");
    const QString badTitle = QStringLiteral("Invalid Username/Password");
    const Case cases[] = {
        {"exact", "clerk", "Secret1", {}, {}, nullptr, false},
        {"blanks around both", "  clerk ", " Secret1  ", {}, {}, nullptr, false},
        {"name in other case", "CLERK", "Secret1", {}, {}, nullptr, false},
        {"password in other case", "clerk", "secret1", kInvalid, badTitle, "txtUsername", true},
        {"wrong password", "clerk", "Secret2", kInvalid, badTitle, "txtUsername", true},
        {"unknown user", "nobody", "Secret1", kInvalid, badTitle, "txtUsername", true},
        {"inactive user", "gone", "pw", kInvalid, badTitle, "txtUsername", true},
        {"NULL inactive flag", "limbo", "pw", kInvalid, badTitle, "txtUsername", true},
        {"name of blanks only", "   ", "Secret1", kInvalid, badTitle, "txtUsername", true},
        {"password of blanks only", "clerk", "   ", kInvalid, badTitle, "txtUsername", true},
        {"blank password against NULL", "nopass", "  ", kInvalid, badTitle, "txtUsername", true},
        {"blank password against empty", "emptypass", " ", kInvalid, badTitle, "txtUsername", true},
        {"empty user name", "", "Secret1", noUser, QStringLiteral("Invalid Username"), "txtUsername", false},
        {"empty password", "clerk", "", noPass, QStringLiteral("Invalid Password"), "txtPassword", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MainMod::ResetGlobals();
        MainMod::g_Connection = conn();
        MessageRecorder messages;
        app::frmLogin* w = open();
        signIn(w, c.userName, c.pass);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.empty()) << messages.last().text.toStdString();
            EXPECT_EQ(MainMod::g_UserID, clerk);
            EXPECT_EQ(MainMod::g_UserName, QStringLiteral("clerk"));  // as stored, not as typed
            EXPECT_EQ(MainMod::g_UserType, QStringLiteral("User"));
            EXPECT_EQ(toolkit::findWindow<app::frmLogin>(), nullptr);
        } else {
            testsupport::expectOneMessage(messages, c.message, c.title, toolkit::Icon::Exclamation);
            EXPECT_EQ(MainMod::g_UserID, 0);
            EXPECT_TRUE(MainMod::g_UserName.isEmpty());
            ASSERT_EQ(toolkit::findWindow<app::frmLogin>(), w);
            EXPECT_EQ(box(w, "txtUsername")->text().isEmpty(), c.boxesEmptied || c.userName.isEmpty());
            EXPECT_EQ(box(w, "txtPassword")->text().isEmpty(), c.boxesEmptied || c.pass.isEmpty());
            EXPECT_EQ(QApplication::focusWidget() == nullptr ? QString() : QApplication::focusWidget()->objectName(),
                      QLatin1String(c.focus));
        }
        toolkit::closeAllWindows();
    }
    // No attempt wrote anything into the rows that failed.
    EXPECT_TRUE(session::isHash(storedPassword(clerk)));
}

TEST_P(LoginTest, AClearPasswordSignsInOnceAndIsReplacedByItsHash)
{
    const qint64 id = addUser(QStringLiteral("old"), QStringLiteral("Plain9"), QStringLiteral("Admin"));

    // A differing case is no match, and the clear text stays as it was.
    EXPECT_FALSE(app::FindLoginUser(conn(), QStringLiteral("old"), QStringLiteral("plain9")));
    EXPECT_EQ(storedPassword(id), QStringLiteral("Plain9"));

    const auto user = app::FindLoginUser(conn(), QStringLiteral(" old "), QStringLiteral(" Plain9 "));
    ASSERT_TRUE(user);
    EXPECT_EQ(user->id, id);
    EXPECT_EQ(user->type, QStringLiteral("Admin"));
    const QString stored = storedPassword(id);
    EXPECT_TRUE(session::isHash(stored));
    EXPECT_FALSE(stored.contains(QLatin1String("Plain9")));
    EXPECT_TRUE(session::verify(stored, QStringLiteral("Plain9")));  // the trimmed text was hashed

    // The same password keeps working against the hash; another does not.
    EXPECT_TRUE(app::FindLoginUser(conn(), QStringLiteral("old"), QStringLiteral("Plain9")));
    EXPECT_FALSE(app::FindLoginUser(conn(), QStringLiteral("old"), QStringLiteral("Plain90")));
    EXPECT_EQ(storedPassword(id), stored);
}

// Names are compared the database's way, so "Sam" and "sam " are one name. Only one of the rows
// is tried, so that a refusal costs what any other costs: of those holding a password (a row
// without one can never sign in), the one named exactly as typed, else the first.
TEST_P(LoginTest, OfRowsSharingAUserNameTheOneNamedAsTypedIsTried)
{
    addUser(QStringLiteral("sam"), db::nullText());
    const qint64 first = addUser(QStringLiteral("Sam"), session::hash(QStringLiteral("first")));
    const qint64 second = addUser(QStringLiteral("sam "), session::hash(QStringLiteral("second")));
    const struct {
        const char* typed;
        const char* pass;
        qint64 found;  // 0: refused
    } cases[] = {
        {"sam", "second", second}, {"Sam", "first", first}, {"SAM", "first", first},
        {"SAM", "second", 0},      {"sam", "first", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.pass);
        const auto user = app::FindLoginUser(conn(), QString::fromLatin1(c.typed), QString::fromLatin1(c.pass));
        EXPECT_EQ(user ? user->id : 0, c.found);
        if (user && user->id == second)
            EXPECT_EQ(user->userName, QStringLiteral("sam "));
    }
}

TEST_P(LoginTest, PrintQuantitiesComeFromTheUserWhereTheUserHasThem)
{
    addUser(QStringLiteral("own"), session::hash(QStringLiteral("a")), QStringLiteral("User"), 0,
            {7, db::nullInt(), 9, db::nullInt()});
    addUser(QStringLiteral("none"), session::hash(QStringLiteral("b")));
    // The company's quantities are in force before anyone signs in.
    MainMod::g_SalesOrderPrintQty = 2;
    MainMod::g_InvoicePrintQty = 3;
    MainMod::g_PackingSlipPrintQty = 4;
    MainMod::g_PickTicketPrintQty = 5;

    MessageRecorder messages;
    signIn(open(), QStringLiteral("own"), QStringLiteral("a"));
    EXPECT_EQ(MainMod::g_SalesOrderPrintQty, 7);
    EXPECT_EQ(MainMod::g_InvoicePrintQty, 3);
    EXPECT_EQ(MainMod::g_PackingSlipPrintQty, 9);
    EXPECT_EQ(MainMod::g_PickTicketPrintQty, 5);

    // The next user without quantities of their own prints with those left in force.
    signIn(open(), QStringLiteral("none"), QStringLiteral("b"));
    EXPECT_EQ(MainMod::g_UserName, QStringLiteral("none"));
    EXPECT_EQ(MainMod::g_SalesOrderPrintQty, 7);
    EXPECT_EQ(MainMod::g_InvoicePrintQty, 3);
    EXPECT_EQ(MainMod::g_PackingSlipPrintQty, 9);
    EXPECT_EQ(MainMod::g_PickTicketPrintQty, 5);
    EXPECT_TRUE(messages.empty());
}

TEST_P(LoginTest, EnterInEitherBoxPressesLogin)
{
    addUser(QStringLiteral("clerk"), session::hash(QStringLiteral("pw")));
    MessageRecorder messages;

    app::frmLogin* w = open();
    QTest::keyClicks(box(w, "txtUsername"), QStringLiteral("clerk"));
    QTest::keyClick(box(w, "txtUsername"), Qt::Key_Return);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, QStringLiteral("You must enter a password"));

    QTest::keyClicks(box(w, "txtPassword"), QStringLiteral("pw"));
    QTest::keyClick(box(w, "txtPassword"), Qt::Key_Enter);
    EXPECT_EQ(messages.count(), 1);
    EXPECT_EQ(MainMod::g_UserName, QStringLiteral("clerk"));
    EXPECT_EQ(toolkit::findWindow<app::frmLogin>(), nullptr);
}

TEST_P(LoginTest, OpensEmptyAndSelectsTheWholeTextOfABoxOnEntry)
{
    app::frmLogin* w = open();
    QLineEdit* user = box(w, "txtUsername");
    QLineEdit* pass = box(w, "txtPassword");
    EXPECT_TRUE(user->text().isEmpty());
    EXPECT_TRUE(pass->text().isEmpty());
    EXPECT_EQ(pass->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Login"));
    EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(w->subWindow()->windowFlags() & Qt::WindowMaximizeButtonHint);

    user->setText(QStringLiteral("someone"));
    pass->setText(QStringLiteral("secret"));
    pass->setFocus();
    user->setFocus();
    EXPECT_EQ(user->selectedText(), QStringLiteral("someone"));
    pass->setFocus();
    EXPECT_EQ(pass->selectionStart(), 0);
    EXPECT_EQ(pass->selectionLength(), 6);
}

TEST_P(LoginTest, ASuccessfulSignInBringsEveryMenuToLife)
{
    addUser(QStringLiteral("clerk"), session::hash(QStringLiteral("pw")));
    MessageRecorder messages;
    std::unique_ptr<app::MDI> main(app::MDI::load());
    main->setLoggedIn(false);
    MainMod::SetLoginWindowOpener([] { toolkit::openWindow<app::frmLogin>(); });

    MainMod::OpenLoginWindow();
    app::frmLogin* w = toolkit::findWindow<app::frmLogin>();
    ASSERT_NE(w, nullptr);
    signIn(w, QStringLiteral("clerk"), QStringLiteral("wrong"));
    EXPECT_FALSE(main->entry(QStringLiteral("OrderEntry"))->isEnabled());  // a failure changes nothing

    signIn(w, QStringLiteral("clerk"), QStringLiteral("pw"));
    ASSERT_EQ(main->Controls().size(), 62);
    for (const QAction* control : main->Controls()) {
        if (control->isVisible()) {  // a hidden entry always reads as disabled
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        }
    }
    EXPECT_EQ(toolkit::findWindow<app::frmLogin>(), nullptr);

    // Log Off: back to the logged-out state with the login window open; the user stays.
    main->entry(QStringLiteral("LogOff"))->trigger();
    EXPECT_FALSE(main->entry(QStringLiteral("OrderEntry"))->isEnabled());
    EXPECT_TRUE(main->entry(QStringLiteral("Exit"))->isEnabled());
    w = toolkit::findWindow<app::frmLogin>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(box(w, "txtUsername")->text().isEmpty());
    EXPECT_TRUE(box(w, "txtPassword")->text().isEmpty());
    EXPECT_EQ(MainMod::g_UserName, QStringLiteral("clerk"));

    MainMod::SetLoginWindowOpener({});
    toolkit::closeAllWindows();
}

TEST_P(LoginTest, CloseEndsTheProgram)
{
    // The program's own connection, so that closing it leaves the test's database alone.
    MainMod::g_Connection = database().openSecond(QStringLiteral("closing"));
    QList<int> exits;
    MainMod::SetExitFunction([&exits](int code) { exits << code; });
    app::frmLogin* w = open();
    w->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    MainMod::SetExitFunction({});
    EXPECT_EQ(exits, QList<int> {0});
    EXPECT_FALSE(MainMod::g_Connection.isOpen());
    MainMod::g_Connection = conn();
}

// A refusal costs one hash verification whether or not the user exists and is active, so its
// time does not tell an unknown user name from a wrong password.
TEST_P(LoginTest, EveryRefusalCostsOneHashVerification)
{
    addUser(QStringLiteral("ann"), session::hash(QStringLiteral("right")));
    addUser(QStringLiteral("Ann"), db::nullText());
    addUser(QStringLiteral("old"), session::hash(QStringLiteral("right")), QStringLiteral("User"), 1);
    // Two names that differ only in case: still one verification, so nothing tells them apart.
    addUser(QStringLiteral("Bob"), session::hash(QStringLiteral("bob1")));
    addUser(QStringLiteral("bob"), session::hash(QStringLiteral("bob2")));
    addUser(QStringLiteral("clear"), QStringLiteral("Plain9"));
    const std::pair<const char*, const char*> cases[] = {
        {"ann", "wrong"}, {"nobody", "right"}, {"old", "right"}, {"ann", "right"}, {"bob", "wrong"},
        {"BOB", "wrong"}, {"Bob", "bob2"},     {"clear", "plain9"}, {"Ann", "wrong"}};
    for (const auto& [user, typed] : cases) {
        SCOPED_TRACE(user);
        session::verifyNothing(QString());  // the stand-in hash is made before counting
        const quint64 before = session::verificationCount();
        const auto found = app::FindLoginUser(conn(), QString::fromLatin1(user), QString::fromLatin1(typed));
        EXPECT_EQ(session::verificationCount() - before, 1u);
        EXPECT_EQ(found.has_value(), QByteArray(user) == "ann" && QByteArray(typed) == "right");
    }
}

TEST_P(LoginTest, ThePasswordShowsAStarForEachCharacter)
{
    QLineEdit* pass = box(open(), "txtPassword");
    QTest::keyClicks(pass, QStringLiteral("s3cr"));
    EXPECT_EQ(pass->displayText(), QStringLiteral("****"));
}

// At start-up the main window grows to its maximised size after the login window opened:
// the login window follows it to the middle, until the user moves it.
TEST_P(LoginTest, StaysCentredWhileTheMainWindowTakesItsSize)
{
    QWidget* main = toolkit::mdiArea()->window();
    main->resize(640, 480);
    app::frmLogin* w = open();
    QMdiSubWindow* sub = w->subWindow();
    main->resize(1400, 1000);
    QCoreApplication::processEvents();
    const QPoint expected(main->frameGeometry().width() / 2 - sub->width() / 2,
                          (main->frameGeometry().height() - toolkit::twipsToPixelsY(600)) / 2 - sub->height() / 2);
    EXPECT_EQ(sub->pos(), expected);

    sub->move(10, 10);
    main->resize(1200, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(sub->pos(), QPoint(10, 10));
}

INSTANTIATE_DB_TEST(LoginTest);

}  // namespace
