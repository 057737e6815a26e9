#pragma once
// The viewer control: shows one report at a time, a page at a time, with page navigation,
// zoom, Print (through the printer dialog) and Export to PDF.
#include "reports/ReportInstance.h"

#include <QWidget>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace reports {

class PageCanvas;

class ReportView : public QWidget {
    Q_OBJECT
public:
    explicit ReportView(QWidget* parent = nullptr);
    ~ReportView() override;

    // The report to show; it replaces the one shown at the next ViewReport.
    void setReportSource(std::shared_ptr<ReportInstance> report);
    std::shared_ptr<ReportInstance> reportSource() const { return m_report; }
    // Shows the report source from its first page, at 100 %.
    void ViewReport();
    // The zoom at which the page fills the view's width, or fits in it whole.
    int fittingZoom(bool wholePage) const;
    // Zoom in percent (100 shows the page at its printed size).
    void Zoom(int percent);
    int zoom() const { return m_zoom; }

    int pageCount() const;
    int currentPage() const { return m_page; }  // 1-based; 0 when nothing is shown
    void showPage(int page);
    // The page on view, or nullptr.
    const Page* page() const;

    // The toolbar's Print: the printer dialog, then the chosen pages. Failures are shown.
    void printReport();
    // The toolbar's Export: a PDF file of the whole report. Failures are shown.
    void exportReport();

private:
    void refresh();

    std::shared_ptr<ReportInstance> m_report;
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
