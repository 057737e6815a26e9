#pragma once
// The workstation's time zone for a while: the TZ variable, which the C library and Qt follow
// for every local time, set for the life of the object and put back as it was afterwards.
#include <QByteArray>
#include <QDateTime>
#include <QTimeZone>
#include <QtGlobal>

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

}  // namespace testsupport
