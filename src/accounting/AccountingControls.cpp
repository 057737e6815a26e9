#include "accounting/AccountingControls.h"

#include "accounting/LocalLedger.h"

#include <utility>

namespace accounting {

AccountingError::AccountingError(int number, const QString& description)
    : std::runtime_error(QStringLiteral("Error %1: %2").arg(number).arg(description).toStdString()),
      m_number(number),
      m_description(description)
{
}

namespace {

ControlsFactory& factory()
{
    static ControlsFactory current;
    return current;
}

}  // namespace

ControlsFactory setControlsFactory(ControlsFactory replacement)
{
    return std::exchange(factory(), std::move(replacement));
}

AccountingControls makeControls()
{
    if (factory())
        return factory()();
    return openLedger(LedgerPath());
}

}  // namespace accounting
