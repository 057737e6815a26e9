#pragma once
// How the navigators start a shipment: the shipment window opens, with no order chosen, or
// for one order (its NewShipment). The start-up installs the real opener (app/Startup.cpp);
// until then nothing opens. Tests install a recorder.
#include <QtGlobal>

#include <functional>
#include <optional>

namespace sales {

using ShipmentOpener = std::function<void(std::optional<qint64> orderId)>;
// Installs the opener; an empty function removes it. Returns the one it replaced.
ShipmentOpener setShipmentOpener(ShipmentOpener opener);
// Opens the shipment window, for the order when one is given.
void openShipment(std::optional<qint64> orderId);

}  // namespace sales
