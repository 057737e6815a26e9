#include "grid/GridSources.h"

#include "text/Numbers.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>
#include <limits>
#include <type_traits>

namespace grid {

namespace {

// A first page slower than this is a statement that costs much before its first row (the
// database sorts the whole result): the rest is read in one page, not in many costly ones.
constexpr double kCostlyStartMilliseconds = 150;
// The smallest page read while the slice has time left.
constexpr int kSmallestPage = 256;
// A page lasts at least this many times a statement's start.
constexpr double kStartsPerPage = 9;
// Distinct texts remembered per column.
constexpr int kRemembered = 4096;

// A character of a text; for UTF-8, the byte.
char16_t charAt(QLatin1StringView text, qsizetype i)
{
    return static_cast<unsigned char>(text.data()[i]);
}
char16_t charAt(QUtf8StringView text, qsizetype i)
{
    return static_cast<unsigned char>(text.data()[i]);
}
char16_t charAt(QStringView text, qsizetype i)
{
    return text[i].unicode();
}

// An ISO date alone ("2024-01-05", as SQLite gives a date column back) in the short form
// valueText gives it ("1/5/2024"), written into `out`; 0 for any other text (valueText then
// decides, for a time of day, an invalid date or a year before 1000).
int writeShortDate(QAnyStringView text, char* out)
{
    return text.visit([out](auto view) {
        if (view.size() != 10 || charAt(view, 4) != u'-' || charAt(view, 7) != u'-')
            return 0;
        int parts[3] = {0, 0, 0};
        const int starts[3] = {0, 5, 8};
        const int lengths[3] = {4, 2, 2};
        for (int p = 0; p < 3; ++p)
            for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
                const char16_t c = charAt(view, i);
                if (c < u'0' || c > u'9')
                    return 0;
                parts[p] = parts[p] * 10 + (c - u'0');
            }
        const int year = parts[0];
        if (year < 1000 || !QDate::isValid(year, parts[1], parts[2]))
            return 0;
        int n = 0;
        const auto put = [&](int value) {
            if (value >= 10)
                out[n++] = char('0' + value / 10);
            out[n++] = char('0' + value % 10);
        };
        put(parts[1]);
        out[n++] = '/';
        put(parts[2]);
        out[n++] = '/';
        for (int i = 0; i < 4; ++i)
            out[n++] = char(charAt(view, i));
        return n;
    });
}

}  // namespace

QAnyStringView CellTexts::stored(const db::RowView& row, int i)
{
    switch (row.type(i)) {
    case db::RowView::Type::Null: return {};
    case db::RowView::Type::Text: return row.text(i);
    default:
        if (m_columns.size() < size_t(row.columns()))
            m_columns.resize(size_t(row.columns()));
        m_columns[size_t(i)].made = row.value(i).toString();
        return m_columns[size_t(i)].made;
    }
}

QAnyStringView CellTexts::text(const db::RowView& row, int i)
{
    if (m_columns.size() < size_t(row.columns()))
        m_columns.resize(size_t(row.columns()));
    Column& column = m_columns[size_t(i)];
    switch (row.type(i)) {
    case db::RowView::Type::Null:
        return {};
    case db::RowView::Type::Integer: {
        const auto written = std::to_chars(column.digits.data(), column.digits.data() + column.digits.size(), row.integer(i));
        return QLatin1StringView(column.digits.data(), written.ptr - column.digits.data());
    }
    case db::RowView::Type::Real:
        column.made = text::plainNumber(row.real(i));
        return column.made;
    case db::RowView::Type::Text: {
        // Texts as stored, but for numbers kept as text and the dates of a date column, which
        // are converted as valueText does (each distinct one once).
        const int type = row.columnType(i).id();
        const bool number = type == QMetaType::Double || type == QMetaType::Float;
        const bool date = type == QMetaType::QDate || type == QMetaType::QDateTime;
        const QAnyStringView text = row.text(i);
        if (!number && !date)
            return text;
        if (date)
            if (const int n = writeShortDate(text, column.digits.data()))
                return QLatin1StringView(column.digits.data(), n);
        const QString raw = text.toString();
        if (auto found = column.seen.constFind(raw); found != column.seen.cend())
            return *found;
        column.made = text::valueText(raw, row.columnType(i));
        if (column.seen.size() < kRemembered)
            column.seen.insert(raw, column.made);
        return column.made;
    }
    default:
        column.made = text::valueText(row.value(i), row.columnType(i));
        return column.made;
    }
}

