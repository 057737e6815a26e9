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
    const Reports::DocumentInterceptor recorder = Reports::setDocumentInterceptor({});
    frmShipmentEntry::NewShipment(order);
    typeQty(1, s("4"));
    click("btnSave");
    MainMod::g_PackingSlipPrintQty = 0;
    frmShipmentEntry::NewShipment(order);
    typeQty(2, s("1"));
    click("btnSave");
    Reports::setDocumentInterceptor(recorder);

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

INSTANTIATE_DB_TEST(ShipmentDocumentsTest);
