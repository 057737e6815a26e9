// The connections that run a window's handler through RunGuarded (a button's click, any
// signal, a change of the grid's row): the handler runs, and its failure is told once while
// the window goes on. And the replaceable hook the areas keep their hooks in.
#include "support/MessageRecorder.h"
#include "grid/FlexGrid.h"
#include "toolkit/Hook.h"
#include "toolkit/MessageBox.h"

#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A window whose handlers count their calls and fail while told to.
class Handlers : public QWidget {
public:
    void handle() { run(); }
    void rowChanged(int row)
    {
        rows << row;
        run();
    }

    int calls = 0;
    bool failing = false;
    QList<int> rows;

private:
    void run()
    {
        ++calls;
        if (failing)
            throw std::runtime_error("The handler failed.");
    }
};

struct Connection {
    const char* name;
    std::function<void(Handlers&, QPushButton&, grid::FlexGrid&)> connect;
    std::function<void(QPushButton&, grid::FlexGrid&)> trigger;
};

TEST(GuardedConnectionTest, EachRunsItsHandlerAndTellsAFailureOnceWithoutLettingItOut)
{
    const Connection connections[] = {
        {"onClick", [](Handlers& h, QPushButton& b, grid::FlexGrid&) { toolkit::onClick(&b, &h, &Handlers::handle); },
         [](QPushButton& b, grid::FlexGrid&) { b.click(); }},
        {"onClick with an action",
         [](Handlers& h, QPushButton& b, grid::FlexGrid&) { toolkit::onClick(&b, &h, [&h] { h.handle(); }); },
         [](QPushButton& b, grid::FlexGrid&) { b.click(); }},
        {"guarded",
         [](Handlers& h, QPushButton&, grid::FlexGrid& g) {
             QObject::connect(&g, &grid::FlexGrid::DblClick, &h, toolkit::guarded(&h, &Handlers::handle));
         },
         [](QPushButton&, grid::FlexGrid& g) { emit g.DblClick(); }},
        {"onRowChange",
         [](Handlers& h, QPushButton&, grid::FlexGrid& g) { grid::onRowChange(&g, &h, &Handlers::rowChanged); },
         [](QPushButton&, grid::FlexGrid& g) { emit g.AfterRowColChange(1, 0, 2, 0); }},
    };
    for (const Connection& c : connections) {
        SCOPED_TRACE(c.name);
        testsupport::MessageRecorder messages;
        Handlers handlers;
        QPushButton button;
        grid::FlexGrid grid;
        c.connect(handlers, button, grid);

        c.trigger(button, grid);
        EXPECT_EQ(handlers.calls, 1);
        EXPECT_TRUE(messages.empty());

        handlers.failing = true;
        EXPECT_NO_THROW(c.trigger(button, grid));
        EXPECT_EQ(handlers.calls, 2);
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QStringLiteral("The handler failed."));
        EXPECT_EQ(messages.last().title, QStringLiteral("Error"));

        // The connection stays: the next signal runs the handler again.
        handlers.failing = false;
        c.trigger(button, grid);
        EXPECT_EQ(handlers.calls, 3);
        EXPECT_EQ(messages.count(), 1);
        if (QLatin1String(c.name) == QLatin1String("onRowChange"))
            EXPECT_EQ(handlers.rows, QList<int>({2, 2, 2}));
    }
}

TEST(HookTest, SetAnswersTheFunctionItReplacesAndACallWithoutOneDoesNothing)
{
    toolkit::Hook<void(int)> hook;
    QList<int> calls;
    EXPECT_FALSE(hook);
    hook(1);  // nothing installed: nothing happens
    EXPECT_FALSE(hook.set([&calls](int n) { calls << n; }));
    EXPECT_TRUE(hook);
    hook(2);
    EXPECT_EQ(calls, QList<int>({2}));

    // A test puts the hook back as it found it.
    std::function<void(int)> previous = hook.set([&calls](int n) { calls << -n; });
    hook(3);
    hook.set(std::move(previous));
    hook(4);
    EXPECT_EQ(calls, QList<int>({2, -3, 4}));

    // The hook of a std::function type, whose answer the caller uses.
    toolkit::Hook<std::function<int(int)>> doubled;
    doubled.set([](int n) { return 2 * n; });
    EXPECT_EQ(doubled.function()(21), 42);
}

}  // namespace
