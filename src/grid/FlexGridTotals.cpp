// The group totals of the grid: Subtotal's total rows below groups of rows (or one of all rows),
// their texts and style (also for the totals a fill adds as each group closes), their removal,
// and the outline that folds and unfolds a group under its total row.
#include "grid/FlexGridParts.h"

#include "text/Numbers.h"

namespace grid {

// ---- Totals ----

QString FlexGrid::totalText(const std::vector<GridRow>& rows, int from, int to, SubtotalFunction function, int totalCol,
                           const QString& format)
{
    // Total rows within the range are passed over, so a grand total over rows that already have
    // group totals counts each amount once. Cells that don't read as numbers are left out of the
    // sum and out of the count: "10", "abc", "20" gives an average of 15, not 10.
    double sum = 0;
    int numbers = 0;
    for (int r = from; r < to; ++r) {
        const GridRow& row = rows[static_cast<size_t>(r)];
        if (row.totalOf != kNoTotal)
            continue;
        if (const auto n = text::readRegionalNumber(row.cells.at(totalCol))) {
            sum += *n;
            ++numbers;
        }
    }
    // An average over no numbers is an empty text, which also avoids dividing by zero. For another
    // function a range without numbers gives a sum of 0.
    if (function == SubtotalFunction::Average) {
        if (numbers == 0)
            return QString();
        sum /= numbers;
    }
    return format.isEmpty() ? text::plainNumber(sum) : text::formatNumber(sum, format);
}

FlexGrid::GridRow FlexGrid::newTotalRow(int group, int captionCol, const QString& caption, const QString& groupText) const
{
    // The row has a cell for each grid column, as lookups index it by grid column. `totalOf` holds
    // the column grouped on, or kGrandTotal, and by that mark a later Subtotal finds the row
    // again.
    GridRow t;
    t.cells = RowTexts(Cols());
    t.totalOf = static_cast<qint16>(group);
    t.cells.set(captionCol, !caption.isEmpty() ? caption
                                                : (group == kGrandTotal ? QStringLiteral("Grand Total")
                                                                        : QStringLiteral("Total ") + groupText));
    return t;
}

void FlexGrid::styleTotalRow(GridRow& row, const QColor& backColor, bool bold)
{
    // Styles are kept per cell, and a row without any has an empty vector. Readers index it by
    // column once it isn't empty, so it has to be filled for the whole width.
    row.styles.assign(static_cast<size_t>(row.cells.size()), CellStyle {backColor, bold});
}

void FlexGrid::Subtotal(SubtotalFunction function, int groupOnCol, int totalCol, const QString& format,
                        const QColor& backColor, bool bold, const QString& caption, int captionColumn)
{
    // Rows of a running fill are brought in first, so that the totals cover them too.
    if (m_fill)
        FinishFill();
    if (totalCol < 0 || totalCol >= Cols() || groupOnCol >= Cols() || captionColumn >= Cols())
        return;
    // A negative `groupOnCol` asks for one total of all rows. A negative `captionColumn` puts the
    // caption in the grouped column, or in column 0 for the grand total.
    const int group = groupOnCol < 0 ? kGrandTotal : groupOnCol;
    const int captionCol = captionColumn >= 0 ? captionColumn : (groupOnCol < 0 ? 0 : groupOnCol);

    std::vector<GridRow> out;
    out.reserve(m_data.size() + 16);
    std::vector<int> newIndex(m_data.size(), -1);
    // Rows are copied and not moved, because m_data is still read for sums, keys and captions
    // while `out` grows. `newIndex` records where each old row went, so the current row can be
    // carried over.
    auto keep = [&](int r) {
        newIndex[static_cast<size_t>(r)] = static_cast<int>(out.size());
        out.push_back(m_data[static_cast<size_t>(r)]);
    };
    auto writeTotal = [&](GridRow& t, const QString& text) {
        t.cells.set(totalCol, text);
        styleTotalRow(t, backColor, bold);
    };
    auto totalOf = [&](int from, int to) { return totalText(m_data, from, to, function, totalCol, format); };

    const int rows = Rows();
    int r = 0;
    for (; r < m_fixedRows && r < rows; ++r)
        keep(r);
    if (group == kGrandTotal) {
        int existing = -1;
        for (int i = r; i < rows; ++i)
            if (m_data[static_cast<size_t>(i)].totalOf == kGrandTotal)
                existing = i;
        // Only the text of an existing grand total is renewed, and the row stays where it is. By
        // then its copy is already in `out`, so that copy is written, found through `newIndex`.
        const QString text = totalOf(r, rows);
        for (int i = r; i < rows; ++i)
            keep(i);
        if (existing >= 0) {
            writeTotal(out[static_cast<size_t>(newIndex[static_cast<size_t>(existing)])], text);
        } else {
            GridRow t = newTotalRow(group, captionCol, caption, {});
            writeTotal(t, text);
            out.push_back(std::move(t));
        }
    } else {
        while (r < rows) {
            if (m_data[static_cast<size_t>(r)].totalOf != kNoTotal) {
                keep(r++);
                continue;
            }
            const RowTexts& key = m_data[static_cast<size_t>(r)].cells;
            // A group is a run of neighbouring ordinary rows with equal text in `groupOnCol`; a
            // total row also ends it. Rows A, A, B, A therefore make three groups, so the rows
            // should be sorted by that column beforehand.
            int end = r;
            while (end < rows && m_data[static_cast<size_t>(end)].totalOf == kNoTotal &&
                   m_data[static_cast<size_t>(end)].cells.equals(groupOnCol, key, groupOnCol))
                ++end;
            const QString text = totalOf(r, end);
            for (int i = r; i < end; ++i)
                keep(i);
            // The group's total row, when an earlier total made one, follows the group.
            int existing = -1;
            for (int i = end; i < rows && m_data[static_cast<size_t>(i)].totalOf != kNoTotal && existing < 0; ++i)
                if (m_data[static_cast<size_t>(i)].totalOf == group)
                    existing = i;
            if (existing >= 0) {
                // This total row lies at or after `end` and hasn't been copied yet. It is changed
                // in m_data, and the next turns of the loop carry it into `out`. A new total
                // instead goes directly below its group, ahead of other totals there.
                writeTotal(m_data[static_cast<size_t>(existing)], text);
            } else {
                GridRow t = newTotalRow(group, captionCol, caption, m_data[static_cast<size_t>(r)].cells.at(captionCol));
                writeTotal(t, text);
                out.push_back(std::move(t));
            }
            r = end;
        }
    }
    if (m_row >= 0 && m_row < rows)
        m_row = newIndex[static_cast<size_t>(m_row)];
    m_data = std::move(out);
    refold();
    rowsChanged();
}

void FlexGrid::SubtotalClear()
{
    if (m_fill)
        FinishFill();
    std::vector<GridRow> kept;
    kept.reserve(m_data.size());
    int newCurrent = -1;
    for (int r = 0; r < Rows(); ++r) {
        GridRow& row = m_data[static_cast<size_t>(r)];
        if (row.totalOf != kNoTotal)
            continue;
        // The current row is followed to its new place. If it was itself a total row, no current
        // cell is left, and the column is cleared with it.
        if (r == m_row)
            newCurrent = static_cast<int>(kept.size());
        row.folded = false;
        kept.push_back(std::move(row));
    }
    if (kept.size() == m_data.size())
        return;
    m_data = std::move(kept);
    m_row = newCurrent;
    if (m_row < 0)
        m_col = -1;
    rowsChanged();
}

bool FlexGrid::IsSubtotal(int row) const
{
    return row >= 0 && row < Rows() && m_data[static_cast<size_t>(row)].totalOf != kNoTotal;
}

void FlexGrid::setOutlineBar(bool on)
{
    m_outlineBar = on;
    if (m_redraw)
        viewport()->update();
}

void FlexGrid::Outline(int level)
{
    if (m_fill)
        FinishFill();
    // A level of 0 or less folds every group and a higher one opens them all. The grand total has
    // a negative `totalOf` and is not touched.
    for (GridRow& r : m_data)
        if (r.totalOf >= 0)
            r.collapsed = level <= 0;
    refold();
    rowsChanged();
}

bool FlexGrid::IsCollapsed(int totalRow) const
{
    return IsSubtotal(totalRow) && m_data[static_cast<size_t>(totalRow)].collapsed;
}

void FlexGrid::setCollapsed(int totalRow, bool collapsed)
{
    // A grand total can't be collapsed, as it has no group of its own to fold.
    if (!IsSubtotal(totalRow) || m_data[static_cast<size_t>(totalRow)].totalOf < 0)
        return;
    m_data[static_cast<size_t>(totalRow)].collapsed = collapsed;
    refold();
    rowsChanged();
}

// Folds the rows of every group whose total row is collapsed: the ordinary rows right above it.
void FlexGrid::refold()
{
    // `runStart` is the first ordinary row since the last total row. With one fixed row, ordinary
    // rows 1 and 2, and a collapsed total in row 3, rows 1 and 2 fold and the next run starts at
    // row 4.
    int runStart = m_fixedRows;
    for (int r = m_fixedRows; r < Rows(); ++r) {
        GridRow& row = m_data[static_cast<size_t>(r)];
        if (row.totalOf == kNoTotal)
            continue;
        for (int i = runStart; i < r; ++i)
            m_data[static_cast<size_t>(i)].folded = row.totalOf >= 0 && row.collapsed;
        runStart = r + 1;
    }
    // Rows below the last total belong to no group, so a fold left from earlier is lifted.
    for (int i = runStart; i < Rows(); ++i)
        m_data[static_cast<size_t>(i)].folded = false;
}

int FlexGrid::outlineCol() const
{
    // The result is a grid column number, and -1 when no column outside the fixed ones is visible.
    // Columns are tried by number, not in the order the user may have dragged them into.
    for (int c = m_fixedCols; c < Cols(); ++c)
        if (!m_columns[static_cast<size_t>(c)].hidden)
            return c;
    return -1;
}

}  // namespace grid
