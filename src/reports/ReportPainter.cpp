#include "reports/ReportPainter.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPdfWriter>

#include <memory>
#include <unordered_map>

namespace reports {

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

QFont fontFor(const TextStyle& style, double scale, const QPaintDevice* device)
{
    QFont font(reportFontFamily());
    // Outlines without hinting: widths grow in proportion to the size, whatever the zoom.
    font.setHintingPreference(QFont::PreferNoHinting);
    // No shaping for the scripts that need none: each text is then measured and written from
    // the font's own advances, several times faster, the same on every device.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferNoShaping));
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

// The metrics of one style of text, made once, and the widest of its characters.
struct StyleMeasure {
    QFontMetricsF metrics;
    double widest;

    explicit StyleMeasure(const QFont& font)
        : metrics(font, &pointDevice()),
          widest(qMax(metrics.maxWidth(), metrics.horizontalAdvance(QStringLiteral("\u2014W@"))))
    {
    }
    double width(const QString& text) const { return metrics.horizontalAdvance(text); }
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
        m = std::make_unique<StyleMeasure>(fontFor(style, kFine, &pointDevice()));
    return *m;
}

// How texts are broken into lines: the report font as the layout has always measured it.
StyleMeasure& wrapMeasure(const TextStyle& style)
{
    static std::unordered_map<quint64, std::unique_ptr<StyleMeasure>> measures;
    auto& m = measures[styleKey(style)];
    if (!m) {
        QFont font(reportFontFamily());
        font.setPointSizeF(qMax(1.0, style.size) * kFine);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        m = std::make_unique<StyleMeasure>(font);
    }
    return *m;
}

// The shown part of a text, and its width in tenths of a point where shownWidth asks for it
// (a text that surely fits is then not measured at all).
QString fitted(const QString& text, const TextStyle& style, double widthPoints, double* shownWidth)
{
    StyleMeasure& m = fitMeasure(style);
    const double width = widthPoints * kFine;
    if (!shownWidth && m.surelyFits(text, width))
        return text;
    const double whole = m.width(text);
    if (whole <= width + 0.5 * kFine) {
        if (shownWidth)
            *shownWidth = whole;
        return text;
    }
    const QString shown = m.metrics.elidedText(text, Qt::ElideRight, width);
    if (shownWidth)
        *shownWidth = m.metrics.horizontalAdvance(shown);
    return shown;
}

}  // namespace

QString fittedText(const QString& text, const TextStyle& style, double widthPoints)
{
    return fitted(text, style, widthPoints, nullptr);
}

QStringList wrapText(const QString& text, const TextStyle& style, double width)
{
    // Measured at ten times the size on a 72-dpi surface (one pixel a point), so the lines
    // come out the same whatever screen or printer the report is later painted on. A little
    // room is kept so that the painted line never needs cutting.
    StyleMeasure& m = wrapMeasure(style);
    const QFontMetricsF& fm = m.metrics;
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
    // The font is set only when the style changes; each text is measured once (its cut and
    // its place from the same width) and written at its baseline, without laying it out again.
    quint64 fontStyle = ~quint64(0);
    double ascent = 0, height = 0;
    for (const DrawOp& op : page.ops) {
        const QRectF r = scaled(op.rect, scale);
        switch (op.kind) {
        case DrawOp::Text: {
            if (op.text.isEmpty())
                break;
            if (const quint64 key = styleKey(op.style); key != fontStyle) {
                painter.setFont(fontFor(op.style, scale, painter.device()));
                const QFontMetricsF& fm = fitMeasure(op.style).metrics;
                ascent = fm.ascent() / kFine * scale;
                height = (fm.ascent() + fm.descent()) / kFine * scale;
                fontStyle = key;
            }
            painter.setPen(Qt::black);
            // A left-aligned text needs its width only to be cut.
            double fineWidth = 0;
            const bool left = op.style.align == Align::Left;
            const QString shown = fitted(op.text, op.style, op.rect.width(), left ? nullptr : &fineWidth);
            const double width = fineWidth / kFine * scale;
            const double x = op.style.align == Align::Right    ? r.right() - width
                             : op.style.align == Align::Center ? r.left() + (r.width() - width) / 2
                                                               : r.left();
            painter.drawText(QPointF(x, r.top() + (r.height() - height) / 2 + ascent), shown);
            break;
        }
        case DrawOp::Line:
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case DrawOp::Box:
            painter.setPen(pen);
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

}  // namespace reports
