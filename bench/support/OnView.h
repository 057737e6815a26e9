#pragma once
// "On view" for the report benchmarks: the report's first page shown in the viewer and painted,
// as the user sees it before the rest of the layout is done. The full page count is asked for
// outside the timed part, since it lays out every page the viewer would lay out in the
// background.
#include "reports/ReportView.h"
#include "reports/Viewer.h"
#include "toolkit/ChildWindow.h"

#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace benchsupport {

// The viewer's report control with a page on view, or nullptr.
inline reports::ReportView* reportOnView()
{
    reports::Viewer* viewer = toolkit::findWindow<reports::Viewer>();
    return viewer && viewer->CRViewer()->page() ? viewer->CRViewer() : nullptr;
}

// Paints the page on view onto a picture, as the screen would show it. The report control,
// or nullptr when nothing is on view.
inline reports::ReportView* paintPageOnView()
{
    reports::ReportView* view = reportOnView();
    if (!view)
        return nullptr;
    if (QWidget* canvas = view->findChild<QWidget*>(QStringLiteral("PageCanvas")))
        benchmark::DoNotOptimize(canvas->grab());
    return view;
}

// The rest of the layout of the report on view: its page count, and the seconds it took.
struct FullLayout {
    int pages = 0;
    double seconds = 0;
};

inline FullLayout layOutTheRest(reports::ReportView* view)
{
    QElapsedTimer timer;
    timer.start();
    FullLayout full;
    full.pages = view->pageCount();
    full.seconds = timer.nsecsElapsed() / 1e9;
    return full;
}

// What the iterations of an on-view benchmark add up.
struct OnViewTotals {
    double seconds = 0;        // until the first page was painted
    double restSeconds = 0;    // the rest of the layout, untimed
    int pages = 0;             // the last run's full page count
};

// One timed iteration (manual time): show() puts the report on view, its first page is painted;
// then, untimed, the rest is laid out. False, with the benchmark skipped, when nothing was shown.
template <typename Show>
bool timeOnView(benchmark::State& state, OnViewTotals& totals, const char* notShown, Show show)
{
    QElapsedTimer timer;
    timer.start();
    show();
    reports::ReportView* view = paintPageOnView();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!view) {
        state.SkipWithError(notShown);
        return false;
    }
    state.SetIterationTime(seconds);
    totals.seconds += seconds;
    const FullLayout full = layOutTheRest(view);
    totals.pages = full.pages;
    totals.restSeconds += full.seconds;
    return true;
}

}  // namespace benchsupport
