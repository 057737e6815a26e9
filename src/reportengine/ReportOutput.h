#pragma once
// Where finished reports go: the printer and PDF files. Both go through replaceable hooks so
// tests can record what would be printed or written without a printer or a file dialog.
#include "reportengine/ReportInstance.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace reportengine {

struct PrintJob {
    std::shared_ptr<const ReportInstance> report;
    int copies = 1;
    bool askUser = false;  // show the printer dialog first (the viewer's Print)
    QWidget* parent = nullptr;
};

// No printer to print on without asking: none is installed, or none is the default.
class NoPrinterError : public ReportError {
public:
    using ReportError::ReportError;
};

// Prints a job: to the default printer without a dialog, or through the printer dialog when
// askUser is set. Throws NoPrinterError when there is no printer to print on without asking,
// ReportError when printing fails.
void print(const PrintJob& job);

using PrintHandler = std::function<void(const PrintJob&)>;
// Replaces the printer (tests). An empty handler restores it. Returns the old one.
PrintHandler setPrintHandler(PrintHandler handler);

// Asks for the name of a file to save; empty when the user cancels.
QString chooseSaveFile(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter);

using SaveFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggestedPath, const QString& filter)>;
// Replaces the file dialog (tests). An empty chooser restores it. Returns the old one.
SaveFileChooser setSaveFileChooser(SaveFileChooser chooser);

}  // namespace reportengine
