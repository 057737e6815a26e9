#include "reportengine/ReportOutput.h"

#include "reportengine/ReportPainter.h"
#include "toolkit/Hook.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace reportengine {

namespace {

toolkit::Hook<PrintHandler> printHandler;

toolkit::Hook<SaveFileChooser> fileChooser;

void printOnSystem(const PrintJob& job)
{
    // The layout ends first: a printed page never carries a page count that is not known yet.
    const ReportInstance& report = *job.report;
    const int count = report.pageCount();
    if (!job.askUser && QPrinterInfo::defaultPrinter().isNull())
        throw NoPrinterError(QPrinterInfo::availablePrinters().isEmpty()
                                 ? QStringLiteral("No printer is installed on this computer.")
                                 : QStringLiteral("No printer is set as the default printer on this computer."));
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(job.report->definition().title);
    // Pages are laid out on the whole sheet, margins included: the printer's coordinates must
    // start at the paper's corner, or its own margins would shift every page and refuse the
    // zero-margin layout.
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(report.pageSetup()));
    printer.setCopyCount(job.copies);
    int from = 1, to = count;
    if (job.askUser) {
        QPrintDialog dialog(&printer, job.parent);
        dialog.setMinMax(1, count);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (dialog.exec() != QDialog::Accepted)
            return;
        if (printer.fromPage() > 0) {
            from = printer.fromPage();
            to = printer.toPage();
        }
    }
    paintPages(printer, count, [&report](int index) { return report.page(index); }, from, to);
}

}  // namespace

void print(const PrintJob& job)
{
    if (!job.report || job.copies <= 0)
        return;
    if (printHandler)
        printHandler(job);
    else
        printOnSystem(job);
}

PrintHandler setPrintHandler(PrintHandler handler)
{
    return printHandler.set(std::move(handler));
}

QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter)
{
    if (fileChooser)
        return fileChooser.function()(parent, caption, suggestedPath, filter);
    return QFileDialog::getSaveFileName(parent, caption, suggestedPath, filter);
}

SaveFileChooser setSaveFileChooser(SaveFileChooser chooser)
{
    return fileChooser.set(std::move(chooser));
}

}  // namespace reportengine
