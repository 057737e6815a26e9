#pragma once
// Row sources for the grid's fill (FlexGrid::StreamList): the pages of a keyed statement
// (db::KeyedPages) turned into cell texts, each page sized to the time a slice has left.
#include "shell/db/KeyedPages.h"
#include "shell/toolkit/FlexGrid.h"

#include <QHash>
#include <QMetaType>

#include <functional>
#include <vector>

namespace shell {

// The texts of a result's columns as valueText gives them, for rows read one after another:
// texts that repeat from row to row (dates, above all) are converted once.
class CellTexts {
public:
    // The text of column i of the query's current row.
    QString text(const QSqlQuery& query, int i);

private:
    std::vector<QMetaType> m_types;
    std::vector<QHash<QString, QString>> m_seen;  // per column: raw date text -> shown text
};

// The rows of a keyed statement as grid rows.
class PagedRows : public GridRowSource {
public:
    // Writes the cell texts of the query's current row (the grid's columns, in order).
    using Texts = std::function<void(const QSqlQuery& row, std::vector<QString>& texts)>;
    PagedRows(db::KeyedPages pages, int columns, Texts texts);
    // The rows of every column of the statement, in order, as valueText gives them.
    PagedRows(db::KeyedPages pages, int columns);

    bool read(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows) override;

private:
    db::KeyedPages m_pages;
    std::vector<QString> m_texts;
    Texts m_textsOf;
    CellTexts m_cells;
    double m_msPerRow = 0;
    bool m_started = false;
    bool m_costlyStart = false;  // each page costs much before its first row: read the rest at once
};

}  // namespace shell
