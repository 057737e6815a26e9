#include "reportengine/ReportPainter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <memory>
#include <optional>
#include <unordered_map>

namespace reportengine {

QString reportFontFamily()
{
    static const QString family = [] {
        QString loaded;
        const char* files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                               "DejaVuSans-BoldOblique.ttf"};
        for (const char* f : files) {
            const QString path = QStringLiteral("/usr/share/fonts/truetype/dejavu/") + QLatin1String(f);
            if (!QFile::exists(path) || !qGuiApp)
                continue;
            const int id = QFontDatabase::addApplicationFont(path);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (loaded.isEmpty() && !families.isEmpty())
                loaded = families.first();
        }
        return loaded.isEmpty() ? QStringLiteral("Sans Serif") : loaded;
    }();
    return family;
}

namespace {

// Two ways of writing a text in the report font: shaped (the font's kerning applied), or
// quick, from each character's own advance without shaping, several times faster.
enum class Shaping { Exact, Quick };

QFont fontFor(const TextStyle& style, double scale, const QPaintDevice* device, Shaping shaping = Shaping::Exact)
{
    QFont font(reportFontFamily());
    // Outlines without hinting: widths grow in proportion to the size, whatever the zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(shaping == Shaping::Quick ? QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferNoShaping)
                                                    : QFont::ForceOutline);
    // The point size is taken in the device's resolution; scale to the zoom asked for.
    const double deviceScale = device->logicalDpiY() / 72.0;
    font.setPointSizeF(qMax(1.0, style.size * scale / deviceScale));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    return font;
}