void RowCells::join(int col, std::initializer_list<QAnyStringView> parts)
{
    // One byte a character while every part allows it (ASCII or Latin-1), else a text made.
    QByteArray& joined = m_joined[size_t(col)];
    joined.clear();
    for (const QAnyStringView& part : parts) {
        const bool latin1 = part.visit([&joined](auto view) {
            using View = decltype(view);
            if constexpr (std::is_same_v<View, QStringView>) {
                for (const QChar c : view)
                    if (c.unicode() > 0x7F)
                        return false;
                for (const QChar c : view)
                    joined.append(char(c.unicode()));
            } else {
                for (const char c : view)
                    if (static_cast<unsigned char>(c) > 0x7F)
                        return false;
                joined.append(view.data(), view.size());
            }
            return true;
        });
        if (!latin1) {
            QString text;
            for (const QAnyStringView& p : parts)
                text += p.toString();
            make(col, std::move(text));
            return;
        }
    }
    m_views[size_t(col)] = QLatin1StringView(joined.constData(), joined.size());
}

namespace {

// The readers' threads: how many still run, and those of readers let go of (stopped before
// they ended) until they are joined. Never destroyed: a reader still waiting for a server when
// the program ends may end afterwards.
struct ReaderThreads {
    struct LetGo {
        std::thread thread;
        std::shared_ptr<bool> ended;
    };
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    std::vector<LetGo> letGo;

    // Under the lock.
    void joinEnded()
    {
        std::erase_if(letGo, [](LetGo& g) {
            if (!*g.ended)
                return false;
            g.thread.join();
            return true;
        });
    }
};

ReaderThreads& readerThreads()
{
    static auto* threads = new ReaderThreads;
    return *threads;
}

// The program's end waits this long for the readers to end: a stopped one ends at once unless
// its server no longer answers, and such a one is left to the end of the process.
constexpr int kEndWaitMilliseconds = 2000;

void endReaders()
{
    ReaderThreads& threads = readerThreads();
    std::unique_lock lock(threads.mutex);
    threads.changed.wait_for(lock, std::chrono::milliseconds(kEndWaitMilliseconds), [&threads] { return threads.running == 0; });
    threads.joinEnded();
    for (ReaderThreads::LetGo& g : threads.letGo)
        g.thread.detach();
    threads.letGo.clear();
}

void readerStarted()
{
    ReaderThreads& threads = readerThreads();
    std::lock_guard lock(threads.mutex);
    threads.joinEnded();
    ++threads.running;
    // Once, while the application lives: its end waits for the readers before Qt's own
    // globals go (a reader closes its connection through them).
    static bool endsReaders = false;
    if (!endsReaders && QCoreApplication::instance()) {
        qAddPostRoutine(endReaders);
        endsReaders = true;
    }
}

void readerEnded(bool& ended)
{
    ReaderThreads& threads = readerThreads();
    {
        std::lock_guard lock(threads.mutex);
        ended = true;
        --threads.running;
    }
    threads.changed.notify_all();
}

// The texts of every column of a row, as valueText gives them.
struct ValueTexts {
    CellTexts texts;
    void operator()(const db::RowView& row, RowCells& cells)
    {
        for (int i = 0; i < cells.size(); ++i)
            cells.view(i, texts.text(row, i));
    }
};

}  // namespace

// The rest of a keyed statement's rows, read by threads of their own, one for each part left,
// each on a connection of its own, at the same time: the rows come as cell texts in batches,
// which the grid takes as it asks for them, a part's after the part before it. At most a few
// batches of the first part left wait: it never holds much more than the grid is about to
// take. The later parts read ahead; their rows are made in the reader's thread as the grid
// keeps them (RowTexts), so what waits costs what the grid then holds.
//
// A reader that is stopped before it ends is let go of at once: the window never waits for
// the database, which may take long to stop the statement or (a server that no longer
// answers) never. A thread of its own interrupts the statement until the reader ends; the
// reader closes its connection itself, in its own thread, and its thread is joined later (when
// another is let go of, or at the program's end). What these threads use they own (the state
// below, shared), nothing of the window's.
class PagedRows::Reader {
public:
    Reader(const QList<db::KeyedPages>& parts, const db::ConnectionTwin& twin, int columns, int pageRows, const Texts& texts)
        : m_columns(columns)
    {
        for (qsizetype i = 0; i < parts.size(); ++i) {
            Part part;
            part.shared = std::make_shared<Shared>(parts.at(i), twin, columns, pageRows, texts, i > 0);
            readerStarted();
            part.thread = std::thread([shared = part.shared, ended = part.ended]() mutable {
                shared->run();
                shared.reset();
                readerEnded(*ended);
            });
            m_parts.push_back(std::move(part));
        }
    }

