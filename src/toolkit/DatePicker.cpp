#include "toolkit/DatePicker.h"

#include "toolkit/EntryWindow.h"
#include "toolkit/Numbers.h"

namespace shell {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("M/d/yyyy"));
    showWholeDates(this);
}

QString DatePicker::Text() const
{
    return shortDate(date());
}

}  // namespace shell
