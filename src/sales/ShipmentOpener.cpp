#include "sales/ShipmentOpener.h"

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
    ShipmentOpener previous = std::move(theOpener());
    theOpener() = std::move(opener);
    return previous;
}

void openShipment(std::optional<qint64> orderId)
{
    if (theOpener())
        theOpener()(orderId);
}

}  // namespace sales
