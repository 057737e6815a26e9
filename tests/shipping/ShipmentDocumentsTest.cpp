// The documents a shipment save prints, for real: the invoice and the packing slip in their
// print quantities, straight to the printer, nothing for a quantity of 0.
#include "ShippingFixture.h"

#include "reports/ReportTestSupport.h"

using namespace shippingtest;

class ShipmentDocumentsTest : public ShippingFixture {};

TEST_P(ShipmentDocumentsTest, ASavePrintsTheInvoiceAndThePackingSlipInTheirQuantitiesWithoutADialog)
{
    const qint64 order = addOrder(acme, s("S-7"), {{1, "Bolt", 10, 2.5}, {2, "Nut", 4, 1.25}});
    reporttest::PrintRecorder printer;
    const reports::DocumentInterceptor recorder = reports::setDocumentInterceptor({});
    shipping::frmShipmentEntry::NewShipment(order);
    typeQty(1, s("4"));
    click("btnSave");
    MainMod::g_PackingSlipPrintQty = 0;
    shipping::frmShipmentEntry::NewShipment(order);
    typeQty(2, s("1"));
    click("btnSave");
    reports::setDocumentInterceptor(recorder);

    EXPECT_TRUE(messages.empty()) << (messages.empty() ? "" : messages.last().text.toStdString());
    ASSERT_EQ(printer.jobs().size(), 3);
    EXPECT_EQ(printer.jobs()[0].definition, s("crptInvoiceReport"));
    EXPECT_EQ(printer.jobs()[0].copies, 2);
    EXPECT_EQ(printer.jobs()[1].definition, s("crptPackingSlipReport"));
    EXPECT_EQ(printer.jobs()[1].copies, 3);
    EXPECT_EQ(printer.jobs()[2].definition, s("crptInvoiceReport")) << "no packing slip at a quantity of 0";
    for (const auto& job : printer.jobs())
        EXPECT_FALSE(job.askUser);
    EXPECT_EQ(reporttest::viewer(), nullptr) << "printing shows nothing";
}

// Without a printer the save still completes and says once which documents it could not print.
TEST_P(ShipmentDocumentsTest, WithoutAPrinterTheSaveSaysSoOnceNamingBothDocuments)
{
    const qint64 order = addOrder(acme, s("S-8"), {{1, "Bolt", 10, 2.5}});
    // Ships a quantity of the order's line on a computer without a printer, the documents run.
    const auto shipWithoutPrinter = [&](const char* qty) {
        const reports::DocumentInterceptor recorder = reports::setDocumentInterceptor({});
        reporttest::NoPrinter noPrinter;
        shipping::frmShipmentEntry::NewShipment(order);
        typeQty(1, s(qty));
        click("btnSave");
        reports::setDocumentInterceptor(recorder);
    };
    shipWithoutPrinter("4");

    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.last().title, s("No Printer"));
    EXPECT_EQ(messages.last().icon, toolkit::Icon::Exclamation);
    EXPECT_TRUE(messages.last().text.contains(s("No printer is installed"))) << messages.last().text.toStdString();
    const QStringList lines = messages.last().text.split(QLatin1Char('\n'));
    EXPECT_TRUE(lines.contains(s("Invoice"))) << messages.last().text.toStdString();
    EXPECT_TRUE(lines.contains(s("Packing Slip"))) << messages.last().text.toStdString();
    EXPECT_EQ(db::scalar(conn(), s("SELECT COUNT(*) FROM Shipment WHERE OrderID = ?"), {order}).toInt(), 1)
        << "the shipment is saved";
    EXPECT_EQ(toolkit::findWindow<shipping::frmShipmentEntry>(), nullptr) << "and the window closes as after any save";

    // A packing slip quantity of 0 leaves only the invoice to name.
    messages.clear();
    MainMod::g_PackingSlipPrintQty = 0;
    shipWithoutPrinter("1");
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.split(QLatin1Char('\n')).contains(s("Invoice")));
    EXPECT_FALSE(messages.last().text.contains(s("Packing Slip")));
}

INSTANTIATE_DB_TEST(ShipmentDocumentsTest);
