#pragma once
// Base of the item window tests: a database on each engine, an administrator signed in, the
// message box recorded, a shown MDI area; helpers to add rows, reach a window's controls, and
// make one statement fail.
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/ChildWindow.h"
#include "grid/FlexGrid.h"
#include "toolkit/IdCombo.h"
#include "support/MessageRecorder.h"
#include "support/QtText.h"
#include "support/WindowTest.h"

#include <QPushButton>
#include <QSqlQuery>
#include <QTest>

namespace inventorytest {

using testsupport::s;

class InventoryFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        MainMod::g_UserType = s("Admin");
        MainMod::g_UserName = s("admin");
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
    }

    // Inserts a row and returns its identity value (tables with an ID column).
    qint64 insert(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        db::exec(conn(), insertSql(table, values), params(values));
        return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM %1").arg(table)));
    }
    // Inserts a row into a table without an ID column.
    void insertRow(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        db::exec(conn(), insertSql(table, values), params(values));
    }
    qint64 addItem(const QString& name, const QVariant& inactive = 0, const QString& description = QString())
    {
        return insert(s("Item"), {{"Name", name}, {"Description", description}, {"Inactive", inactive}});
    }

    // Signs in an ordinary user holding only the permissions named.
    void signInUserWith(const QStringList& permissions)
    {
        const qint64 id = addUser(s("clerk"));
        signIn(id, s("clerk"));
        for (const QString& p : permissions)
            grant(id, p);
    }

    // The first column of every row of a statement, as text.
    QStringList column(const QString& sql, const QVariantList& values = {}) const
    {
        QStringList texts;
        QSqlQuery q = db::exec(conn(), sql, values);
        while (q.next())
            texts << db::toText(q.value(0));
        return texts;
    }
    qint64 count(const QString& sql, const QVariantList& values = {}) const
    {
        return db::toId(db::scalar(conn(), sql, values));
    }

    // Makes every statement of that kind (INSERT or UPDATE) on the table fail from now on, as
    // a database refusing it would.
    void failOn(const QString& operation, const QString& table)
    {
        if (engine() == db::Engine::SQLite) {
            db::exec(conn(), s("CREATE TRIGGER fail_%1_%2 BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                                 .arg(operation, table));
            return;
        }
        db::exec(conn(), s("CREATE OR REPLACE FUNCTION injected_failure() RETURNS trigger AS $$ BEGIN "
                           "RAISE EXCEPTION 'injected failure'; END $$ LANGUAGE plpgsql"));
        db::exec(conn(), s("CREATE TRIGGER fail_%1_%2 BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION injected_failure()")
                             .arg(operation, table));
    }

    template <class T>
    T* control(QWidget* window, const char* name) const
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    void click(QWidget* window, const char* button) const
    {
        QTest::mouseClick(control<QPushButton>(window, button), Qt::LeftButton);
    }
    // A mouse click on a cell of a grid (row numbers as the grid counts them, header 0).
    void clickCell(grid::FlexGrid* g, int row, int col) const
    {
        const QRect cell = g->visualRect(g->model()->index(row - 1, col));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell.center());
    }
    QStringList entries(const toolkit::IdCombo* list) const
    {
        QStringList texts;
        for (int i = 0; i < list->ListCount(); ++i)
            texts << list->List(i);
        return texts;
    }

    testsupport::MessageRecorder messages;

private:
    static QString insertSql(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QStringList columns;
        for (const auto& v : values)
            columns << QLatin1String(v.first);
        return s("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(s(", ")), QStringList(columns.size(), s("?")).join(s(", ")));
    }
    static QVariantList params(const QList<QPair<const char*, QVariant>>& values)
    {
        QVariantList list;
        for (const auto& v : values)
            list << v.second;
        return list;
    }
};

}  // namespace inventorytest
