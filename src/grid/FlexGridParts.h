#pragma once
// The grid's own parts, shared by its source files and by nothing outside the grid: the model
// the view sees and the delegate that edits and ticks cells (both in FlexGridView.cpp), the
// fill in progress (FlexGridFill.cpp), and the marks of total rows and the room around a
// column's widest text. FlexGrid.cpp holds the grid's rows, columns and settings,
// FlexGridView.cpp what the view shows and what the user does in it, FlexGridFill.cpp the list
// fills and the fitting of widths, FlexGridTotals.cpp the group totals and their outline.
#include "grid/FlexGrid.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

namespace grid {

inline constexpr int kNoTotal = -2;     // GridRow::totalOf of an ordinary row
inline constexpr int kGrandTotal = -1;  // GridRow::totalOf of a total of all rows
inline constexpr int kCellPadding = 12; // room left and right of the widest text, in pixels

// The model the view sees: the shown data rows and the non-fixed columns.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->shownRows();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant cellData(int row, int col, int role) const;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void beginReset() { beginResetModel(); }
    void endReset(int columns)
    {
        m_columns = columns;
        endResetModel();
    }
    void beginAppend(int first, int last) { beginInsertRows({}, first, last); }
    void endAppend() { endInsertRows(); }
    void cellChanged(const QModelIndex& first, const QModelIndex& last) { emit dataChanged(first, last); }
    void headerChanged(Qt::Orientation o, int first, int last) { emit headerDataChanged(o, first, last); }

private:
    FlexGrid* m_grid;
    int m_columns = 0;
};

// Editing and check boxes: an edit asks the grid first (BeforeEdit), a check-box cell is
// ticked by a click or the space bar and drawn centred.
class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The rectangle of the outline mark drawn in a cell.
    QRect decorationRect(const QStyleOptionViewItem& base, const QModelIndex& index) const;

private:
    FlexGrid* m_grid;
};

// The fill in progress: its source, the totals it adds, the group of rows waiting for its total,
// and the widths fitted so far. Rows come in through addRow and wait in `incoming` until the
// slice hands them to the grid.
struct FlexGrid::Fill : GridRowSink {
    Fill(FlexGrid& g, std::unique_ptr<GridRowSource> s, const GroupTotals& t);
    ~Fill();

    void addRow(const QAnyStringView* texts, int count) override;
    void addRow(RowTexts&& row) override;
    // The group's rows and its total row go to the incoming rows.
    void closeGroup();

    FlexGrid& grid;
    std::unique_ptr<GridRowSource> source;
    GroupTotals totals;
    std::vector<GridRow> group;     // rows of the group still open
    std::vector<GridRow> incoming;  // rows read and not yet in the grid
    std::vector<int> fitted;        // the widest text of each column so far
    std::unique_ptr<WidthFitter> fitter;
    qint64 handed = 0;              // rows handed by the source in this slice
    int untold = 0;                 // the first row the view has not been told of
    QElapsedTimer told;             // since the view was last told of new rows
};

}  // namespace grid
