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
//
// A long list fills as it is read: StreamList shows the first screenful of
// rows at once and adds the rest in short slices between turns of the event loop, widening the
// columns as wider texts come, while the user scrolls and chooses rows. Rows() counts the rows
// read so far. A new fill or emptying the grid (setRows) stops the fill in progress; a sort,
// totals and printing finish it first (FinishFill).
#include "toolkit/MessageBox.h"
#include "grid/RowTexts.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QDeadlineTimer>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

class QSqlQuery;
class QPrinter;
class QTimer;

namespace grid {

class FlexGridModel;

// Where a row source puts its rows.
class GridRowSink {
public:
    // One row of texts, the first `count` columns (the rest empty). The texts are copied.
    virtual void addRow(const QAnyStringView* texts, int count) = 0;
    // One row whose texts are made already (by a reader's thread), taken as they are.
    virtual void addRow(RowTexts&& row);

protected:
    ~GridRowSink() = default;
};

// The rows of a fill, read a part at a time (FlexGrid::StreamList). Nothing it holds may keep
// the database busy between two calls: other windows use the connection meanwhile.
class GridRowSource {
public:
    virtual ~GridRowSource() = default;
    // Hands the next rows, in order, to the sink: at least minRows of them (fewer only when no
    // more remain, or when a reader of its own has not read them by the deadline; a deadline
    // passed at the call waits for them), then more while the deadline has not passed, at most
    // maxRows (0: no limit). True once the last row has been handed. Throws (db::DbError) on a
    // failure.
    virtual bool read(GridRowSink& sink, const QDeadlineTimer& deadline, int minRows, int maxRows) = 0;
};

// How a fill is spread over time.
struct FillPace {
    int firstRows = 100;          // rows shown at once (a screenful at least), unless fewer exist
    int firstMilliseconds = 50;   // more rows read while this lasts before the grid first shows
    int sliceMilliseconds = 25;   // each later slice, between two turns of the event loop
    int sliceRows = 0;            // at most this many rows a slice (and beyond firstRows); 0: no limit
    int showMilliseconds = 250;   // the rows read are shown at most this often (each showing repaints)
};
// Replaces the pace of every grid's fills (tests). Returns the old one.
FillPace setFillPace(const FillPace& pace);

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

    // Totals a fill adds below each group of consecutive rows with the same text in
    // groupOnCol, as Subtotal would after the whole fill: one total row per group holding every
    // total, captioned in captionCol (the group column when -1), in the colour and weight
    // given; folded at outline level 0 (only total rows show) or open at level 1.
    struct GroupTotal {
        SubtotalFunction function = SubtotalFunction::Sum;
        int col = 0;
        QString format;
    };
    struct GroupTotals {
        int groupOnCol = -1;  // -1: no totals
        int captionCol = -1;
        QString caption;
        QColor backColor;
        bool bold = false;
        QList<GroupTotal> totals;
        int outlineLevel = 1;
    };
    // The list fill from a source of rows, as FillList above, read as it is shown: the first
    // screenful is shown before this returns and the rest is read in slices while the event
    // loop runs.
    void StreamList(const QStringList& headers, std::unique_ptr<GridRowSource> rows, const QHash<int, QString>& formats = {});
    void StreamList(const QStringList& headers, std::unique_ptr<GridRowSource> rows, const QHash<int, QString>& formats,
                  const GroupTotals& totals);
    // True while rows of a fill are still to come.
    bool Filling() const { return m_fill != nullptr; }
    // Reads the rest of the fill in progress now, under the hourglass.
    void FinishFill();
    // Stops the fill in progress: the rows read so far stay, nothing more is read.
    void StopFill();

    // ---- Columns ----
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
    void FillFinished();  // the last row of a fill is in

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
    struct Fill;
    class WidthFitter;

    struct CellStyle {
        QColor back;
        bool bold = false;
    };
    // The styles of a row's cells: nothing until a cell of the row is styled.
    class RowStyles {
    public:
        RowStyles() = default;
        RowStyles(const RowStyles& other) { *this = other; }
        RowStyles(RowStyles&&) noexcept = default;
        RowStyles& operator=(const RowStyles& other)
        {
            m_styles = other.m_styles ? std::make_unique<std::vector<CellStyle>>(*other.m_styles) : nullptr;
            return *this;
        }
        RowStyles& operator=(RowStyles&&) noexcept = default;
        bool empty() const { return !m_styles || m_styles->empty(); }
        CellStyle& operator[](size_t i) { return (*m_styles)[i]; }
        const CellStyle& operator[](size_t i) const { return (*m_styles)[i]; }
        void resize(size_t n)
        {
            if (!m_styles)
                m_styles = std::make_unique<std::vector<CellStyle>>();
            m_styles->resize(n);
        }
        void assign(size_t n, const CellStyle& style)
        {
            resize(0);
            m_styles->assign(n, style);
        }

    private:
        std::unique_ptr<std::vector<CellStyle>> m_styles;
    };
    struct GridRow {
        RowTexts cells;
        RowStyles styles;
        qint16 totalOf = -2;     // a total row: its group column, -1 for all rows
        bool hidden = false;     // hidden by the window
        bool folded = false;     // hidden by a folded outline group
        bool collapsed = false;  // on a total row: its group is folded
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
    int shownRows() const;  // rows the view has been told of
    int modelColOf(int col) const { return col - m_fixedCols; }
    QModelIndex modelIndexOf(int row, int col) const;
    void setCurrent(int row, int col);

    // The two halves of FillList around the adding of the rows.
    void startFill(const QStringList& headers);
    void finishFill(const QHash<int, QString>& formats);
    // Stops the fill when the child window holding the grid closes.
    void stopWithWindow();
    // A fill from a source: a slice of rows read and shown, the end of it, stopping it.
    bool readSlice(const QDeadlineTimer& deadline, int minRows, int maxRows);
    void fillSlice();
    void goOnOrEnd(bool done);  // the next slice soon, or the end of the fill
    void endFill();
    void appendRowsToView(int firstRow);
    // Totals of the rows [from, to) of `rows`, and a new total row.
    static QString totalText(const std::vector<GridRow>& rows, int from, int to, SubtotalFunction function,
                             int totalCol, const QString& format);
    GridRow newTotalRow(int group, int captionCol, const QString& caption, const QString& groupText) const;
    static void styleTotalRow(GridRow& row, const QColor& backColor, bool bold);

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
    // The rows the view shows: while every data row is (m_identityRows), the first
    // m_shownCount data rows in order; otherwise the maps.
    bool m_identityRows = true;
    int m_mappedRows = 0;  // the grid rows the view's rows were last worked out over
    int m_shownCount = 0;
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
    bool m_refreshing = false;      // the view is being told of a change
    std::unique_ptr<FlexGridModel> m_model;
    std::unique_ptr<Fill> m_fill;   // the fill in progress
    QTimer* m_fillTimer = nullptr;
};

// Runs the window's handler through RunGuarded with the new row, after every change of the
// grid's current cell.
template <class W>
void onRowChange(FlexGrid* grid, W* window, void (W::*handler)(int newRow))
{
    QObject::connect(grid, &FlexGrid::AfterRowColChange, window, [window, handler](int, int, int newRow, int) {
        toolkit::RunGuarded([window, handler, newRow] { (window->*handler)(newRow); });
    });
}

}  // namespace grid
