#pragma once
// "On view" for the report benchmarks: the report's first page shown in the viewer and painted,
// as the user sees it before the rest of the layout is done. The full page count is asked for
// outside the timed part, since it lays out every page the viewer would lay out in the
// background.
#include "reports/ReportView.h"
#include "shell/Viewer.h"
#include "shell/toolkit/ChildWindow.h"

#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace benchsupport {

// The viewer's report control with a page on view, or nullptr.
inline reports::ReportView* reportOnView()
{
    shell::Viewer* viewer = shell::findWindow<shell::Viewer>();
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

}  // namespace benchsupport
