#include "accounting/AccountingControls.h"

#include "accounting/LocalLedger.h"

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
    ControlsFactory previous = std::move(factory());
    factory() = std::move(replacement);
    return previous;
}

AccountingControls makeControls()
{
    if (factory())
        return factory()();
    return openLedger(LedgerPath());
}

}  // namespace accounting
