#pragma once
// The report viewer window: the one child window every previewed report is shown in. Its
// viewer control fills it and shows the report at 100 % whenever the window is shown or
// resized; a new preview replaces the report shown.
#include "reports/ReportView.h"
#include "toolkit/ChildWindow.h"

namespace reports {

class Viewer : public toolkit::ChildWindow {
    Q_OBJECT
public:
    Viewer();

    reports::ReportView* CRViewer() const { return m_viewer; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Resize();

    reports::ReportView* m_viewer;
};

}  // namespace reports
