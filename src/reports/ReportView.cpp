/*
 * Shows a report one page at a time while the rest of it is still being laid out, and sends the
 * finished layout to the printer or a PDF file. Page turns, zoom changes, layout slices and report
 * changes end in refresh(), which clamps the page number, updates the toolbar and canvas, and arms
 * a zero-interval timer while pages are outstanding. That timer lays out one more slice and comes
 * back to refresh(), so the loop runs until the layout is complete or fails. The canvas holds no
 * page itself: it asks the view's page(), which caches the last one made. Callers set the report
 * source first, then call ViewReport().
 */
#include "reports/ReportView.h"

#include "reports/ReportFrame.h"
#include "reportengine/ReportOutput.h"
#include "reportengine/ReportPainter.h"
#include "toolkit/Hourglass.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace reports {

// Paints the page on view at the view's zoom.
class PageCanvas : public QWidget {
public:
    explicit PageCanvas(ReportView* view) : QWidget(nullptr), m_view(view) { setObjectName(QStringLiteral("PageCanvas")); }

    // Pixels per point, as paper sizes are in points of 1/72 inch: at 96 dpi and 150 % this is 96
    // / 72 * 1.5 = 2.
    double scale() const { return logicalDpiX() / 72.0 * m_view->zoom() / 100.0; }

    void updateSize()
    {
        const reportengine::Page* p = m_view->page();
        if (!p || !m_view->reportSource()) {
            setFixedSize(1, 1);
            return;
        }
        // Rounded up so that a fraction of a pixel at the right or bottom edge is not cut off: 612
        // x 792 points at scale 2 give 1224 x 1584 pixels.
        const QSizeF paper = m_view->reportSource()->definition().page.sizePoints();
        setFixedSize(qCeil(paper.width() * scale()), qCeil(paper.height() * scale()));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        if (const reportengine::Page* p = m_view->page())
            reportengine::paintPage(painter, *p, scale());
    }

private:
    ReportView* m_view;
};

namespace {

QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    // Inside a dialog a push button is auto-default, and Enter could then press it.
    b->setAutoDefault(false);
    return b;
}

// A page-turning button: the style's standard icon, its name as the tip.
QPushButton* pageButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip)
{
    QPushButton* b = toolButton(parent, name, QString(), tip);
    b->setIcon(parent->style()->standardIcon(icon));
    // The button has no caption, so assistive tools need the name set here.
    b->setAccessibleName(tip);
    return b;
}

const int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300};

LayoutPace& pace()
{
    static LayoutPace p;
    return p;
}
// The zoom list's two entries that follow the window: the page as wide as the view, or whole.
constexpr int kFitWidth = -1;
// Both values are negative so that they cannot be mistaken for a percentage; the zoom box handler
// tells them apart with choice > 0.
constexpr int kWholePage = -2;

}  // namespace

// The pace is shared by every view and read anew for each slice, so a change also reaches layouts
// already running. Keep the returned copy to restore it.
LayoutPace setLayoutPace(const LayoutPace& newPace)
{
    const LayoutPace old = pace();
    pace() = newPace;
    return old;
}

