#pragma once
// The grid of the list and line windows: a table of raw texts, addressed by (row, col) from 0.
//
// Row 0 is the header row while the grid has one fixed row (the usual case), so Rows() counts
// the header and data rows run from 1 to Rows() - 1; a current row below 1 means that no data
// row is chosen. Rows() == 0 is the empty grid: no rows, not even a header. A grid with no
// fixed row (the hidden helper grids) holds data from row 0. One fixed column is possible
// (it stays in place while the others scroll).
//
// TextMatrix gives and takes the raw text; a column's display format (see Numbers.h) and its
// check-box setting change only what is shown (DisplayText).
//
// Filling many rows: setRedraw(false), AddItem..., setRedraw(true) (FillList does it), so the
// view is told once. Row and column numbers are always grid numbers: hidden rows and columns
// keep theirs, and dragged columns keep their numbers too.
#include "toolkit/MessageBox.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class QPrinter;

namespace shell {

class FlexGridModel;

class FlexGrid : public QTableView {
    Q_OBJECT
public:
    enum class Selection { Free, ByRow, ListBox };  // cells, one whole row, several whole rows
    enum class SubtotalFunction { Sum, Average };

    explicit FlexGrid(QWidget* parent = nullptr);
    ~FlexGrid() override;

    // ---- Size ----
    int Rows() const;
    void setRows(int rows);  // new rows are empty; setRows(0) empties the grid completely
    int Cols() const;
    void setCols(int cols);  // column settings of the columns that stay are kept
    int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int rows);  // 0 or 1
    int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int cols);  // 0 or 1

    // ---- Texts ----
    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString& text);
    // What the cell shows: the text through the column's format; "" for a check-box cell.
    QString DisplayText(int row, int col) const;
    // Adds a row holding the texts (missing ones empty) at the end, or before row `at`.
    void AddItem(const QStringList& texts, int at = -1);
    void RemoveItem(int row);

    // The read-only list fill: empties the grid, sets the columns, adds the header row and one
    // row per record, centres every column and header, applies the formats (column -> format),
    // fits every width and makes the header the one fixed row, with no fixed column.
    void FillList(const QStringList& headers, const QList<QStringList>& rows,
                  const QHash<int, QString>& formats = {});
    // The same from the rows of a query, every column of a record in order (NULL is empty).
    void FillList(const QStringList& headers, QSqlQuery& query, const QHash<int, QString>& formats = {});

    // ---- Columns ----
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString& format);
    bool ColHidden(int col) const;
    void setColHidden(int col, bool hidden);
    bool ColCheckBox(int col) const;
    void setColCheckBox(int col, bool checkBox);  // shows a tick for texts that read as true
    Qt::Alignment ColAlignment(int col) const;
    void setColAlignment(int col, Qt::Alignment alignment);
    void setFixedAlignment(int col, Qt::Alignment alignment);  // the header cell of the column
    void CentreAll();  // every column and header cell centred
    int ColWidth(int col) const;  // pixels
    void setColWidth(int col, int pixels);
    // Fits the widths of the columns to their widest shown text, header included.
    void AutoSize(int firstCol = 0, int lastCol = -1);

    // ---- Rows and cells ----
    bool RowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    QColor CellBackColor(int row, int col) const;
    void setCellBackColor(int row1, int col1, int row2, int col2, const QColor& color);
    bool CellFontBold(int row, int col) const;
    void setCellFontBold(int row1, int col1, int row2, int col2, bool bold);

    // ---- Current cell and selection ----
    int Row() const { return m_row; }  // -1 when no cell is current
    void setRow(int row);              // a row below FixedRows() makes no cell current
    int Col() const { return m_col; }
    void setCol(int col);
    QList<int> SelectedRows() const;   // data rows with a selected cell, top to bottom
    int TopRow() const;                // first data row shown
    void setTopRow(int row);           // scrolls that row to the top
    // The row and column under the mouse at its last press or double click: the header row is
    // 0 (with a fixed row), -1 is outside any row or column.
    int MouseRow() const { return m_mouseRow; }
    // Whether the row is a data row (neither fixed nor past the last row).
    bool IsDataRow(int row) const { return isDataRow(row); }
    // The current row when it is a data row, else 0.
    int DataRow() const { return isDataRow(m_row) ? m_row : 0; }
    int MouseCol() const { return m_mouseCol; }

    // ---- Behaviour ----
    bool Editable() const { return m_editable; }
    void setEditable(bool editable);  // cells edited in place by keyboard and mouse
    void setSelectionStyle(Selection selection);
    void setHighlightWithFocusOnly(bool onlyWithFocus);  // mark the selection only while focused
    void setHeaderSort(bool on);        // a click on a header cell sorts by that column
    void setColumnsMovable(bool on);    // columns may be dragged by their header
    void setUserResize(bool on);        // the user may change column widths
    // Sorts the data rows by a column: numbers by value, dates by date, other texts without
    // regard to case. Stable; the current row follows its record.
    void Sort(int col, Qt::SortOrder order = Qt::AscendingOrder);
    bool Redraw() const { return m_redraw; }
    void setRedraw(bool redraw);  // false: changes are collected and shown at setRedraw(true)

    // ---- Totals ----
    // Adds a total of column totalCol below every group of consecutive data rows with the same
    // text in column groupOnCol (groupOnCol -1: one total of all rows, below the last). Totals
    // of the same groups share one row. The total is written through `format` (plain number
    // text when empty); the total row carries the back colour and bold text and, in the group
    // column (or the first column), `caption` or "Total <group>" ("Grand Total"). captionCol
    // puts the caption in another column than the group column: "Total " and the group's text
    // in that column (so a grid can group on a hidden key and name the group by a shown text).
    void Subtotal(SubtotalFunction function, int groupOnCol, int totalCol, const QString& format = {},
                  const QColor& backColor = {}, bool bold = false, const QString& caption = {}, int captionCol = -1);
    void SubtotalClear();
    bool IsSubtotal(int row) const;
    // Outline of the totals of groups: an outline bar in the first visible column folds and
    // unfolds a group (a click on the mark of its total row). Outline(0) folds every group
    // so that only total rows show; Outline(1) unfolds them all.
    void setOutlineBar(bool on);
    bool OutlineBar() const { return m_outlineBar; }
    void Outline(int level);
    bool IsCollapsed(int totalRow) const;
    void setCollapsed(int totalRow, bool collapsed);

    // Prints the grid as shown: header, visible rows and columns, colours; pages as needed.
    void PrintGrid(QPrinter& printer);

