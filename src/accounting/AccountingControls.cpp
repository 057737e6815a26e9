#include "accounting/AccountingControls.h"

#include "accounting/LocalLedger.h"
#include "toolkit/Hook.h"

namespace accounting {

AccountingError::AccountingError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number),
      m_description(description)
{
}

namespace {

struct FactoryTag;
using FactoryHook = shell::Hook<FactoryTag, ControlsFactory>;

}  // namespace

ControlsFactory setControlsFactory(ControlsFactory replacement)
{
    return FactoryHook::replace(std::move(replacement));
}

AccountingControls makeControls()
{
    if (FactoryHook::current())
        return FactoryHook::current()();
    return openLedger(LedgerPath());
}

}  // namespace accounting
