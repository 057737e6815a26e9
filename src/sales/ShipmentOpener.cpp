/*
 * Keeps one process-wide opener behind two free functions, so callers start a shipment without
 * knowing which window answers.
 */
#include "sales/ShipmentOpener.h"

#include "toolkit/Hook.h"

namespace sales {

namespace {
toolkit::Hook<ShipmentOpener> shipmentOpener;
}  // namespace

ShipmentOpener setShipmentOpener(ShipmentOpener opener)
{
    return shipmentOpener.set(std::move(opener));
}

void openShipment(std::optional<qint64> orderId)
{
    shipmentOpener(orderId);
}

}  // namespace sales