signals:
    void BeforeEdit(int row, int col, bool& cancel);  // set cancel to refuse the edit
    void AfterEdit(int row, int col);
    void AfterRowColChange(int oldRow, int oldCol, int newRow, int newCol);
    void Click();
    void DblClick();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;  // paints the corner's caption

private:
    friend class FlexGridModel;
    friend class FlexGridDelegate;

    struct CellStyle {
        QColor back;
        bool bold = false;
    };
    struct GridRow {
        std::vector<QString> cells;
        std::vector<CellStyle> styles;  // empty until a cell of the row is styled
        bool hidden = false;            // hidden by the window
        bool folded = false;            // hidden by a folded outline group
        int totalOf = -2;               // a total row: its group column, -1 for all rows
        bool collapsed = false;         // on a total row: its group is folded
    };
    struct Column {
        QString format;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Qt::Alignment fixedAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        bool checkBox = false;
        bool hidden = false;
        int width = -1;  // pixels; -1 until set
    };

    bool isDataRow(int row) const { return row >= m_fixedRows && row < Rows(); }
    bool rowShown(int row) const;
    int modelRowOf(int row) const;   // -1 when the row is not a shown data row
    int gridRowOf(int modelRow) const;
    int modelColOf(int col) const { return col - m_fixedCols; }
    QModelIndex indexOf(int row, int col) const;
    void setCurrent(int row, int col);

    // The two halves of FillList around the adding of the rows.
    void startFill(const QStringList& headers);
    void finishFill(const QHash<int, QString>& formats);

    // The view is told of a change of rows: at once, or at setRedraw(true).
    void rowsChanged();
    void rebuildRowMap();
    void refreshView();
    void applyColumnSettings();
    void applyHeaderVisibility();
    void setCellStyle(int row1, int col1, int row2, int col2, const std::function<void(CellStyle&)>& change);
    void cellChanged(int row, int col);
    void onHeaderClicked(int section);
    void onHeaderDoubleClicked(int section);
    void refold();
    QRect outlineMarkRect(const QModelIndex& index) const;
    int outlineCol() const;
    bool startEdit(int row, int col);
    void finishEdit(int row, int col);

    std::vector<GridRow> m_data;
    std::vector<Column> m_columns;
    std::vector<int> m_shown;       // model row -> grid row
    std::vector<int> m_modelRowOf;  // grid row -> model row, -1 when not shown
    int m_fixedRows = 1;
    int m_fixedCols = 0;
    int m_row = -1;
    int m_col = -1;
    int m_mouseRow = -1;
    int m_mouseCol = -1;
    int m_sortCol = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    int m_editRow = -1;             // the cell whose edit was committed, until the editor closes
    int m_editCol = -1;
    bool m_editable = false;
    bool m_redraw = true;
    bool m_rowsDirty = false;
    bool m_headerSort = false;
    bool m_outlineBar = false;
    bool m_settingCurrent = false;  // our own change of the current cell is under way
    bool m_pressedInside = false;
    bool m_scrollToTop = false;
    bool m_refreshing = false;      // the view is being told of a change     // the rows were emptied: show the next ones from the top
    std::unique_ptr<FlexGridModel> m_model;
};

// Runs the window's handler through RunGuarded with the new row, after every change of the
// grid's current cell.
template <class W>
void onRowChange(FlexGrid* grid, W* window, void (W::*handler)(int newRow))
{
    QObject::connect(grid, &FlexGrid::AfterRowColChange, window, [window, handler](int, int, int newRow, int) {
        RunGuarded([window, handler, newRow] { (window->*handler)(newRow); });
    });
}

}  // namespace shell
