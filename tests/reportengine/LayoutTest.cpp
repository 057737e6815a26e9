// Report layout: a text is cut the same way at every zoom and on every device, and the
// listings' columns hold what they list.
#include "reportengine/ReportDefinition.h"
#include "reportengine/ReportPainter.h"
#include "reports/ReportView.h"
#include "support/QtText.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPaintEngine>
#include <QPushButton>
#include <QScrollArea>
#include <QTextItem>
#include <gtest/gtest.h>

using namespace reportengine;

namespace {

// A paint engine that keeps the texts drawn with it.
class RecordingEngine : public QPaintEngine {
public:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem& item) override { texts << item.text(); }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLineF*, int) override {}
    Type type() const override { return QPaintEngine::User; }
    QStringList texts;
};

// A device of the given resolution that paints through the recording engine.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi) : m_dpi(dpi) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    QStringList texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return 5000;
        case PdmHeight: return 5000;
        case PdmWidthMM: return 5000 * 254 / (m_dpi * 10);
        case PdmHeightMM: return 5000 * 254 / (m_dpi * 10);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int m_dpi;
    mutable RecordingEngine m_engine;
};

// The texts a page paints at a zoom, on a screen of 96 dots per inch and on a 600-dpi printer.
QStringList drawnTexts(const Page& page, int dpi, double zoom)
{
    RecordingDevice device(dpi);
    QPainter painter(&device);
    paintPage(painter, page, dpi / 72.0 * zoom);
    painter.end();
    return device.texts();
}

TEST(Layout, TheSameTextIsCutTheSameWayAtEveryZoomAndOnEveryDevice)
{
    Page page;
    const QStringList samples = {QStringLiteral("(312) 555-0123"), QStringLiteral("Northwestern Furniture Outlets"),
                                 QStringLiteral("2% 10 Net 30"), QStringLiteral("WWWWWWWWWWWWWWWWWWWW")};
    for (double width : {40.0, 58.0, 60.0, 61.0, 64.0, 120.0}) {
        for (const QString& text : samples) {
            DrawOp op;
            op.kind = DrawOp::Text;
            op.text = text;
            op.rect = QRectF(10, 10 + page.ops.size() * 12, width, 10);
            page.ops << op;
        }
    }
    const QStringList atHundred = drawnTexts(page, 96, 1.0);
    ASSERT_EQ(atHundred.size(), page.ops.size());
    EXPECT_TRUE(atHundred.contains(QStringLiteral("(312) 555-0123")));
    EXPECT_TRUE(std::any_of(atHundred.cbegin(), atHundred.cend(), [](const QString& t) { return t.endsWith(QChar(0x2026)); }));
    for (double zoom : {0.5, 2.0, 0.75, 1.5})
        EXPECT_EQ(drawnTexts(page, 96, zoom), atHundred) << zoom;
    EXPECT_EQ(drawnTexts(page, 600, 1.0), atHundred);
}

// What the listings show whole: a phone number with its area code, a term's name, a name of
// 30 characters, the six-digit ID of a business with a hundred thousand customers.
TEST(Layout, ListingColumnsHoldWhatTheyList)
{
    const QString phone = QStringLiteral("(312) 555-0123");
    const QString term = QStringLiteral("2% 10 Net 30");
    const QString name = QStringLiteral("Northwestern Furniture Outlets");
    const QString id = formatValue(100000.0, Format::Integer);
    struct Case {
        const char* definition;
        const char* field;
        const QString& sample;
    };
    const Case cases[] = {
        {"crptCustomerListing", "Phone1", phone},       {"crptCustomerListing", "TermsName", term},
        {"crptCustomerListing", "Name", name},          {"crptCustomerContact", "Phone1", phone},
        {"crptCustomerContact", "Phone2", phone},       {"crptCustomerContact", "Cell", phone},
        {"crptCustomerContact", "Fax", phone},          {"crptCustomerContact", "Name", name},
        {"crptVendorListing", "Phone1", phone},         {"crptVendorListing", "Fax", phone},
        {"crptVendorListing", "TermName", term},        {"crptVendorListing", "Name", name},
        {"crptSalesRepListing", "Phone", phone},        {"crptSalesRepListing", "Name", name},
        {"crptTermsListing", "Name", term},             {"crptLocationListing", "Name", name},
        {"crptUserPrivilegeList", "User.Name", name},   {"crptCategoryListing", "Name", name},
        {"crptCustomerListing", "ID", id},              {"crptVendorListing", "ID", id},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.definition) + " " + c.field);
        const ReportDefinition d = createDefinition(QLatin1String(c.definition));
        const ReportObject* found = nullptr;
        for (const ReportObject& o : d.detail.objects)
            if (o.kind == ObjectKind::Field && o.source == QLatin1String(c.field))
                found = &o;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(fittedText(c.sample, found->style, found->rect.width()), c.sample) << found->rect.width();
    }
}

// A new preview opens at 100 %, whatever the one before was zoomed to; the toolbar has the
// standard page icons, room for its page label and the two fitting zooms.
TEST(Viewer, ANewPreviewOpensAtHundredPercentWithAFullToolbar)
{
    reports::ReportView view;
    view.resize(900, 700);
    view.Zoom(200);
    view.ViewReport();
    EXPECT_EQ(view.zoom(), 100);

    for (const char* name : {"btnFirstPage", "btnPreviousPage", "btnNextPage", "btnLastPage"}) {
        auto* b = view.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
        EXPECT_FALSE(b->toolTip().isEmpty()) << name;
    }
    auto* label = view.findChild<QLabel*>(QStringLiteral("lblPage"));
    EXPECT_GE(label->minimumWidth(), label->fontMetrics().horizontalAdvance(QStringLiteral("Page 999 of 999")));
    auto* zoom = view.findChild<QComboBox*>(QStringLiteral("cmbZoom"));
    EXPECT_GE(zoom->findText(QStringLiteral("Fit Width")), 0);
    EXPECT_GE(zoom->findText(QStringLiteral("Whole Page")), 0);
}

}  // namespace
