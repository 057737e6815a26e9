#pragma once
// The fixture of every window test: a fresh database as the shared connection, the shared
// state at its initial values, and a shown, active MDI area so that the focus moves as it
// does for the user. Windows left open are closed afterwards.
#include "toolkit/ChildWindow.h"
#include "db/Database.h"
#include "session/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTest>

namespace testsupport {

// Exactly one message box was shown, with this text and title, the icon and an OK button.
inline void expectOneMessage(const MessageRecorder& messages, const QString& text, const QString& title,
                             toolkit::Icon icon)
{
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().text, text);
    EXPECT_EQ(messages.last().title, title);
    EXPECT_EQ(messages.last().icon, icon);
    EXPECT_EQ(messages.last().buttons, toolkit::Buttons::Ok);
}

// Runs what follows in its scope at another workstation: the shared connection, which every
// window uses, is the given one until the scope ends.
class AtWorkstation {
public:
    explicit AtWorkstation(const QSqlDatabase& connection) : m_saved(MainMod::g_Connection)
    {
        MainMod::g_Connection = connection;
    }
    ~AtWorkstation() { MainMod::g_Connection = m_saved; }
    AtWorkstation(const AtWorkstation&) = delete;
    AtWorkstation& operator=(const AtWorkstation&) = delete;

private:
    QSqlDatabase m_saved;
};

class WindowTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        MainMod::ResetGlobals();
        MainMod::g_Connection = conn();
        toolkit::mdiArea()->show();
        QApplication::setActiveWindow(toolkit::mdiArea());
    }
    void TearDown() override
    {
        toolkit::closeAllWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainMod::ResetGlobals();
        m_other = QSqlDatabase();
        DbTest::TearDown();
    }

    // A second workstation on the same database: a connection of its own, opened once.
    QSqlDatabase otherWorkstation()
    {
        if (!m_other.isValid())
            m_other = database().openSecond(QStringLiteral("other workstation"));
        return m_other;
    }

    // Adds a user row; the password goes into the table exactly as given (a hash, a clear
    // text from before hashing, or NULL). Print quantities left out are NULL.
    qint64 addUser(const QString& userName, const QString& type = QStringLiteral("User"),
                   const QVariant& storedPassword = db::nullText(), const QVariant& inactive = 0,
                   const QVariantList& printQty = {})
    {
        QVariantList qty = printQty;
        while (qty.size() < 4)
            qty << db::nullInt();
        return db::insertReturningId(conn(),
                                     QStringLiteral("INSERT INTO \"User\" (Name, Type, Username, Password, SalesRep, "
                                                    "Inactive, SalesOrderPrintQty, InvoicePrintQty, "
                                                    "PackingSlipPrintQty, PickTicketPrintQty) "
                                                    "VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, ?)"),
                                     {userName + QStringLiteral(" Name"), type, userName, storedPassword, inactive,
                                      qty[0], qty[1], qty[2], qty[3]});
    }

    // Inserts a row into a table with an identity column ID and returns the new ID.
    qint64 insertRow(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QVariantList params;
        const QString sql = insertStatement(table, values, params);
        return db::insertReturningId(conn(), sql, params);
    }

    // Inserts a row into a table without an identity column.
    void insertKeyless(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QVariantList params;
        const QString sql = insertStatement(table, values, params);
        db::exec(conn(), sql, params);
    }

    static QString insertStatement(const QString& table, const QList<QPair<const char*, QVariant>>& values,
                                   QVariantList& params)
    {
        QStringList columns;
        for (const auto& [column, value] : values) {
            columns << QLatin1String(column);
            params << value;
        }
        return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table == QLatin1String("User") ? QStringLiteral("\"User\"") : table, columns.join(QStringLiteral(", ")),
                 QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    }

    // Grants a permission, by name, to a user.
    void grant(qint64 userId, const QString& permissionName)
    {
        db::exec(conn(),
                 QStringLiteral("INSERT INTO UserPermission (UserID, PermissionID) SELECT ?, p.ID FROM Permission p WHERE p.Name = ? "
                              "AND NOT EXISTS (SELECT 1 FROM UserPermission g WHERE g.UserID = ? AND g.PermissionID = p.ID)"),
                 {userId, permissionName, userId});
    }

    // Signs in an administrator (every permission) and waits until the MDI area is on screen,
    // so that the focus moves in the window as it does for the user.
    void signInAdministrator()
    {
        signIn(0, QStringLiteral("boss"), QStringLiteral("Admin"));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    // Signs in as that user: its ID, user name and type become the signed-in user's.
    void signIn(qint64 userId, const QString& userName, const QString& type = QStringLiteral("User"))
    {
        MainMod::g_UserID = userId;
        MainMod::g_UserName = userName;
        MainMod::g_UserType = type;
    }

private:
    QSqlDatabase m_other;
};

}  // namespace testsupport
