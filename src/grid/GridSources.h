#pragma once
// Row sources for the grid's fill (FlexGrid::StreamList): the pages of a keyed statement
// (db::KeyedPages) turned into cell texts, the rest after the first page read by a thread of
// its own.
#include "db/KeyedPages.h"
#include "grid/FlexGrid.h"

#include <QByteArray>
#include <QHash>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace grid {

// The texts of one row on their way to the grid: views of texts that live elsewhere (the
// database's row, a source's own), or texts made for the row.
class RowCells {
public:
    explicit RowCells(int count) : m_views(size_t(count)), m_made(size_t(count)), m_joined(size_t(count)) {}
    int size() const { return int(m_views.size()); }
    const QAnyStringView* data() const { return m_views.data(); }
    // The view must stay valid until the row is handed on.
    void view(int col, QAnyStringView text) { m_views[size_t(col)] = text; }
    void make(int col, QString text)
    {
        m_made[size_t(col)] = std::move(text);
        m_views[size_t(col)] = m_made[size_t(col)];
    }
    // The texts one after another (in a buffer of the column's, kept from row to row).
    void join(int col, std::initializer_list<QAnyStringView> parts);

private:
    std::vector<QAnyStringView> m_views;
    std::vector<QString> m_made;
    std::vector<QByteArray> m_joined;
};

// The texts of a result's columns as valueText gives them, for rows read one after another,
// without a variant per value where the engine allows: whole numbers written in place, texts
// passed through, and texts that repeat from row to row (dates, above all) converted once.
class CellTexts {
public:
    // The text of column i of the row, valid until the next call for the same column.
    QAnyStringView text(const db::RowView& row, int i);
    // Column i of the row as stored, without a reading as a date or number (a text column
    // joined with others into one cell); valid until the next call for the same column.
    QAnyStringView stored(const db::RowView& row, int i);

private:
    struct Column {
        std::array<char, 24> digits {};  // a whole number or a short date, written in place
        QString made;
        QHash<QString, QString> seen;  // date-like text -> text shown
    };
    std::vector<Column> m_columns;
};

// The rows of a keyed statement as grid rows. A grid's fill reads the first page on the
// window's connection; the rest is read by a thread of its own on a second connection (where
// the database allows one), while the window goes on: the rows come as the rest of each part
// in one statement, which the database plans for the whole result, and are handed to the grid
// as it asks for them. A source that is destroyed stops its reader and goes on at once: the
// reader ends on its own once its statement stops.
class PagedRows : public GridRowSource {
public:
    // Writes the cell texts of a row (the grid's columns, in order). Called in the reader's
    // thread once it runs, on a copy of its own that may outlive the source: it may use
    // nothing but the row and what it owns.
    using Texts = std::function<void(const db::RowView& row, RowCells& cells)>;
    PagedRows(db::KeyedPages pages, int columns, Texts texts);
    // The rows of every column of the statement, in order, as valueText gives them.
    PagedRows(db::KeyedPages pages, int columns);
    ~PagedRows() override;

    bool read(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows) override;

private:
    class Reader;
    bool startReader(int pageRows);
    // The reader's rows, as read() hands them; none when it could not open its connection (it
    // is then let go, and the rest is read here).
    std::optional<bool> fromReader(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows,
                                   bool patient);

    db::KeyedPages m_pages;
    QList<db::KeyedPages> m_left;  // the parts the reader reads, as they were when it started
    RowCells m_cells;
    Texts m_textsOf;
    double m_msPerRow = 0;
    double m_startMs = 0;  // the time of a statement before its rows
    bool m_started = false;
    bool m_costlyStart = false;  // each page costs much before its first row: read the rest at once
    bool m_noReader = false;     // the database allows no second connection
    std::unique_ptr<Reader> m_reader;
};

// Every row of a source, as the lists of texts a grid would show (for what lists the rows
// otherwise). Throws db::DbError.
QList<QStringList> readAll(GridRowSource& source);

}  // namespace grid
