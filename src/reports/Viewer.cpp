/*
 * Sizes a child window from the MDI area and refits its report control on each show and resize,
 * which also resets a changed zoom.
 */
#include "reports/Viewer.h"

#include <QResizeEvent>

namespace reports {

Viewer::Viewer() : m_viewer(new reports::ReportView(this))
{
    setObjectName(QStringLiteral("Viewer"));
    setWindowTitle(QStringLiteral("Report Viewer"));
}

QSize Viewer::sizeHint() const
{
    const QSize area = toolkit::mdiArea()->viewport()->size();
    // Nine tenths of the area, with a floor: 1000 by 500 gives 900 by 480.
    return QSize(qMax(640, area.width() * 9 / 10), qMax(480, area.height() * 9 / 10));
}

void Viewer::Form_Resize()
{
    m_viewer->setGeometry(0, 0, width(), height());
    m_viewer->Zoom(100);
}

void Viewer::resizeEvent(QResizeEvent* event)
{
    toolkit::ChildWindow::resizeEvent(event);
    Form_Resize();
}

void Viewer::showEvent(QShowEvent* event)
{
    toolkit::ChildWindow::showEvent(event);
    Form_Resize();
}

}  // namespace reports
