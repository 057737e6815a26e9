#pragma once
// Base of the window tests of this folder: a database on each engine with a few states and
// terms, an administrator signed in, one window of the class under test open in a shown MDI
// area, and the message box recorded. Controls are found by their names.
#include "support/QtText.h"
#include "toolkit/ChildWindow.h"
#include "toolkit/IdCombo.h"
#include "session/MainMod.h"
#include "support/MessageRecorder.h"
#include "support/WindowTest.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace partytest {

using testsupport::s;

template <class Window>
class PartyWindowFixture : public testsupport::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (IsSkipped())
            return;
        MainMod::g_UserType = s("Admin");
        MainMod::g_UserName = s("admin");
        for (const char* state : {"TX", "CA", "NY"})
            db::exec(conn(), s("INSERT INTO State (State) VALUES (?)"), {s(state)});
        net30 = insert(s("Term"), {{"Name", "Net 30"}, {"DueDays", 30}});
        cod = insert(s("Term"), {{"Name", "COD"}, {"DueDays", 0}});
        clerk = insert(s("User"), {{"Name", "Carl Clerk"}, {"Username", "carl"}, {"Type", "User"}, {"SalesRep", 0}, {"Inactive", 0}});
        seed();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
        open();
    }

    // Rows the window should find when it opens.
    virtual void seed() {}

    void open()
    {
        w = toolkit::openWindow<Window>();
        ASSERT_TRUE(w);
    }

    // Inserts a row and returns its ID (tables with an identity column).
    qint64 insert(const QString& table, const QList<QPair<const char*, QVariant>>& values)
    {
        QStringList columns;
        QVariantList params;
        for (const auto& [column, value] : values) {
            columns << QLatin1String(column);
            params << value;
        }
        const QString name = table == s("User") ? s("\"User\"") : table;
        return db::insertReturningId(conn(),
                                     s("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(name, columns.join(s(", ")), QStringList(columns.size(), s("?")).join(s(", "))),
                                     params);
    }

    // Signs in an ordinary user holding only the permissions named.
    void signInUserWith(const QStringList& permissions)
    {
        signIn(clerk, s("carl"));
        for (const QString& p : permissions)
            grant(clerk, p);
    }

    // A stored row by ID, by lower-case column name; empty when there is none.
    QVariantMap row(const QString& table, qint64 id) const
    {
        QSqlQuery q = db::exec(conn(), s("SELECT * FROM %1 WHERE ID = ?").arg(table), {id});
        QVariantMap map;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
        return map;
    }
    // Every row of a table, in the order given.
    QList<QVariantMap> rows(const QString& table, const QString& orderBy = s("ID")) const
    {
        QList<QVariantMap> all;
        QSqlQuery q = db::exec(conn(), s("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
        while (q.next()) {
            QVariantMap map;
            for (int i = 0; i < q.record().count(); ++i)
                map.insert(q.record().fieldName(i).toLower(), q.value(i));
            all << map;
        }
        return all;
    }
    qint64 count(const QString& table) const
    {
        return db::toId(db::scalar(conn(), s("SELECT COUNT(*) FROM %1").arg(table)));
    }
    // The newest row of that name.
    qint64 idOf(const QString& table, const QString& name) const
    {
        return db::toId(db::scalar(conn(), s("SELECT MAX(ID) FROM %1 WHERE Name = ?").arg(table), {name}));
    }

    template <class T>
    T* control(const char* name) const
    {
        T* found = w->template findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    toolkit::IdCombo* list(const char* name) const { return control<toolkit::IdCombo>(name); }
    QCheckBox* tick(const char* name) const { return control<QCheckBox>(name); }
    QString shownId() const { return control<QLabel>("lblID")->text(); }
    QStringList entries(const char* name) const
    {
        QStringList texts;
        QComboBox* l = control<QComboBox>(name);
        for (int i = 0; i < l->count(); ++i)
            texts << l->itemText(i);
        return texts;
    }
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    testsupport::MessageRecorder messages;
    Window* w = nullptr;
    qint64 net30 = 0, cod = 0, clerk = 0;
};

}  // namespace partytest
