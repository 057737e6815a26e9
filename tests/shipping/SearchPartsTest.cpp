// The shipment and invoice searches as the parts they are read in: read a row a page (the first
// screenful), each part whole (the window's connection) and each part streamed on a connection
// of its own (the grid's reader), their rows turned into the grid's texts, they give every
// column of the one plain statement's rows in its order, rows without a customer name among
// them, on both engines.
#include "ShippingFixture.h"

#include "db/KeyedPages.h"
#include "shipping/Searches.h"
#include "grid/GridSources.h"
#include "support/SlowFill.h"

using namespace shippingtest;

namespace {

// How a row becomes the grid's texts: the source's own conversion, or each column as the grid's
// default conversion writes it.
using RowTexts = std::function<void(const db::RowView&, grid::RowCells&)>;
RowTexts eachColumn()
{
    return [texts = std::make_shared<grid::CellTexts>()](const db::RowView& row, grid::RowCells& cells) {
        for (int i = 0; i < cells.size(); ++i)
            cells.view(i, texts->text(row, i));
    };
}

// A row's grid texts joined by "|".
QString rowText(const db::RowView& row, const RowTexts& texts, grid::RowCells& cells)
{
    texts(row, cells);
    QStringList parts;
    for (int i = 0; i < cells.size(); ++i)
        parts << cells.data()[i].toString();
    return parts.join(QLatin1Char('|'));
}

QStringList plainRows(const QSqlDatabase& database, const QString& sql, const QVariantList& params, int columns)
{
    QStringList rows;
    grid::RowCells cells(columns);
    const RowTexts texts = eachColumn();
    db::readRows(database, sql, params, [&](const db::RowView& row) { rows << rowText(row, texts, cells); });
    return rows;
}

// The parts read a row a page, as the first screenful is.
QStringList pagedRows(const QSqlDatabase& database, const QList<db::KeyedPart>& parts, int columns, const RowTexts& texts)
{
    QStringList rows;
    grid::RowCells cells(columns);
    db::KeyedPages pages(database, parts);
    while (pages.next(1, [&](const db::RowView& row) { rows << rowText(row, texts, cells); })) {
    }
    return rows;
}

// Each part's whole statement, one after another, fetched as asked.
QStringList wholeParts(const QSqlDatabase& database, const QList<db::KeyedPart>& parts, int columns,
                       const RowTexts& texts, db::Fetch fetch)
{
    QStringList rows;
    grid::RowCells cells(columns);
    for (const db::KeyedPart& part : parts)
        db::readRows(database, db::KeyedPages::wholeStatement(part), part.params,
                     [&](const db::RowView& row) { rows << rowText(row, texts, cells); }, fetch);
    return rows;
}

}  // namespace

class SearchPartsTest : public ShippingFixture {
protected:
    void SetUp() override
    {
        ShippingFixture::SetUp();
        if (IsSkipped())
            return;
        // Customers without a name, with an empty one, one deleted, one in lower case and two
        // sharing a name; orders without a number, with an empty one and two sharing one.
        const auto awkward = testsupport::addAwkwardParties(conn(), s("Customer"));
        const qint64 twin = insertRow(s("Customer"), {{"Name", s("ACME CORP")}});
        const QList<QVariant> customers = {acme, bolt, awkward.nameless, awkward.empty, awkward.deleted,
                                           awkward.lowerCase, twin, QVariant()};
        const qint64 withoutNumber = addOrder(acme, QString(), {}, {{"OrderNumber", QVariant(QMetaType(QMetaType::QString))}});
        const qint64 emptyNumber = addOrder(bolt, s(""), {});
        const qint64 a1 = addOrder(acme, s("A-1"), {});
        const qint64 a1again = addOrder(twin, s("A-1"), {});
        const qint64 b7 = addOrder(awkward.lowerCase, s("b-7"), {});
        const QList<QVariant> orders = {withoutNumber, emptyNumber, a1, a1again, b7, QVariant(), qint64(999999)};
        // Every customer with shipments of several orders (one missing, one of another customer),
        // in an order of IDs that differs from the rows' order; some invoiced once, one twice, one
        // by an invoice of another customer.
        int n = 0;
        for (const QVariant& customer : customers) {
            for (qsizetype k = 0; k < orders.size(); k += 2) {
                const QVariant order = orders[(k + n) % orders.size()];
                const qint64 shipment = insertRow(
                    s("Shipment"), {{"CustomerID", customer},
                                    {"OrderID", order},
                                    {"ShipDate", QDate(2025, 3, 1 + n % 20)},
                                    {"TrackNumber", n % 3 ? QVariant(s("1Z-%1").arg(n)) : QVariant()},
                                    {"Invoiced", n % 4 == 0 ? QVariant() : QVariant(n % 2)},
                                    {"ShipTo", s("Dock %1").arg(n)},
                                    {"ShipToCity", n % 2 ? QVariant(s("Oakland")) : QVariant()}});
                if (n % 3 != 1)
                    insertRow(s("Invoice"), {{"ShipmentID", shipment},
                                             {"OrderID", order},
                                             {"CustomerID", n % 5 == 0 ? QVariant(bolt) : customer},
                                             {"InvoiceDate", QDate(2025, 4, 1 + n % 20)},
                                             {"DueDate", QDate(2025, 5, 1 + n % 20)},
                                             {"Total", 10.5 * n},
                                             {"TermsName", n % 2 ? QVariant(s("Net 30")) : QVariant()},
                                             {"MemoField", s("memo %1").arg(n)}});
                if (n % 7 == 2)
                    insertRow(s("Invoice"), {{"ShipmentID", shipment}, {"OrderID", order}, {"CustomerID", customer}});
                ++n;
            }
        }
        insertRow(s("Invoice"), {{"CustomerID", QVariant()}, {"InvoiceDate", QDate(2025, 4, 2)}});
    }