ReportView::ReportView(QWidget* parent) : QWidget(parent)
{
    m_layoutTimer = new QTimer(this);
    m_layoutTimer->setSingleShot(true);
    // With interval 0 the timer fires once the event loop has handled what is waiting, so input
    // and painting get their turn between slices.
    m_layoutTimer->setInterval(0);
    connect(m_layoutTimer, &QTimer::timeout, this, &ReportView::layOutSlice);
    setObjectName(QStringLiteral("CRViewer"));
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    m_first = pageButton(this, "btnFirstPage", QStyle::SP_MediaSkipBackward, tr("First page"));
    m_previous = pageButton(this, "btnPreviousPage", QStyle::SP_MediaSeekBackward, tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // Room for four-digit numbers is reserved up front, so the buttons beside the label do not
    // shift as the count grows.
    m_pageLabel->setMinimumWidth(m_pageLabel->fontMetrics().horizontalAdvance(tr("Page %1 of %2+").arg(9999).arg(9999)) + 16);
    m_next = pageButton(this, "btnNextPage", QStyle::SP_MediaSeekForward, tr("Next page"));
    m_last = pageButton(this, "btnLastPage", QStyle::SP_MediaSkipForward, tr("Last page"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    m_zoomBox->addItem(tr("Fit Width"), kFitWidth);
    m_zoomBox->addItem(tr("Whole Page"), kWholePage);
    m_print = toolButton(this, "btnPrint", tr("Print"), tr("Print the report"));
    m_export = toolButton(this, "btnExport", tr("Export"), tr("Export the report to a PDF file"));
    bar->addWidget(m_first);
    bar->addWidget(m_previous);
    bar->addWidget(m_pageLabel);
    bar->addWidget(m_next);
    bar->addWidget(m_last);
    bar->addSpacing(12);
    bar->addWidget(m_zoomBox);
    bar->addStretch(1);
    bar->addWidget(m_print);
    bar->addWidget(m_export);

    m_canvas = new PageCanvas(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The scroll area takes ownership of the canvas, which was created without a parent.
    m_scroll->setWidget(m_canvas);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QPushButton::clicked, this, [this] { showPage(1); });
    connect(m_previous, &QPushButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QPushButton::clicked, this, [this] { showPage(m_page + 1); });
    // Without finishing the layout first, this would stop at the last page laid out so far. If the
    // layout fails, that is still where it lands.
    connect(m_last, &QPushButton::clicked, this, [this] {
        finishLayout();
        showPage(pagesLaidOut());
    });
    // activated is emitted only for a choice by the user, so refresh() can set the current index
    // without calling back into Zoom().
    connect(m_zoomBox, &QComboBox::activated, this, [this](int i) {
        const int choice = m_zoomBox->itemData(i).toInt();
        Zoom(choice > 0 ? choice : fittingZoom(choice == kWholePage));
    });
    connect(m_print, &QPushButton::clicked, this, &ReportView::printReport);
    connect(m_export, &QPushButton::clicked, this, &ReportView::exportReport);
    refresh();
}

ReportView::~ReportView() = default;

void ReportView::setReportSource(std::shared_ptr<reportengine::ReportInstance> report)
{
    // The old report is shared and may outlive this view's use of it; its signals must no longer
    // arrive here.
    if (m_report)
        disconnect(m_report.get(), nullptr, this, nullptr);
    m_layoutTimer->stop();
    m_layoutFailed = false;
    // The cached page is recognised by the report's address, among other things, and a new report
    // could be given the address of a freed one.
    m_shown.reset();
    m_report = std::move(report);
    m_page = 0;
    if (m_report)
        connect(m_report.get(), &reportengine::ReportInstance::changed, this, &ReportView::reportChanged);
    refresh();
}

// Example at 96 dpi with a 1000 x 700 viewport and 612 x 792 point paper: the room is 996 x 696,
// the width allows 122.06 % and the height 65.9 %. Fit width gives 122, whole page 65. Truncating
// keeps the page within the room; the result is never below 10. Without a report the current zoom
// is returned.
int ReportView::fittingZoom(bool wholePage) const
{
    if (!m_report)
        return m_zoom;
    const QSizeF paper = m_report->definition().page.sizePoints();
    const QSize room = m_scroll->viewport()->size() - QSize(4, 4);
    const double perPercent = logicalDpiX() / 72.0 / 100.0;  // pixels per point at 1 %
    const double widthZoom = room.width() / (paper.width() * perPercent);
    const double heightZoom = room.height() / (paper.height() * perPercent);
    return qMax(10, int(wholePage ? qMin(widthZoom, heightZoom) : widthZoom));
}

void ReportView::ViewReport()
{
    // A new preview starts at the page's printed size, whatever the previous one was zoomed to.
    m_zoom = 100;
    if (m_report) {
        // The first page, and more while the first slice lasts; the rest in the event loop.
        try {
            // One page is asked for first, whatever time it takes; only if that call returns false
            // does the time-limited second call follow.
            if (m_report->layOut(1) == false)
                m_report->layOut(pace().slicePages, QDeadlineTimer(pace().firstMilliseconds));
        } catch (const reportengine::ReportError&) {
            // Shown as an empty view; the frame lays the first page out before it comes here.
        }
    }
    m_page = pagesLaidOut() > 0 ? 1 : 0;
    refresh();
    m_scroll->ensureVisible(0, 0);
}

void ReportView::Zoom(int percent)
{
    // Fitted zooms pass through here too, so a very wide window stops at 400.
    m_zoom = qBound(10, percent, 400);
    refresh();
}

int ReportView::pageCount() const
{
    if (!m_report)
        return 0;
    // Read before asking for the count, since asking may finish the layout; only then do the label
    // and buttons need an update.
    const bool wasComplete = m_report->layoutComplete();
    int count = 0;
    try {
        count = m_report->pageCount();
    } catch (const reportengine::ReportError&) {
        return m_report->pagesLaidOut();
    }
    if (!wasComplete)
        const_cast<ReportView*>(this)->refresh();  // the label now gives the whole count
    return count;
}

int ReportView::pagesLaidOut() const
{
    return m_report ? m_report->pagesLaidOut() : 0;
}

bool ReportView::layoutComplete() const
{
    return !m_report || m_report->layoutComplete();
}

void ReportView::showPage(int page)
{
    const int count = pagesLaidOut();
    if (count == 0)
        return;
    // Only pages already laid out can be reached: with 12 so far, page 40 becomes 12 and page 0
    // becomes 1.
    m_page = qBound(1, page, count);
    refresh();
}

// The pointer leads into the cache and holds only until the page is next remade or dropped, so use
// it at once and do not store it.
const reportengine::Page* ReportView::page() const
{
    if (!m_report || m_page < 1 || m_page > pagesLaidOut())
        return nullptr;
    // While the layout grows, the page count is part of the cache key, so going from 12 to 20
    // pages remakes the page on view. Once complete the key stays at -1 and the page is kept.
    const int laidOut = m_report->layoutComplete() ? -1 : m_report->pagesLaidOut();
    if (!m_shown || m_shown->report != m_report.get() || m_shown->revision != m_report->revision() ||
        m_shown->index != m_page || m_shown->laidOut != laidOut) {
        // Dropped before the attempt, so that a failure leaves no outdated page behind.
        m_shown.reset();
        try {
            m_shown = ShownPage {m_report.get(), m_report->revision(), m_page, laidOut, m_report->page(m_page - 1)};
        } catch (const reportengine::ReportError&) {
            return nullptr;
        }
    }
    return &m_shown->page;
}

void ReportView::reportChanged()
{
    // A text or option set after the view: the layout starts again from the page on view.
    m_layoutFailed = false;
    m_shown.reset();
    if (m_report) {
        try {
            // Laying out up to the page on view lets the reader stay there: on page 7, seven pages
            // are asked for now and the timer brings the rest. If the report has become shorter,
            // refresh() moves back to its last page.
            m_report->layOut(qMax(1, m_page));
        } catch (const reportengine::ReportError&) {
        }
    }
    refresh();
}

void ReportView::layOutSlice()
{
    layOutFurther(pace().slicePages, QDeadlineTimer(pace().sliceMilliseconds));
}

void ReportView::finishLayout()
{
    if (m_report && !m_report->layoutComplete()) {
        toolkit::Hourglass hourglass;
        // No page limit and no deadline: this blocks until the layout ends. A failure is shown but
        // not passed on, so callers must check layoutComplete() afterwards.
        layOutFurther(0, QDeadlineTimer(QDeadlineTimer::Forever));
    }
}

void ReportView::layOutFurther(int pages, const QDeadlineTimer& deadline)
{
    // After a failure no further slice is tried until a new source is set or the report changes,
    // which clears the flag.
    if (!m_report || m_layoutFailed)
        return;
    try {
        m_report->layOut(pages, deadline);
    } catch (const reportengine::ReportError& e) {
        // A failure further on (a formula on a later row) is told once; the pages laid out stay.
        m_layoutFailed = true;
        // The flag has to be set before this call, or refresh() would start the timer again.
        refresh();
        showFailure(m_report->definition().title, QStringLiteral("laid out"), e.message());
        return;
    }
    refresh();
}

void ReportView::refresh()
{
    const int count = pagesLaidOut();
    const bool complete = layoutComplete();
    if (m_page > count)
        m_page = count;
    // Page 0 means nothing is shown, so the view moves to page 1 as soon as one exists.
    if (m_page == 0 && count > 0 && m_report)
        m_page = 1;
    m_pageLabel->setText(count == 0 ? QString()
                         : complete ? tr("Page %1 of %2").arg(m_page).arg(count)
                                    : tr("Page %1 of %2+").arg(m_page).arg(count));
    m_first->setEnabled(m_page > 1);
    m_previous->setEnabled(m_page > 1);
    m_next->setEnabled(m_page < count);
    // Stays enabled on the last page laid out so far, because more may follow; Next has to wait
    // for them.
    m_last->setEnabled(m_page < count || (!complete && !m_layoutFailed));
    // A layout that failed further on cannot give the whole report: nothing to print or export.
    m_print->setEnabled(count > 0 && !m_layoutFailed);
    m_export->setEnabled(count > 0 && !m_layoutFailed);
    const int zi = m_zoomBox->findData(m_zoom);
    if (zi >= 0)
        m_zoomBox->setCurrentIndex(zi);
    else
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(m_zoom));
    m_canvas->updateSize();
    // Needed besides updateSize(): turning to a page of the same size changes no geometry and
    // would not cause a repaint.
    m_canvas->update();
    if (!complete && count > 0 && !m_layoutFailed)
        m_layoutTimer->start();
    else
        m_layoutTimer->stop();
}

void ReportView::printReport()
{
    if (!m_report)
        return;
    finishLayout();
    // Still incomplete here means the layout failed, and a partial report is not printed.
    if (!m_report->layoutComplete())
        return;
    try {
        reportengine::print(reportengine::PrintJob {m_report, 1, true, this});
    } catch (const reportengine::ReportError& e) {
        showFailure(m_report->definition().title, QStringLiteral("printed"), e.message());
    }
}

void ReportView::exportReport()
{
    if (!m_report)
        return;
    finishLayout();
    if (!m_report->layoutComplete())
        return;
    const QString title = m_report->definition().title;
    // A title may hold characters that file names cannot ("User/Privilege Listing").
    QString fileName = title;
    // "User/Privilege Listing" is offered as "User-Privilege Listing.pdf"; the title passed to the
    // export keeps its slash.
    fileName.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|]")), QStringLiteral("-"));
    QString path = reportengine::chooseSaveFile(this, tr("Export to PDF"), QDir::home().filePath(fileName + QStringLiteral(".pdf")),
                                  tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // "Sales" becomes "Sales.pdf", while "Sales.PDF" is left as it is.
    if (!path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    try {
        toolkit::Hourglass hourglass;
        const reportengine::ReportInstance& report = *m_report;
        // Pages are handed over through a callback with a zero-based index, unlike the 1-based
        // m_page. It borrows the report, which must stay alive until the export returns.
        reportengine::exportPdf(report.pageSetup(), report.pageCount(), [&report](int index) { return report.page(index); }, path,
                  title);
    } catch (const reportengine::ReportError& e) {
        showFailure(title, QStringLiteral("exported"), e.message());
    }
}

}  // namespace reports
