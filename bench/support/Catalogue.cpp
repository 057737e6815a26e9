/*
 * Fills the Item table with made-up furniture and lists the stored item IDs. addCatalogue works in
 * one transaction: it reads or makes the categories, takes the next free ID, draws a dozen
 * pictures and then runs one prepared INSERT per item through prepared() and run(). Name,
 * category, date and picture follow from an item's ID, while prices, measures and flags come from
 * the seeded engine. A failed statement throws before the commit is reached.
 */
#include "support/Catalogue.h"

#include "db/Database.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <random>

namespace benchsupport {

namespace {

const QStringList kCategories = {QStringLiteral("Bedroom"), QStringLiteral("Dining"), QStringLiteral("Living Room"),
                                 QStringLiteral("Office"), QStringLiteral("Outdoor"), QStringLiteral("Lighting"),
                                 QStringLiteral("Rugs"), QStringLiteral("Accessories")};
const QStringList kMaterials = {QStringLiteral("Oak"), QStringLiteral("Maple"), QStringLiteral("Cherry"),
                                QStringLiteral("Walnut"), QStringLiteral("Pine"), QStringLiteral("Teak"),
                                QStringLiteral("Iron"), QStringLiteral("Rattan")};
const QStringList kPieces = {QStringLiteral("Table"), QStringLiteral("Chair"), QStringLiteral("Dresser"),
                             QStringLiteral("Bench"), QStringLiteral("Cabinet"), QStringLiteral("Bookcase"),
                             QStringLiteral("Desk"), QStringLiteral("Nightstand"), QStringLiteral("Lamp"),
                             QStringLiteral("Mirror")};

// Encodes a picture of a single colour as PNG. The remainder keeps the hue below 360, as fromHsv
// needs; the caller's shades 0, 30 up to 330 give twelve different hues.
QByteArray picture(int shade)
{
    QImage image(96, 72, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(shade % 360, 90, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QSqlQuery prepared(const QSqlDatabase& database, const QString& sql)
{
    QSqlQuery q(database);
    if (!q.prepare(sql))
        throw db::DbError(QStringLiteral("Cannot prepare %1: %2").arg(sql, q.lastError().text()).toStdString());
    return q;
}

// Binds by position, so the list must hold one value for each placeholder in the statement's
// order. The same query is run again for the next row without being prepared anew.
void run(QSqlQuery& q, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        q.bindValue(int(i), values[i]);
    if (!q.exec())
        throw db::DbError(QStringLiteral("Cannot add to the catalogue: %1").arg(q.lastError().text()).toStdString());
}

}  // namespace

CatalogueCounts addCatalogue(const QSqlDatabase& database, qint64 count, int pictureEvery, quint32 seed)
{
    std::mt19937_64 engine(seed);
    // Both ends are included. Each draw moves the shared engine on, so adding, dropping or moving
    // a call changes the values drawn after it.
    auto between = [&engine](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
    CatalogueCounts n;
    db::Transaction tx(database, db::Transaction::Lock::Immediate);
    QList<qint64> categories;
    {
        QSqlQuery stored = db::exec(database, QStringLiteral("SELECT ID FROM ItemCategory ORDER BY ID"));
        while (stored.next())
            categories << stored.value(0).toLongLong();
    }
    // Categories already stored are used as they are and n.categories stays 0. Filling an empty
    // list here also keeps the remainder by categories.size() below from dividing by zero.
    if (categories.isEmpty()) {
        for (const QString& name : kCategories)
            categories << db::insertReturningId(database, QStringLiteral("INSERT INTO ItemCategory (Name) VALUES (?)"), {name});
        n.categories = categories.size();
    }
    const qint64 first = db::toId(db::scalar(database, QStringLiteral("SELECT MAX(ID) FROM Item"))) + 1;
    // The pictures are encoded once and shared by the rows through id % 12, which spares a PNG
    // encoding per item.
    QList<QByteArray> pictures;
    for (int i = 0; i < 12; ++i)
        pictures << picture(i * 30);
    QSqlQuery item = prepared(
        database, QStringLiteral("INSERT INTO Item (ID, Name, Description, CategoryID, Inactive, LandedCost, "
                                 "LandedCostPrev, WholesalePrice, DistributorPrice, RetailPrice, Weight, Cubes, Height, "
                                 "Width, Depth, ReorderPoint, EnteredBy, EnteredDate, ImageBlob) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (qint64 i = 0; i < count; ++i) {
        const qint64 id = first + i;
        const QString material = kMaterials[id % kMaterials.size()];
        // The material changes with each ID and the piece after eight: ID 17 has 17 % 8 = 1 and 17
        // / 8 = 2, so it is named "Maple Dresser 000017".
        const QString piece = kPieces[(id / kMaterials.size()) % kPieces.size()];
        const double cost = between(20, 900);
        // The test for a positive number comes first, so 0 never reaches the remainder. The ID
        // decides, not i: with 10, a run that starts at ID 5 gives its first picture to ID 10.
        const bool withPicture = pictureEvery > 0 && id % pictureEvery == 0;
        // The braces evaluate their values from left to right, so the draws come in column order.
        // A cost of 100 gives 160 wholesale, 140 to distributors and 220 retail. One item in
        // twenty is inactive, and one in five has no reorder point.
        run(item, {id, QStringLiteral("%1 %2 %3").arg(material, piece).arg(id, 6, 10, QLatin1Char('0')),
                   QStringLiteral("%1 %2, hand finished, catalogue number %3").arg(material, piece.toLower()).arg(id),
                   categories[int(id % categories.size())], between(0, 19) == 0 ? 1 : 0, cost, cost - between(0, 10),
                   cost * 1.6, cost * 1.4, cost * 2.2, double(between(5, 150)), between(1, 60) / 4.0,
                   QStringLiteral("%1\"").arg(between(16, 84)), QStringLiteral("%1\"").arg(between(16, 84)),
                   QStringLiteral("%1\"").arg(between(12, 30)),
                   between(0, 4) == 0 ? db::nullInt() : QVariant(between(0, 20)),
                   QStringLiteral("bench"), QDateTime(QDate(2020, 1, 1).addDays(id % 1500), QTime(9, 0)),
                   withPicture ? QVariant(pictures[int(id % pictures.size())]) : QVariant(QMetaType(QMetaType::QByteArray))});
        ++n.items;
        if (withPicture)
            ++n.pictures;
    }
    tx.commit();
    return n;
}

// Gives "1,2,3" for three such items, in rising order, and an empty string when there are none.
QString allItemIds(const QSqlDatabase& database)
{
    QStringList ids;
    QSqlQuery q = db::exec(database, QStringLiteral("SELECT ID FROM Item ORDER BY ID"));
    while (q.next())
        ids << q.value(0).toString();
    return ids.join(QLatin1Char(','));
}

}  // namespace benchsupport
