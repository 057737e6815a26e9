/*
 * Sets up a date box that opens on today's date and takes its text from text::shortDate, not its
 * display format.
 */
#include "toolkit/DatePicker.h"

#include "toolkit/EntryWindow.h"
#include "text/Numbers.h"

namespace toolkit {

DatePicker::DatePicker(QWidget* parent) : QDateEdit(QDate::currentDate(), parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("M/d/yyyy"));
    showWholeDates(this);
}

QString DatePicker::Text() const
{
    return text::shortDate(date());
}

}  // namespace toolkit
