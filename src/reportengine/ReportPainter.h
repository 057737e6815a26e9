#pragma once
// Paints laid-out pages with QPainter on any paint device: the preview, a printer, a PDF file.
// Text is written in one font, DejaVu Sans when the system has it, so a report looks the same
// wherever it is shown; page breaks never depend on it (see Paginator).
#include "reportengine/Paginator.h"

#include <QPainter>
#include <QString>

#include <functional>

class QPagedPaintDevice;

namespace reportengine {

// The family reports are written in (loaded once from the system's DejaVu fonts).
QString reportFontFamily();

// The part of a text that a box of the given width (in points) shows: the whole text, or its
// beginning with "…" when it is wider. Measured once in points with unhinted metrics, so the
// same text is cut the same way at every zoom, on the printer and in the PDF. The metrics of
// each style are made once, and widths of texts measured lately are kept.
QString fittedText(const QString& text, const TextStyle& style, double widthPoints);
// The width in points of a text written whole on one line, measured as fittedText measures.
double textWidth(const QString& text, const TextStyle& style);

// Paints one page with its top-left corner at the painter's origin; scale is device pixels
// per point (the device's dots per inch / 72, times the zoom).
void paintPage(QPainter& painter, const Page& page, double scale);

// Paints the pages fromPage..toPage (1-based, inclusive) onto a paged device that is set up
// for the report's paper; each page after the first starts a new sheet. Throws ReportError
// when the device cannot be painted on.
void paintPages(QPagedPaintDevice& device, const Pages& pages, int fromPage = 1, int toPage = -1);
// The same for pages handed over one at a time (index from 0), so that no more than one is
// held at once.
using PageSource = std::function<Page(int index)>;
void paintPages(QPagedPaintDevice& device, int pageCount, const PageSource& pageAt, int fromPage = 1, int toPage = -1);

// The paper of the report as a page layout without margins (the pages place their own).
QPageLayout pageLayout(const PageSetup& setup);

// The lines a text takes in a box of the given width (points) in the report font, broken at
// word breaks (and at line breaks in the text). Layout and painting both rely on it.
QStringList wrapText(const QString& text, const TextStyle& style, double width);

// Writes the pages into a PDF file. Throws ReportError when the file cannot be written.
void exportPdf(const Pages& pages, const QString& path, const QString& title = QString());
void exportPdf(const PageSetup& setup, int pageCount, const PageSource& pageAt, const QString& path,
               const QString& title = QString());

}  // namespace reportengine
