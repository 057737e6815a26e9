#pragma once
// Shared helpers of the report tests: a printer stand-in that records each job, the report on
// view in the viewer window, and the texts of laid-out pages.
#include "reportengine/ReportOutput.h"
#include "reports/Viewer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QStringList>

namespace reporttest {

struct RecordedPrint {
    QString definition;
    int copies = 0;
    bool askUser = false;
    int pageCount = 0;
};

class PrintRecorder {
public:
    PrintRecorder()
    {
        m_previous = reportengine::setPrintHandler([this](const reportengine::PrintJob& job) {
            m_jobs << RecordedPrint {job.report->name(), job.copies, job.askUser, job.report->pages().count()};
        });
    }
    ~PrintRecorder() { reportengine::setPrintHandler(std::move(m_previous)); }
    PrintRecorder(const PrintRecorder&) = delete;
    PrintRecorder& operator=(const PrintRecorder&) = delete;
    const QList<RecordedPrint>& jobs() const { return m_jobs; }

private:
    QList<RecordedPrint> m_jobs;
    reportengine::PrintHandler m_previous;
};

// A computer with no printer installed, as the printer reports it, for as long as it lives.
class NoPrinter {
public:
    NoPrinter()
    {
        m_previous = reportengine::setPrintHandler([](const reportengine::PrintJob&) {
            throw reportengine::NoPrinterError(QStringLiteral("No printer is installed on this computer."));
        });
    }
    ~NoPrinter() { reportengine::setPrintHandler(std::move(m_previous)); }
    NoPrinter(const NoPrinter&) = delete;
    NoPrinter& operator=(const NoPrinter&) = delete;

private:
    reportengine::PrintHandler m_previous;
};

inline reports::Viewer* viewer()
{
    return toolkit::findWindow<reports::Viewer>();
}

// The report on view, or nullptr when the viewer window is closed or empty.
inline std::shared_ptr<reportengine::ReportInstance> shownReport()
{
    reports::Viewer* v = viewer();
    return v ? v->CRViewer()->reportSource() : nullptr;
}

// The number of viewer windows in the main window's area.
inline int viewerWindowCount()
{
    int n = 0;
    for (QMdiSubWindow* sub : toolkit::mdiArea()->subWindowList())
        if (qobject_cast<reports::Viewer*>(sub->widget()))
            ++n;
    return n;
}

inline void closeWindows()
{
    toolkit::closeAllWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QStringList allTexts(const reportengine::Pages& pages)
{
    QStringList out;
    for (const reportengine::Page& p : pages.list)
        out << p.texts();
    return out;
}

}  // namespace reporttest