    ~Reader()
    {
        for (Part& part : m_parts) {
            bool finished = false;
            {
                std::lock_guard lock(part.shared->mutex);
                part.shared->stop = true;
                finished = part.shared->finished;
            }
            part.shared->changed.notify_all();
            if (finished) {
                part.thread.join();
                continue;
            }
            {
                ReaderThreads& threads = readerThreads();
                std::lock_guard lock(threads.mutex);
                threads.joinEnded();
                threads.letGo.push_back({std::move(part.thread), part.ended});
            }
            std::thread([shared = part.shared] { shared->interruptUntilFinished(); }).detach();
        }
    }

    // A part's reader could not open its connection (the server takes no more, say): it read
    // nothing, and the rows from its part on are read on the window's connection instead.
    struct Unopened {
        qsizetype part;
    };

    // As PagedRows::read: at least minRows while the deadline lasts, or until they come when
    // `patient`; at most maxRows (0: no limit). True once every row is handed. Throws
    // Unopened, or what failed the reading.
    bool hand(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows, bool patient)
    {
        int handed = 0;
        std::vector<QAnyStringView> views(static_cast<size_t>(m_columns));
        for (;;) {
            while (m_pos < m_current.rows) {
                if (maxRows > 0 && handed >= maxRows)
                    return false;
                if (!m_current.made.empty()) {
                    sink.addRow(std::move(m_current.made[size_t(m_pos)]));
                } else {
                    const qsizetype* ends = m_current.ends.data() + qsizetype(m_pos) * m_columns;
                    qsizetype start = m_pos == 0 ? 0 : ends[-1];
                    for (int c = 0; c < m_columns; ++c) {
                        views[size_t(c)] = QStringView(m_current.texts).mid(start, ends[c] - start);
                        start = ends[c];
                    }
                    sink.addRow(views.data(), m_columns);
                }
                ++m_pos;
                ++handed;
                if (handed >= minRows && deadline.hasExpired())
                    return false;
            }
            if (m_part >= qsizetype(m_parts.size()))
                return true;
            Shared& shared = *m_parts[m_part].shared;
            std::unique_lock lock(shared.mutex);
            if (!shared.ready.empty()) {
                m_current = std::move(shared.ready.front());
                shared.ready.pop_front();
                m_pos = 0;
                lock.unlock();
                shared.changed.notify_all();
                continue;
            }
            if (shared.finished) {
                if (shared.unopened)
                    throw Unopened {m_part};
                if (shared.error)
                    std::rethrow_exception(std::exchange(shared.error, nullptr));
                ++m_part;
                continue;
            }
            if (handed >= minRows)
                return false;
            const auto arrived = [&shared] { return !shared.ready.empty() || shared.finished; };
            if (patient || deadline.isForever())
                shared.changed.wait(lock, arrived);
            else if (!shared.changed.wait_for(lock, std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0)),
                                              arrived))
                return false;
        }
    }

