// The document operations: an installed recorder sees each call with its arguments in order
// and stops it; without one the call runs and leaves the pointer as it was.
#include "support/DocumentRecorder.h"

#include <QApplication>
#include <gtest/gtest.h>

TEST(Documents, ARecorderSeesEachCallWithItsArgumentsAndStopsIt)
{
    DocumentRecorder recorder;
    Reports::PrintPackingSlip(QStringLiteral("12"), false, 2);
    Reports::PrintPurchaseOrder(QStringLiteral("7"), 1, true, true);
    BCMod::PrintOrderBoxLabels(QStringLiteral("3"));
    ASSERT_EQ(recorder.operations(),
              (QStringList{"PrintPackingSlip", "PrintPurchaseOrder", "PrintOrderBoxLabels"}));
    EXPECT_EQ(recorder.calls[0].args, (QVariantList{QStringLiteral("12"), false, 2}));
    EXPECT_EQ(recorder.calls[1].args, (QVariantList{QStringLiteral("7"), 1, true, true}));
}

TEST(Documents, RecordersNestAndTheOuterOneComesBack)
{
    DocumentRecorder outer;
    {
        DocumentRecorder inner;
        Reports::PrintInvoice(QStringLiteral("5"), true, 1);
        EXPECT_EQ(inner.calls.size(), 1u);
    }
    Reports::PrintInvoice(QStringLiteral("6"), true, 1);
    ASSERT_EQ(outer.calls.size(), 1u);
    EXPECT_EQ(outer.calls[0].args.value(0).toString(), QStringLiteral("6"));
}

TEST(Documents, WithoutARecorderACallLeavesThePointerAsItWas)
{
    Reports::PrintPickTicket(QStringLiteral("1"), false, 1);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
