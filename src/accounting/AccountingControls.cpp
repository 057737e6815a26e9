/*
 * Hands out the three accounting controls through one replaceable factory, with the local ledger
 * as the fallback while none is set.
 */
#include "accounting/AccountingControls.h"

#include "accounting/LocalLedger.h"
#include "toolkit/Hook.h"

namespace accounting {

// what() carries number and text together, as in "Error 20711: ...", description() the text alone.
AccountingError::AccountingError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number),
      m_description(description)
{
}

namespace {

toolkit::Hook<ControlsFactory> factory;

}  // namespace

ControlsFactory setControlsFactory(ControlsFactory replacement)
{
    return factory.set(std::move(replacement));
}

AccountingControls makeControls()
{
    if (factory)
        return factory.function()();
    return openLedger(LedgerPath());
}

}  // namespace accounting