QRectF scaled(const QRectF& r, double scale)
{
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

// A device of 72 dots per inch, on which one pixel is one point.
const QImage& pointDevice()
{
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = qRound(72.0 / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Texts are measured at ten times their size, in tenths of a point, for precision.
constexpr double kFine = 10.0;

quint64 styleKey(const TextStyle& style)
{
    return quint64(qRound64(style.size * 100.0)) << 2 | (style.bold ? 2u : 0u) | (style.italic ? 1u : 0u);
}

// The metrics of one style of text, made once.
struct StyleMeasure {
    QFontMetricsF exact;
    QFontMetricsF quick;
    double widest;  // the widest character either way

    StyleMeasure(const QFont& exactFont, const QFont& quickFont)
        : exact(exactFont, &pointDevice()),
          quick(quickFont, &pointDevice()),
          widest(qMax(qMax(exact.maxWidth(), quick.maxWidth()), quick.horizontalAdvance(QStringLiteral("\u2014W@")) / 3))
    {
    }
    // A short text of Latin characters that fits even if each were the widest one.
    bool surelyFits(const QString& text, double width) const
    {
        if (text.size() * widest > width)
            return false;
        for (const QChar c : text)
            if (c.unicode() > 0xff)
                return false;
        return true;
    }
};

// How texts are cut to their boxes: unhinted outlines.
StyleMeasure& fitMeasure(const TextStyle& style)
{
    static std::unordered_map<quint64, std::unique_ptr<StyleMeasure>> measures;
    auto& m = measures[styleKey(style)];
    if (!m)
        m = std::make_unique<StyleMeasure>(fontFor(style, kFine, &pointDevice()),
                                           fontFor(style, kFine, &pointDevice(), Shaping::Quick));
    return *m;
}

// How texts are broken into lines: the report font as the layout has always measured it.
const QFontMetricsF& wrapMetrics(const TextStyle& style)
{
    static std::unordered_map<quint64, std::unique_ptr<QFontMetricsF>> metrics;
    auto& m = metrics[styleKey(style)];
    if (!m) {
        QFont font(reportFontFamily());
        font.setPointSizeF(qMax(1.0, style.size) * kFine);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        m = std::make_unique<QFontMetricsF>(font, &pointDevice());
    }
    return *m;
}

// What of a text is written in its box, how, and how wide (tenths of a point).
struct Fit {
    QString shown;
    Shaping shaping = Shaping::Quick;
    double width = 0;  // not measured when the text surely fits and its width was not asked for
};

// A text is shown whole when its shaped width is within half a point of the box; else it is
// cut, with "…". Most texts are decided from their quick width (or without measuring at all)
// and written quick; only a text too wide for that is measured shaped, and written so.
Fit fit(const QString& text, const TextStyle& style, double widthPoints, bool needWidth)
{
    StyleMeasure& m = fitMeasure(style);
    const double width = widthPoints * kFine;
    if (!needWidth && m.surelyFits(text, width))
        return {text, Shaping::Quick, 0};
    const double quick = m.quick.horizontalAdvance(text);
    if (quick <= width)
        return {text, Shaping::Quick, quick};
    const double whole = m.exact.horizontalAdvance(text);
    if (whole <= width + 0.5 * kFine)
        return {text, Shaping::Exact, whole};
    const QString shown = m.exact.elidedText(text, Qt::ElideRight, width);
    return {shown, Shaping::Exact, m.exact.horizontalAdvance(shown)};
}

}  // namespace

QString fittedText(const QString& text, const TextStyle& style, double widthPoints)
{
    return fit(text, style, widthPoints, false).shown;
}

double textWidth(const QString& text, const TextStyle& style)
{
    return fitMeasure(style).exact.horizontalAdvance(text) / kFine;
}

QStringList wrapText(const QString& text, const TextStyle& style, double width)
{
    // Measured at ten times the size on a 72-dpi surface (one pixel a point), so the lines
    // come out the same whatever screen or printer the report is later painted on. A little
    // room is kept so that the painted line never needs cutting.
    const QFontMetricsF& fm = wrapMetrics(style);
    const double room = qMax(1.0, width * 0.96) * kFine;

    QStringList lines;
    const QStringList paragraphs = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(QLatin1Char('\n'));
    for (const QString& paragraph : paragraphs) {
        QString line;
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines << QString();
            continue;
        }
        for (QString word : words) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (fm.horizontalAdvance(candidate) <= room) {
                line = candidate;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word wider than the line is cut where it fills the line.
            while (fm.horizontalAdvance(word) > room && word.size() > 1) {
                int fit = 1;
                while (fit < word.size() && fm.horizontalAdvance(word.left(fit + 1)) <= room)
                    ++fit;
                lines << word.left(fit);
                word = word.mid(fit);
            }
            line = word;
        }
        lines << line;
    }
    while (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void paintPage(QPainter& painter, const Page& page, double scale)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QPen pen(Qt::black);
    pen.setWidthF(qMax(1.0, 0.75 * scale));
    // The fonts are made only when the style changes; each text is measured once at most (its
    // cut and its place from the same width) and written at its baseline.
    quint64 fontStyle = ~quint64(0);
    QFont exactFont, quickFont;
    std::optional<Shaping> fontSet;
    double ascent = 0, height = 0;
    bool textPen = false;
    for (const DrawOp& op : page.ops) {
        const QRectF r = scaled(op.rect, scale);
        switch (op.kind) {
        case DrawOp::Text: {
            if (op.text.isEmpty())
                break;
            if (const quint64 key = styleKey(op.style); key != fontStyle) {
                exactFont = fontFor(op.style, scale, painter.device());
                quickFont = fontFor(op.style, scale, painter.device(), Shaping::Quick);
                fontSet.reset();
                const QFontMetricsF& fm = fitMeasure(op.style).exact;
                ascent = fm.ascent() / kFine * scale;
                height = (fm.ascent() + fm.descent()) / kFine * scale;
                fontStyle = key;
            }
            // A left-aligned text needs its width only to be cut.
            const Fit f = fit(op.text, op.style, op.rect.width(), op.style.align != Align::Left);
            if (fontSet != f.shaping) {
                painter.setFont(f.shaping == Shaping::Quick ? quickFont : exactFont);
                fontSet = f.shaping;
            }
            if (!textPen) {
                painter.setPen(Qt::black);
                textPen = true;
            }
            const double width = f.width / kFine * scale;
            const double x = op.style.align == Align::Right    ? r.right() - width
                             : op.style.align == Align::Center ? r.left() + (r.width() - width) / 2
                                                               : r.left();
            painter.drawText(QPointF(x, r.top() + (r.height() - height) / 2 + ascent), f.shown);
            break;
        }
        case DrawOp::Line:
            painter.setPen(pen);
            textPen = false;
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DrawOp::Box:
            painter.setPen(pen);
            textPen = false;
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        case DrawOp::Picture: {
            const QSizeF fit = QSizeF(op.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.x() + (r.width() - fit.width()) / 2, r.y() + (r.height() - fit.height()) / 2,
                                fit.width(), fit.height());
            painter.drawImage(target, op.image);
            break;
        }
        case DrawOp::Barcode: {
            if (!op.barcode || op.barcode->size.isEmpty())
                break;
            const double sx = r.width() / op.barcode->size.width();
            const double sy = r.height() / op.barcode->size.height();
            painter.setPen(Qt::NoPen);
            textPen = false;
            painter.setBrush(Qt::black);
            for (const QRectF& bar : op.barcode->bars)
                painter.drawRect(QRectF(r.x() + bar.x() * sx, r.y() + bar.y() * sy, bar.width() * sx, bar.height() * sy));
            break;
        }
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const PageSetup& setup)
{
    if (!setup.paperPoints.isEmpty()) {
        const QPageSize paper(setup.paperPoints, QPageSize::Point, QString(), QPageSize::ExactMatch);
        return QPageLayout(paper, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    }
    return QPageLayout(QPageSize(setup.size), setup.orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

void paintPages(QPagedPaintDevice& device, const Pages& pages, int fromPage, int toPage)
{
    paintPages(device, pages.count(), [&pages](int index) { return pages[index]; }, fromPage, toPage);
}

void paintPages(QPagedPaintDevice& device, int pageCount, const PageSource& pageAt, int fromPage, int toPage)
{
    if (toPage < 0 || toPage > pageCount)
        toPage = pageCount;
    fromPage = qMax(1, fromPage);
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The output device could not be opened for painting."));
    const double scale = device.logicalDpiX() / 72.0;
    try {
        for (int p = fromPage; p <= toPage; ++p) {
            if (p > fromPage && !device.newPage())
                throw ReportError(QStringLiteral("A new page could not be started."));
            paintPage(painter, pageAt(p - 1), scale);
        }
    } catch (...) {
        painter.end();
        throw;
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("The output could not be finished."));
}

void exportPdf(const Pages& pages, const QString& path, const QString& title)
{
    exportPdf(pages.setup, pages.count(), [&pages](int index) { return pages[index]; }, path, title);
}

void exportPdf(const PageSetup& setup, int pageCount, const PageSource& pageAt, const QString& path, const QString& title)
{
    {
        QFile probe(path);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("The file %1 cannot be written: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Order Management"));
    writer.setPageLayout(pageLayout(setup));
    paintPages(writer, pageCount, pageAt, 1, -1);
}

}  // namespace reportengine
