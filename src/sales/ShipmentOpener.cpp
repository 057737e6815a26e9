#include "sales/ShipmentOpener.h"

#include <utility>

namespace sales {

namespace {
ShipmentOpener& theOpener()
{
    static ShipmentOpener opener;
    return opener;
}
}  // namespace

ShipmentOpener setShipmentOpener(ShipmentOpener opener)
{
    return std::exchange(theOpener(), std::move(opener));
}

void openShipment(std::optional<qint64> orderId)
{
    if (theOpener())
        theOpener()(orderId);
}

}  // namespace sales