private:
    // Rows of cell texts, one text after another; or, read ahead, the rows as the grid keeps
    // them (made in the reader's thread, the memory they take is what the grid then holds).
    struct Batch {
        QString texts;
        std::vector<qsizetype> ends;  // the end of each cell's text, row after row
        std::vector<RowTexts> made;
        int rows = 0;
    };
    struct Stopped {};

    // What a part's reader thread works with, and what it hands over.
    struct Shared {
        Shared(db::KeyedPages pages_, db::ConnectionTwin twin_, int columns_, int pageRows_, Texts texts_, bool ahead_)
            : pages(std::move(pages_)), twin(std::move(twin_)), columns(columns_), pageRows(pageRows_), ahead(ahead_),
              waiting(ahead_ ? std::numeric_limits<size_t>::max() : kWaitingBatches), textsOf(std::move(texts_)),
              cells(columns_)
        {
            // The reader reads on its own connection only.
            pages.readOn(QSqlDatabase(), db::Fetch::Whole);
        }

        void run()
        {
            static std::atomic<int> readers {0};
            const QString name = QStringLiteral("grid reader %1").arg(++readers);
            db::leaveOutOfStatementHook();
            {
                QSqlDatabase connection;
                try {
                    connection = twin.open(name, pages.readerCacheKiB());
                } catch (const db::DbError&) {
                    std::lock_guard lock(mutex);
                    unopened = true;
                }
                if (connection.isOpen()) {
                    try {
                        {
                            std::lock_guard lock(mutex);
                            interrupter = std::make_shared<db::Interrupter>(connection);
                        }
                        pages.readOn(connection, db::Fetch::Streamed);
                        readAll();
                    } catch (...) {
                        record(std::current_exception());
                    }
                    {
                        std::lock_guard lock(mutex);
                        if (interrupter)
                            interrupter->release();
                        interrupter.reset();
                    }
                    pages.readOn(QSqlDatabase(), db::Fetch::Whole);
                }
            }
            db::ConnectionTwin::close(name);
            {
                std::lock_guard lock(mutex);
                finished = true;
            }
            changed.notify_all();
        }

        // Interrupted again until the reader ends: a statement that starts just after an
        // interruption is not stopped by it. Each interruption is made without the lock, since
        // on a server it waits for the server's answer.
        void interruptUntilFinished()
        {
            std::unique_lock lock(mutex);
            while (!finished) {
                const std::shared_ptr<db::Interrupter> now = interrupter;
                lock.unlock();
                if (now)
                    now->interrupt();
                lock.lock();
                changed.wait_for(lock, std::chrono::milliseconds(20), [this] { return finished; });
            }
        }

        void readAll()
        {
            Batch batch;
            QElapsedTimer since;
            since.start();
            const auto pass = [&] {
                if (batch.rows == 0)
                    return;
                std::unique_lock lock(mutex);
                changed.wait(lock, [this] { return stop || ready.size() < waiting; });
                if (stop)
                    throw Stopped();
                ready.push_back(std::exchange(batch, Batch()));
                lock.unlock();
                changed.notify_all();
                since.restart();
            };
            try {
                while (!stop && !pages.atEnd()) {
                    pages.next(pageRows, [&](const db::RowView& row) {
                        textsOf(row, cells);
                        if (ahead)
                            batch.made.emplace_back(cells.data(), cells.size(), columns);
                        else
                            append(batch, cells);
                        ++batch.rows;
                        if (batch.rows >= kBatchRows || since.hasExpired(kBatchMilliseconds))
                            pass();
                    });
                    pass();
                }
            } catch (const Stopped&) {
            } catch (const db::DbError&) {
                // The rows read before the failure are shown too.
                if (batch.rows > 0) {
                    std::lock_guard lock(mutex);
                    ready.push_back(std::move(batch));
                }
                throw;
            }
        }

        // A failure of the reading, but for the one that stopping it causes.
        void record(std::exception_ptr failure)
        {
            std::lock_guard lock(mutex);
            if (!stop && !error)
                error = std::move(failure);
        }

        // The reader's thread alone.
        db::KeyedPages pages;
        db::ConnectionTwin twin;
        const int columns;
        const int pageRows;
        const bool ahead;      // reads ahead of the parts before it
        const size_t waiting;  // the most batches that wait to be taken
        Texts textsOf;
        RowCells cells;

        std::mutex mutex;
        std::condition_variable changed;
        std::deque<Batch> ready;
        std::atomic<bool> stop = false;
        bool finished = false;
        bool unopened = false;
        std::exception_ptr error;
        std::shared_ptr<db::Interrupter> interrupter;
    };

    static void append(Batch& batch, const RowCells& cells)
    {
        for (int c = 0; c < cells.size(); ++c) {
            cells.data()[c].visit([&batch](auto view) {
                using View = decltype(view);
                if constexpr (std::is_same_v<View, QStringView>) {
                    batch.texts.append(view.data(), view.size());
                } else if constexpr (std::is_same_v<View, QLatin1StringView>) {
                    batch.texts.append(view);
                } else {
                    const bool ascii = std::all_of(view.data(), view.data() + view.size(),
                                                   [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
                    if (ascii)
                        batch.texts.append(QLatin1StringView(view.data(), view.size()));
                    else
                        batch.texts.append(QString::fromUtf8(view.data(), view.size()));
                }
            });
            batch.ends.push_back(batch.texts.size());
        }
    }

    struct Part {
        std::shared_ptr<Shared> shared;
        std::shared_ptr<bool> ended = std::make_shared<bool>(false);  // under the threads' lock
        std::thread thread;
    };

    static constexpr int kBatchRows = 2048;
    static constexpr int kBatchMilliseconds = 20;
    static constexpr size_t kWaitingBatches = 16;

    std::vector<Part> m_parts;

    // The grid's side: the part and the batch it takes rows from.
    const int m_columns;
    qsizetype m_part = 0;
    Batch m_current;
    int m_pos = 0;
};

PagedRows::PagedRows(db::KeyedPages pages, int columns, Texts texts)
    : m_pages(std::move(pages)), m_cells(columns), m_textsOf(std::move(texts))
{
}

PagedRows::PagedRows(db::KeyedPages pages, int columns)
    : m_pages(std::move(pages)), m_cells(columns), m_textsOf(ValueTexts())
{
}

PagedRows::~PagedRows()
{
    m_reader.reset();
}

bool PagedRows::startReader(int pageRows)
{
    std::optional<db::ConnectionTwin> twin;
    try {
        twin = db::ConnectionTwin::of(m_pages.database());
    } catch (const db::DbError&) {
        // The rest is read here, as without a second connection.
    }
    if (!twin) {
        m_noReader = true;
        return false;
    }
    m_left = m_pages.eachPartLeft();
    m_reader = std::make_unique<Reader>(m_left, *twin, m_cells.size(), pageRows, m_textsOf);
    return true;
}

std::optional<bool> PagedRows::fromReader(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows,
                                          bool patient)
{
    try {
        return m_reader->hand(sink, deadline, minRows, maxRows, patient);
    } catch (const Reader::Unopened& unopened) {
        // The parts before it are handed whole; the rest is read here, from that part on.
        m_reader.reset();
        m_noReader = true;
        m_pages = db::KeyedPages::oneAfterAnother(m_left.mid(unopened.part));
        m_left.clear();
        return std::nullopt;
    }
}

bool PagedRows::read(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows)
{
    // A slice given no time at all (a pace of a row a turn) waits for the reader's rows; any
    // other takes what the reader has while the slice lasts, so the window never waits long.
    const bool patient = deadline.hasExpired();
    if (m_reader)
        if (const std::optional<bool> done = fromReader(sink, deadline, minRows, maxRows, patient))
            return *done;
    int handed = 0;
    while (!m_pages.atEnd()) {
        // As many rows as the time left allows at the pace of the pages so far (no fewer than
        // asked for, none beyond the first page's when none has been read yet), and enough that
        // a statement's start (its planning, its trips to the server) is a small part of its page.
        int limit = 0;  // every row left
        if (deadline.isForever() && maxRows == 0) {
            // No hurry: the rest in one statement.
        } else if (!m_started) {
            limit = std::max(minRows - handed, 1);
        } else if (!m_costlyStart) {
            const double left = static_cast<double>(std::max<qint64>(deadline.remainingTime(), 1));
            const double pageMs = std::max(left, kStartsPerPage * m_startMs);
            limit = m_msPerRow > 0 ? static_cast<int>(std::min(pageMs / m_msPerRow, 1e6)) : kSmallestPage;
            limit = std::max({limit, kSmallestPage, minRows - handed});
        }
        if (maxRows > 0) {
            if (handed >= maxRows)
                return false;
            limit = limit == 0 ? maxRows - handed : std::min(limit, maxRows - handed);
        }
        QElapsedTimer timer;
        timer.start();
        int rows = 0;
        const bool more = m_pages.next(limit, [&](const db::RowView& row) {
            m_textsOf(row, m_cells);
            sink.addRow(m_cells.data(), m_cells.size());
            ++rows;
        });
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!m_started) {
            // The first page is short: its time is mostly the statement's start.
            m_started = true;
            m_startMs = ms;
            m_costlyStart = ms > kCostlyStartMilliseconds;
            m_msPerRow = ms / std::max(rows, 1);
        } else if (rows >= kSmallestPage) {
            // The pace of a page worth measuring, without its start.
            m_msPerRow = std::max(ms - m_startMs, ms / 2) / rows;
        }
        handed += rows;
        if (!more)
            return true;
        // Once the first rows asked for are in (read here, each page planned to start at once),
        // a grid's fill (not a reading of the whole at once) reads the rest in a reader of its
        // own, in pages as long as the grid's slices (a statement each when unlimited).
        const bool fill = !(deadline.isForever() && maxRows == 0);
        if (fill && handed >= minRows && !m_noReader && startReader(maxRows)) {
            if (maxRows > 0 && handed >= maxRows)
                return false;
            if (const std::optional<bool> done = fromReader(sink, deadline, std::max(minRows - handed, 0),
                                                            maxRows > 0 ? maxRows - handed : 0, patient))
                return *done;
        }
        if (handed >= minRows && (deadline.hasExpired() || (maxRows > 0 && handed >= maxRows)))
            return false;
    }
    return true;
}

QList<QStringList> readAll(GridRowSource& source)
{
    struct Texts : GridRowSink {
        void addRow(const QAnyStringView* texts, int count) override
        {
            QStringList row;
            row.reserve(count);
            for (int i = 0; i < count; ++i)
                row << texts[i].toString();
            rows << row;
        }
        QList<QStringList> rows;
    } sink;
    while (!source.read(sink, QDeadlineTimer(QDeadlineTimer::Forever), 0, 0)) {
    }
    return sink.rows;
}

}  // namespace grid
