/*
 * Fills a grid from a keyed statement in slices, choosing each page's row limit from the time left
 * and the measured cost per row. PagedRows::read asks db::KeyedPages for a page, turns each row
 * into texts in one reused buffer and hands that buffer to the sink. The position in the result,
 * the cost per row and the verdict on a slow start stay in the object, so the next call carries on
 * where the last one stopped. CellTexts does the converting when no Texts function is given.
 */
#include "shell/toolkit/GridSources.h"

#include "shell/toolkit/Numbers.h"

#include <QElapsedTimer>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>

namespace shell {

namespace {

// A first page slower than this is a statement that costs much before its first row (the
// database sorts the whole result): the rest is read in one page, not in many costly ones.
constexpr double kCostlyStartMilliseconds = 150;
// The smallest page read while the slice has time left.
constexpr int kSmallestPage = 64;
// Distinct texts remembered per column.
constexpr int kRemembered = 4096;

}  // namespace

QString CellTexts::text(const QSqlQuery& query, int i)
{
    // Column types are taken from the first row's record and kept, so one CellTexts serves one
    // result only.
    if (m_types.empty()) {
        const QSqlRecord record = query.record();
        for (int c = 0; c < record.count(); ++c)
            m_types.push_back(record.field(c).metaType());
        m_seen.resize(m_types.size());
    }
    const QVariant value = query.value(i);
    if (value.typeId() != QMetaType::QString || static_cast<size_t>(i) >= m_types.size())
        return valueText(value, static_cast<size_t>(i) < m_types.size() ? m_types[static_cast<size_t>(i)] : QMetaType());
    // Texts that may be dates repeat: each is converted once.
    const QString raw = value.toString();
    // Only text shaped like 2024-05-01 (ten characters or more, a dash at index 4) goes through
    // the cache; other text is converted each time.
    if (raw.size() < 10 || raw.at(4) != u'-')
        return valueText(value, m_types[static_cast<size_t>(i)]);
    QHash<QString, QString>& seen = m_seen[static_cast<size_t>(i)];
    auto found = seen.constFind(raw);
    if (found != seen.cend())
        return *found;
    QString shown = valueText(value, m_types[static_cast<size_t>(i)]);
    // A full cache still answers for what it holds; new texts are then converted without being
    // stored.
    if (seen.size() < kRemembered)
        seen.insert(raw, shown);
    return shown;
}

PagedRows::PagedRows(db::KeyedPages pages, int columns, Texts texts)
    : m_pages(std::move(pages)), m_texts(static_cast<size_t>(columns)), m_textsOf(std::move(texts))
{
}

PagedRows::PagedRows(db::KeyedPages pages, int columns)
    : m_pages(std::move(pages)), m_texts(static_cast<size_t>(columns))
{
    // The function holds this object's address, so the object must stay where it was built.
    m_textsOf = [this](const QSqlQuery& row, std::vector<QString>& texts) {
        for (size_t i = 0; i < texts.size(); ++i)
            texts[i] = m_cells.text(row, static_cast<int>(i));
    };
}

bool PagedRows::read(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows)
{
    int handed = 0;
    while (!m_pages.atEnd()) {
        // The limit stays 0 only after a costly start, once minRows is met.
        int limit = 0;  // every row left
        if (handed < minRows) {
            limit = minRows - handed;
        } else if (!m_costlyStart) {
            const double left = static_cast<double>(std::max<qint64>(deadline.remainingTime(), 1));
            // With 20 ms left, 0.1 ms per row gives 200 rows; 1 ms per row gives 20, raised to 64.
            limit = m_msPerRow > 0 ? static_cast<int>(std::min(left / m_msPerRow, 1e6)) : kSmallestPage;
            limit = std::max(limit, kSmallestPage);
        }
        if (maxRows > 0) {
            if (handed >= maxRows)
                return false;
            // The cap also bounds an unlimited page: maxRows 500 with 100 handed leaves 400.
            limit = limit == 0 ? maxRows - handed : std::min(limit, maxRows - handed);
        }
        QElapsedTimer timer;
        timer.start();
        int rows = 0;
        const bool more = m_pages.next(limit, [&](const QSqlQuery& q) {
            m_textsOf(q, m_texts);
            sink.addRow(m_texts.data(), static_cast<int>(m_texts.size()));
            ++rows;
        });
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (rows > 0)
            m_msPerRow = ms / rows;
        // Only the very first page decides, since its time includes whatever the database does
        // before the first row.
        if (!m_started) {
            m_started = true;
            m_costlyStart = ms > kCostlyStartMilliseconds;
        }
        handed += rows;
        // True means the result is finished; false means a later call has to go on.
        if (!more)
            return true;
        if (handed >= minRows && (deadline.hasExpired() || (maxRows > 0 && handed >= maxRows)))
            return false;
    }
    return true;
}

}  // namespace shell
