#include "sales/ShipmentOpener.h"

#include "toolkit/Hook.h"

namespace sales {

namespace {
struct OpenerTag;
using OpenerHook = shell::Hook<OpenerTag, ShipmentOpener>;
}  // namespace

ShipmentOpener setShipmentOpener(ShipmentOpener opener)
{
    return OpenerHook::replace(std::move(opener));
}

void openShipment(std::optional<qint64> orderId)
{
    if (OpenerHook::current())
        OpenerHook::current()(orderId);
}

}  // namespace sales
