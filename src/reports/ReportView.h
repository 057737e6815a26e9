#pragma once
// The viewer control: shows one report at a time, a page at a time, with page navigation,
// zoom, Print (through the printer dialog) and Export to PDF.
//
// A long report shows its first page as soon as that page is laid out; the rest is laid out
// in short slices while the event loop runs, and the page label reads "Page 1 of 36+" until
// the count is known. Last page, Print and Export finish the layout first, so nothing leaves
// the viewer with a page count that is not final; after a layout that failed further on,
// Print and Export are not offered.
#include "reportengine/ReportInstance.h"

#include <QDeadlineTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace reports {

class PageCanvas;

// How the viewer spreads a layout over time.
struct LayoutPace {
    int firstMilliseconds = 50;  // laid out before the report shows (its first page at least)
    int sliceMilliseconds = 25;  // each later slice, between two turns of the event loop
    int slicePages = 0;          // at most this many pages a slice; 0: no limit
};
// Replaces the pace (tests). Returns the old one.
LayoutPace setLayoutPace(const LayoutPace& pace);

class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // The report to show; it replaces the one shown at the next ViewReport.
    void setReportSource(std::shared_ptr<reportengine::ReportInstance> report);
    std::shared_ptr<reportengine::ReportInstance> reportSource() const { return m_report; }
    // Shows the report source from its first page, at 100 %.
    void ViewReport();
    // The zoom at which the page fills the view's width, or fits in it whole.
    int fittingZoom(bool wholePage) const;
    // Zoom in percent (100 shows the page at its printed size).
    void Zoom(int percent);
    int zoom() const { return m_zoom; }

    // The number of pages of the report on view; lays the rest out first when it is not yet.
    int pageCount() const;
    // The pages laid out so far (all of them once layoutComplete()).
    int pagesLaidOut() const;
    bool layoutComplete() const;
    int currentPage() const { return m_page; }  // 1-based; 0 when nothing is shown
    void showPage(int page);
    // The page on view, or nullptr.
    const reportengine::Page* page() const;

    // The toolbar's Print: the printer dialog, then the chosen pages. Failures are shown.
    void printReport();
    // The toolbar's Export: a PDF file of the whole report. Failures are shown.
    void exportReport();

private:
    void refresh();
    void layOutSlice();
    void finishLayout();
    void layOutFurther(int pages, const QDeadlineTimer& deadline);
    void reportChanged();

    std::shared_ptr<reportengine::ReportInstance> m_report;
    QTimer* m_layoutTimer = nullptr;
    bool m_layoutFailed = false;
    // The page on view, made once for what it was made from.
    struct ShownPage {
        const reportengine::ReportInstance* report = nullptr;
        int revision = -1, index = -1, laidOut = -1;
        reportengine::Page page;
    };
    mutable std::optional<ShownPage> m_shown;
    int m_page = 0;
    int m_zoom = 100;
    QScrollArea* m_scroll = nullptr;
    PageCanvas* m_canvas = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QPushButton* m_first = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_last = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
};

}  // namespace reports