    // The parts read in each way, their rows turned into the grid's texts, give the plain
    // statement's rows in its order.
    void expectRowsOfThePlainStatement(const QList<db::KeyedPart>& parts, const RowTexts& texts, int columns,
                                       const QString& plain, const QVariantList& params)
    {
        const QStringList expected = plainRows(conn(), plain, params, columns);
        ASSERT_GT(expected.size(), 0);
        EXPECT_EQ(pagedRows(conn(), parts, columns, texts), expected) << "a row a page";
        EXPECT_EQ(wholeParts(conn(), parts, columns, texts, db::Fetch::Whole), expected) << "each part whole";
        if (!m_own.isValid())
            m_own = database().openSecond(s("search_parts_streamed"));
        EXPECT_EQ(wholeParts(m_own, parts, columns, texts, db::Fetch::Streamed), expected) << "each part streamed";
    }

    QSqlDatabase m_own;  // a connection of its own, as the grid's reader has
};

TEST_P(SearchPartsTest, ShipmentPartsGiveTheRowsOfTheOnePlainStatement)
{
    const QString plain =
        s("SELECT c.Name, o.OrderNumber, s.ID, s.ShipDate, o.ID, "
          "COALESCE(s.ShipTo, '') || ', ' || COALESCE(s.ShipToAddress1, '') || ', ' || COALESCE(s.ShipToAddress2, '') "
          "|| ', ' || COALESCE(s.ShipToCity, '') || ', ' || COALESCE(s.ShipToState, '') || '  ' || COALESCE(s.ShipToZip, ''), "
          "s.TrackNumber, i.ID, CASE WHEN s.Invoiced IS NULL THEN '' WHEN s.Invoiced <> 0 THEN 'True' ELSE 'False' END "
          "FROM Shipment s LEFT JOIN Orders o ON o.ID = s.OrderID LEFT JOIN Invoice i ON i.ShipmentID = s.ID "
          "LEFT JOIN Customer c ON c.ID = s.CustomerID%1 "
          "ORDER BY LOWER(COALESCE(c.Name, '')), COALESCE(o.OrderNumber, ''), s.ID, COALESCE(i.ID, 0)");
    struct Case {
        const char* label;
        shipping::ShipmentCriteria criteria;
        QString where;
        QVariantList params;
    };
    shipping::ShipmentCriteria customer, orderNumber, trackNumber, dates;
    customer.customerId = acme;
    orderNumber.orderNumber = s("a-");
    trackNumber.trackNumber = s("1z-1");
    dates.useDates = true;
    dates.from = QDate(2025, 3, 3);
    dates.to = QDate(2025, 3, 9);
    const Case cases[] = {
        {"no criterion", {}, {}, {}},
        {"a customer", customer, s(" WHERE s.CustomerID = ?"), {acme}},
        {"an order number", orderNumber, s(" WHERE LOWER(o.OrderNumber) LIKE '%a-%'"), {}},
        {"a tracking number", trackNumber, s(" WHERE LOWER(s.TrackNumber) LIKE '%1z-1%'"), {}},
        {"ship dates", dates, s(" WHERE s.ShipDate >= ? AND s.ShipDate < ?"), {QDate(2025, 3, 3), QDate(2025, 3, 10)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRowsOfThePlainStatement(shipping::shipmentSearchParts(conn(), c.criteria), shipping::shipmentTexts(), 9,
                                      plain.arg(c.where), c.params);
    }
}

TEST_P(SearchPartsTest, InvoicePartsGiveTheRowsOfTheOnePlainStatement)
{
    const QString plain = s("SELECT i.ID, c.Name, i.InvoiceDate, i.DueDate, i.Subtotal, i.Freight, i.Miscellaneous, i.Tax, "
                            "i.Total, i.TermsName, i.ShipmentID, i.OrderID, i.MemoField "
                            "FROM Invoice i LEFT JOIN Customer c ON c.ID = i.CustomerID%1 "
                            "ORDER BY LOWER(COALESCE(c.Name, '')), i.ID");
    struct Case {
        const char* label;
        shipping::InvoiceCriteria criteria;
        QString where;
        QVariantList params;
    };
    const qint64 some = db::toId(db::scalar(conn(), s("SELECT MIN(ID) + 3 FROM Invoice")));
    shipping::InvoiceCriteria customer, invoice, dates;
    customer.customerId = bolt;
    invoice.invoiceId = some;
    dates.useDates = true;
    dates.from = QDate(2025, 4, 2);
    dates.to = QDate(2025, 4, 8);
    const Case cases[] = {
        {"no criterion", {}, {}, {}},
        {"a customer", customer, s(" WHERE i.CustomerID = ?"), {bolt}},
        {"an invoice", invoice, s(" WHERE i.ID = ?"), {some}},
        {"invoice dates", dates, s(" WHERE i.InvoiceDate >= ? AND i.InvoiceDate < ?"), {QDate(2025, 4, 2), QDate(2025, 4, 9)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectRowsOfThePlainStatement(shipping::invoiceSearchParts(conn(), c.criteria), eachColumn(), 13,
                                      plain.arg(c.where), c.params);
    }
}

INSTANTIATE_DB_TEST(SearchPartsTest);
