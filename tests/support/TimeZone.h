#pragma once
// The workstation's time zone for a while: the TZ variable, which the C library and Qt follow
// for every local time, set for the life of the object and put back as it was afterwards.
#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace testsupport {

class WorkstationZone {
public:
    explicit WorkstationZone(const QByteArray& zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_before(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~WorkstationZone()
    {
        if (m_had)
            qputenv("TZ", m_before);
        else
            qunsetenv("TZ");
        ::tzset();
    }
    WorkstationZone(const WorkstationZone&) = delete;
    WorkstationZone& operator=(const WorkstationZone&) = delete;

private:
    bool m_had;
    QByteArray m_before;
};

// Zones whose local time differs from UTC in the ways an office meets: a half-hour offset with
// daylight saving, a half-hour offset without it, a whole-hour one west of UTC with daylight
// saving, and one far east of UTC whose daylight saving falls in the other half of the year.
inline const std::vector<QByteArray>& zonesAroundTheWorld()
{
    static const std::vector<QByteArray> zones = {"America/St_Johns", "Asia/Kolkata", "America/New_York",
                                                  "Pacific/Auckland"};
    return zones;
}

// The local moments at which the clocks of the workstation's zone change within a year (none
// in a zone without daylight saving).
inline std::vector<QDateTime> clockChanges(int year)
{
    std::vector<QDateTime> changes;
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime end(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC);
    QDateTime after(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    for (;;) {
        const QTimeZone::OffsetData next = zone.nextTransition(after);
        if (!next.atUtc.isValid() || next.atUtc >= end)
            break;
        changes.push_back(next.atUtc.toLocalTime());
        after = next.atUtc;
    }
    return changes;
}

// Whether a stamp, stored as the workstation's wall time without a zone and read back, is a
// time its clock showed at some moment from first to last, two readings of the clock taken
// before and after the save. A wall time alone names no moment: in the hour the clocks go back
// it names two, an hour apart, and which one a QDateTime read from it takes is the C library's
// guess, so a stamp of a save just after the change may read as a moment before the save, and
// a later save may show an earlier time than an earlier one. Each offset from UTC the zone had
// between the readings (a save lasts far less than the time between two changes: the offsets
// at the two readings) is tried: the stamp passes when, taken at that offset, it is a moment
// between the readings at which the zone had that offset.
inline ::testing::AssertionResult clockShowedBetween(const QDateTime& stamp, const QDateTime& first,
                                                     const QDateTime& last)
{
    const QString format = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz t");
    if (!stamp.isValid())
        return ::testing::AssertionFailure() << "no stamp";
    const QDateTime wall(stamp.date(), stamp.time(), Qt::UTC);  // the clock's figures alone
    for (const int offset : {first.offsetFromUtc(), last.offsetFromUtc()}) {
        const QDateTime moment = wall.addSecs(-offset);
        if (moment >= first && moment <= last && moment.toLocalTime().offsetFromUtc() == offset)
            return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "the clock never showed " << stamp.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toStdString()
           << " between " << first.toString(format).toStdString() << " and " << last.toString(format).toStdString();
}

// A zone, as a POSIX TZ rule for WorkstationZone, whose clocks went back an hour (daylight
// saving ended) the given minutes ago, so that now lies in the hour the clocks repeat: every
// wall time from the change to now was shown once already, an hour earlier. The offsets are
// chosen so that the change falls at noon of daylight time, on the day of the year it falls on
// (counted from 0, 29 February included); daylight saving starts half a year away from it.
inline QByteArray zoneJustGoneBack(int minutesAgo)
{
    const qint64 change = QDateTime::currentSecsSinceEpoch() - 60 * qint64(minutesAgo);
    const QDateTime atUtc = QDateTime::fromSecsSinceEpoch(change, Qt::UTC);
    const qint64 daylightEast = QDateTime(atUtc.date(), QTime(12, 0), Qt::UTC).toSecsSinceEpoch() - change;
    const auto west = [](qint64 east) {  // a POSIX offset: hours west of UTC
        const qint64 a = std::llabs(east);
        return QByteArray(east > 0 ? "-" : "+") + QByteArray::number(a / 3600) + ':' +
               QByteArray::number(a / 60 % 60).rightJustified(2, '0') + ':' +
               QByteArray::number(a % 60).rightJustified(2, '0');
    };
    const int end = atUtc.date().dayOfYear() - 1;
    const int start = end < 183 ? end + 182 : end - 183;
    return "XST" + west(daylightEast - 3600) + "XDT" + west(daylightEast) + ',' + QByteArray::number(start) +
           "/12:00:00," + QByteArray::number(end) + "/12:00:00";
}

}  // namespace testsupport
