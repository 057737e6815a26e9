// The grid as a table of texts and its settings: its making, its size, the cells' texts and
// what they show, adding and removing rows, the columns' settings and widths, hidden rows and
// the cells' colours, the current cell and the selection, the editing and selection behaviour,
// the sort, and the suspending of redrawing. What the view shows is in FlexGridView.cpp, the
// fills in FlexGridFill.cpp, the group totals in FlexGridTotals.cpp.
#include "grid/FlexGridParts.h"

#include "text/Numbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

namespace grid {

// ---- The grid ----

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(std::make_unique<FlexGridModel>(this))
{
    // The zero-interval single-shot timer runs fillSlice once per start, when control is back in
    // the event loop, so it has to be started again for each further slice.
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, &FlexGrid::fillSlice);
    // Setting the model also gives the view its selection model, which setRow, setCurrent and
    // SelectedRows use without a null check.
    setModel(m_model.get());
    setItemDelegate(new FlexGridDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // The corner where the header row meets the fixed column carries that column's header.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->installEventFilter(this);

    QHeaderView* top = horizontalHeader();
    top->setSectionsClickable(true);
    top->setHighlightSections(false);
    top->setSectionResizeMode(QHeaderView::Fixed);
    top->setMinimumSectionSize(1);
    // A header click sorts or does nothing; it never selects the column.
    disconnect(top, SIGNAL(sectionPressed(int)), this, SLOT(selectColumn(int)));
    // Dragging across the header would otherwise extend a column selection through this private
    // slot of QTableView, which is reached by its name in a string.
    disconnect(top, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    connect(top, &QHeaderView::sectionClicked, this, &FlexGrid::onHeaderClicked);
    // Header sections count from the first column that is not fixed, so section 2 beside one fixed
    // column is grid column 3. Without a fixed row the header is no grid row, and the row is
    // recorded as -1.
    connect(top, &QHeaderView::sectionPressed, this, [this](int section) {
        m_mouseRow = m_fixedRows > 0 ? 0 : -1;
        m_mouseCol = section + m_fixedCols;
    });
    connect(top, &QHeaderView::sectionDoubleClicked, this, &FlexGrid::onHeaderDoubleClicked);
    // A width the user drags stays through later refills and sorts.
    connect(top, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        const int col = section + m_fixedCols;
        // Sizes that change while the grid itself is updating the view are not taken as a chosen
        // width.
        if (!m_refreshing && col < Cols())
            m_columns[static_cast<size_t>(col)].width = size;
    });

    QHeaderView* side = verticalHeader();
    disconnect(side, SIGNAL(sectionPressed(int)), this, SLOT(selectRow(int)));
    disconnect(side, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectRow(int)));
    side->setSectionResizeMode(QHeaderView::Fixed);
    side->setMinimumSectionSize(1);
    side->setDefaultSectionSize(fontMetrics().height() + 6);
    applyHeaderVisibility();
}

FlexGrid::~FlexGrid()
{
    // The fill is dropped while the grid is still whole. The model is a member and dies before the
    // QTableView base does, so it is detached here and the base is not left holding it.
    m_fill.reset();
    setModel(nullptr);
}

// ---- Size ----

int FlexGrid::Rows() const
{
    return static_cast<int>(m_data.size());
}

void FlexGrid::setRows(int rows)
{
    // This comes before the comparison of sizes, so a fill in progress stops even when the row
    // count stays the same.
    StopFill();
    rows = std::max(rows, 0);
    if (rows == Rows())
        return;
    if (rows < Rows()) {
        m_data.resize(static_cast<size_t>(rows));
        // A current row that is cut off leaves no cell current; row and column are cleared
        // together.
        if (m_row >= rows)
            m_row = m_col = -1;
        // True when no data row is left: setRows(0), or setRows(1) in a grid with a fixed row.
        if (rows <= m_fixedRows)
            m_scrollToTop = true;
    } else {
        GridRow empty;
        // Each row holds exactly Cols() texts, which lets the other methods check a column against
        // Cols() alone. Styles stay empty until a cell is styled.
        empty.cells.resize(Cols());
        m_data.resize(static_cast<size_t>(rows), empty);
    }
    rowsChanged();
}

int FlexGrid::Cols() const
{
    return static_cast<int>(m_columns.size());
}

void FlexGrid::setCols(int cols)
{
    cols = std::max(cols, 0);
    if (cols == Cols())
        return;
    m_columns.resize(static_cast<size_t>(cols));
    // Rows are resized together with the columns: the texts to the new count, the styles only
    // where a row has them, since empty styles mean that nothing is styled.
    for (GridRow& r : m_data) {
        r.cells.resize(cols);
        if (!r.styles.empty())
            r.styles.resize(static_cast<size_t>(cols));
    }
    // A current column that is cut off moves to the last one left: going from 6 columns to 4 turns
    // column 5 into 3. When only the fixed column or nothing remains, no cell stays current and
    // the row is cleared below.
    if (m_col >= cols)
        m_col = cols > m_fixedCols ? cols - 1 : -1;
    if (m_col < 0)
        m_row = -1;
    rowsChanged();
}

void FlexGrid::setFixedRows(int rows)
{
    // At most one row can be fixed; larger numbers count as 1 and negative ones as 0.
    rows = std::clamp(rows, 0, 1);
    if (rows == m_fixedRows)
        return;
    m_fixedRows = rows;
    // When row 0 turns from data into the header, it can no longer be the current row.
    if (!isDataRow(m_row))
        m_row = m_col = -1;
    rowsChanged();
}

void FlexGrid::setFixedCols(int cols)
{
    cols = std::clamp(cols, 0, 1);
    if (cols == m_fixedCols)
        return;
    m_fixedCols = cols;
    if (m_col < m_fixedCols)
        m_row = m_col = -1;
    rowsChanged();
}

// ---- Texts ----

QString FlexGrid::TextMatrix(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return {};
    return m_data[static_cast<size_t>(row)].cells.at(col);
}

void FlexGrid::setTextMatrix(int row, int col, const QString& text)
{
    // A write outside the grid is reported and dropped, while TextMatrix answers such a read
    // silently with an empty text.
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols()) {
        qWarning("FlexGrid %s: cell (%d, %d) is outside %d x %d", qPrintable(objectName()), row, col, Rows(), Cols());
        return;
    }
    m_data[static_cast<size_t>(row)].cells.set(col, text);
    cellChanged(row, col);
}

QString FlexGrid::DisplayText(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return {};
    const Column& c = m_columns[static_cast<size_t>(col)];
    const QString raw = m_data[static_cast<size_t>(row)].cells.at(col);
    // The header is tested first, so the caption of a check-box column still shows and no caption
    // goes through the column's format.
    if (row < m_fixedRows)
        return raw;
    if (c.checkBox)
        return {};
    return text::formatText(raw, c.format);
}

void FlexGrid::AddItem(const QStringList& texts, int at)
{
    // The rest of a fill is read first, so an appended row lands after the last row of the source
    // and not between two slices.
    if (m_fill)
        FinishFill();
    GridRow r;
    // Surplus texts are dropped and missing ones are empty: in a grid of 3 columns, 5 texts give
    // their first 3, and 2 texts leave the third cell empty.
    r.cells = RowTexts(texts.constData(), std::min(static_cast<int>(texts.size()), Cols()), Cols());
    const int row = at < 0 || at >= Rows() ? Rows() : at;

    if (row == Rows() && m_redraw && !m_rowsDirty) {
        // Appending while the view is up to date: tell it of the one row.
        if (row >= m_fixedRows) {
            // The new model row is the number of rows shown so far. With a header and 3 data rows,
            // all shown, the new grid row is 4 and its model row 3. The model is told before the
            // data grows and again after it, as Qt requires of an insertion.
            const int modelRow = shownRows();
            m_model->beginAppend(modelRow, modelRow);
            m_data.push_back(std::move(r));
            // While every data row is shown a count is enough. Otherwise both maps grow together,
            // so that each stays the inverse of the other.
            if (m_identityRows) {
                ++m_shownCount;
            } else {
                m_shown.push_back(row);
                m_modelRowOf.push_back(modelRow);
            }
            m_model->endAppend();
        } else {
            // The row just added is the header, which has no model row: the map gets -1 and the
            // view is told of changed header texts instead of a new row.
            m_data.push_back(std::move(r));
            if (!m_identityRows)
                m_modelRowOf.push_back(-1);
            if (Cols() > m_fixedCols)
                m_model->headerChanged(Qt::Horizontal, 0, Cols() - m_fixedCols - 1);
            applyHeaderVisibility();
        }
        return;
    }
    m_data.insert(m_data.begin() + row, std::move(r));
    // The current row follows its record: inserting before row 3 turns current row 5 into 6.
    if (m_row >= row)
        ++m_row;
    rowsChanged();
}

void FlexGrid::RemoveItem(int row)
{
    if (m_fill)
        FinishFill();
    if (row < 0 || row >= Rows())
        return;
    m_data.erase(m_data.begin() + row);
    // A current row below the removed one moves up with its record. If the current row itself
    // goes, its number stays and now means the next record; if it was the last, the new last data
    // row becomes current, or none when only the header remains.
    if (m_row > row)
        --m_row;
    else if (m_row == row && m_row >= Rows())
        m_row = isDataRow(Rows() - 1) ? Rows() - 1 : -1;
    if (m_row < 0)
        m_col = -1;
    rowsChanged();
}

// ---- Columns ----

void FlexGrid::setColFormat(int col, const QString& format)
{
    if (col < 0 || col >= Cols())
        return;
    // The stored texts stay raw and the format is applied when a cell is shown, so a repaint is
    // enough. With redrawing suspended, setRedraw(true) does that repaint.
    m_columns[static_cast<size_t>(col)].format = format;
    if (m_redraw)
        viewport()->update();
}

bool FlexGrid::ColHidden(int col) const
{
    return col >= 0 && col < Cols() && m_columns[static_cast<size_t>(col)].hidden;
}

void FlexGrid::setColHidden(int col, bool hidden)
{
    if (col < 0 || col >= Cols())
        return;
    m_columns[static_cast<size_t>(col)].hidden = hidden;
    // The fixed column is drawn by the vertical header and has no model column, so it is shown or
    // hidden by another way. While row changes wait to be shown, only the setting is stored.
    if (col < m_fixedCols)
        applyHeaderVisibility();
    else if (!m_rowsDirty)
        setColumnHidden(modelColOf(col), hidden);
}

bool FlexGrid::ColCheckBox(int col) const
{
    return col >= 0 && col < Cols() && m_columns[static_cast<size_t>(col)].checkBox;
}

void FlexGrid::setColCheckBox(int col, bool checkBox)
{
    if (col < 0 || col >= Cols())
        return;
    m_columns[static_cast<size_t>(col)].checkBox = checkBox;
    if (m_redraw)
        viewport()->update();
}

Qt::Alignment FlexGrid::ColAlignment(int col) const
{
    return col >= 0 && col < Cols() ? m_columns[static_cast<size_t>(col)].alignment : Qt::Alignment();
}

void FlexGrid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= Cols())
        return;
    m_columns[static_cast<size_t>(col)].alignment = alignment;
    if (m_redraw)
        viewport()->update();
}

void FlexGrid::setFixedAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= Cols())
        return;
    m_columns[static_cast<size_t>(col)].fixedAlignment = alignment;
    // Header texts are drawn from the model, so the change is reported there; a repaint of the
    // viewport would not reach the header. The fixed column has no section in this header.
    if (m_redraw && col >= m_fixedCols)
        m_model->headerChanged(Qt::Horizontal, modelColOf(col), modelColOf(col));
}

void FlexGrid::CentreAll()
{
    for (int c = 0; c < Cols(); ++c) {
        setColAlignment(c, Qt::AlignCenter);
        setFixedAlignment(c, Qt::AlignCenter);
    }
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    // A stored width of -1 means that none was set, and the header's present size is given
    // instead. A width of 0 is a real setting.
    const int stored = m_columns[static_cast<size_t>(col)].width;
    if (col < m_fixedCols)
        return stored >= 0 ? stored : verticalHeader()->width();
    return stored >= 0 ? stored : horizontalHeader()->sectionSize(modelColOf(col));
}

void FlexGrid::setColWidth(int col, int pixels)
{
    if (col < 0 || col >= Cols())
        return;
    m_columns[static_cast<size_t>(col)].width = std::max(pixels, 0);
    // While row changes wait to be shown, the view's columns may not match the grid's, so the
    // width is only stored.
    if (m_rowsDirty)
        return;
    if (col < m_fixedCols)
        verticalHeader()->setFixedWidth(pixels);
    else
        horizontalHeader()->resizeSection(modelColOf(col), pixels);
}

// ---- Rows and cells ----

bool FlexGrid::RowHidden(int row) const
{
    // This tells only of rows hidden through setRowHidden; a row hidden by a folded group has its
    // own flag and is not reported here.
    return row >= 0 && row < Rows() && m_data[static_cast<size_t>(row)].hidden;
}

void FlexGrid::setRowHidden(int row, bool hidden)
{
    // Setting the same state again returns early, which spares the view a needless change of rows.
    if (row < 0 || row >= Rows() || m_data[static_cast<size_t>(row)].hidden == hidden)
        return;
    m_data[static_cast<size_t>(row)].hidden = hidden;
    rowsChanged();
}

QColor FlexGrid::CellBackColor(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return {};
    const GridRow& r = m_data[static_cast<size_t>(row)];
    // An invalid colour means that the cell has no back colour of its own.
    return r.styles.empty() ? QColor() : r.styles[static_cast<size_t>(col)].back;
}

void FlexGrid::setCellBackColor(int row1, int col1, int row2, int col2, const QColor& color)
{
    setCellStyle(row1, col1, row2, col2, [&](CellStyle& s) { s.back = color; });
}

bool FlexGrid::CellFontBold(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        return false;
    const GridRow& r = m_data[static_cast<size_t>(row)];
    return !r.styles.empty() && r.styles[static_cast<size_t>(col)].bold;
}

void FlexGrid::setCellStyle(int row1, int col1, int row2, int col2, const std::function<void(CellStyle&)>& change)
{
    // The corners may come in any order and are then cut to the grid. In a grid of 10 rows and 4
    // columns, (5, 6) and (2, 1) become rows 2 to 5 and columns 1 to 3. A block wholly outside, or
    // an empty grid, leaves nothing to change.
    if (row1 > row2)
        std::swap(row1, row2);
    if (col1 > col2)
        std::swap(col1, col2);
    row1 = std::max(row1, 0);
    col1 = std::max(col1, 0);
    row2 = std::min(row2, Rows() - 1);
    col2 = std::min(col2, Cols() - 1);
    if (row1 > row2 || col1 > col2)
        return;
    for (int row = row1; row <= row2; ++row) {
        GridRow& r = m_data[static_cast<size_t>(row)];
        // The first styled cell makes styles for the whole row, so any column below Cols() can
        // index them.
        if (r.styles.empty())
            r.styles.resize(static_cast<size_t>(Cols()));
        for (int col = col1; col <= col2; ++col)
            change(r.styles[static_cast<size_t>(col)]);
    }
    if (m_redraw && !m_rowsDirty)
        viewport()->update();
}

// ---- Current cell and selection ----

void FlexGrid::setRow(int row)
{
    if (!isDataRow(row)) {
        // The flag keeps currentChanged from treating this as a choice by the user. Clearing the
        // current cell this way does not raise AfterRowColChange.
        m_settingCurrent = true;
        selectionModel()->clearCurrentIndex();
        clearSelection();
        m_settingCurrent = false;
        m_row = m_col = -1;
        return;
    }
    // The current column is kept if it is a valid one that is not fixed. Otherwise the first
    // visible column is taken, and if all are hidden, the first that is not fixed.
    int col = m_col;
    if (col < m_fixedCols || col >= Cols()) {
        col = -1;
        for (int c = m_fixedCols; c < Cols() && col < 0; ++c)
            if (!m_columns[static_cast<size_t>(c)].hidden)
                col = c;
        if (col < 0)
            col = m_fixedCols < Cols() ? m_fixedCols : 0;
    }
    setCurrent(row, col);
}

void FlexGrid::setCol(int col)
{
    if (col < 0 || col >= Cols())
        return;
    // With no current row the column is only remembered; the next setRow picks it up, unless it is
    // a fixed one.
    if (m_row < 0) {
        m_col = col;
        return;
    }
    setCurrent(m_row, col);
}

void FlexGrid::setCurrent(int row, int col)
{
    if (row == m_row && col == m_col)
        return;
    // While row changes wait to be shown, the map from grid rows to model rows is out of date, so
    // no index is looked up.
    const QModelIndex index = m_rowsDirty ? QModelIndex() : modelIndexOf(row, col);
    if (index.isValid()) {
        // The selection model does not apply the view's selection behaviour to a direct call, so
        // whole rows have to be asked for here.
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        // m_row and m_col are left alone here: currentChanged sets them, and if they already held
        // the new cell it would see no change and raise no signal.
        selectionModel()->setCurrentIndex(index, flags);  // raises AfterRowColChange
        return;
    }
    // A hidden row, or rows not shown yet: the current cell moves all the same.
    const int oldRow = m_row;
    const int oldCol = m_col;
    // The members change before the signal, so a handler that calls Row() or Col() gets the new
    // cell.
    m_row = row;
    m_col = col;
    emit AfterRowColChange(oldRow, oldCol, row, col);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // When the view loses its current index, m_row and m_col keep their values; the methods that
    // change the rows adjust them themselves.
    if (m_settingCurrent || !current.isValid())
        return;
    const int row = gridRowOf(current.row());
    const int col = current.column() + m_fixedCols;
    // The view may make a cell current that the grid already holds as current, and that raises no
    // signal.
    if (row == m_row && col == m_col)
        return;
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_row = row;
    m_col = col;
    emit AfterRowColChange(oldRow, oldCol, row, col);
}

QList<int> FlexGrid::SelectedRows() const
{
    QList<int> rows;
    // There is one index per selected cell, in no promised order, so a row with several selected
    // cells comes up repeatedly. Each row is kept once and the list is sorted afterwards.
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected) {
        const int row = gridRowOf(index.row());
        if (row >= 0 && !rows.contains(row))
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int FlexGrid::TopRow() const
{
    return gridRowOf(rowAt(0));
}

void FlexGrid::setTopRow(int row)
{
    // Scrolling needs a cell that is shown, so the first visible column beside the fixed one is
    // used. A row without a valid index, such as a hidden one, leaves the view where it is.
    int col = m_fixedCols;
    while (col < Cols() && m_columns[static_cast<size_t>(col)].hidden)
        ++col;
    const QModelIndex index = modelIndexOf(row, col);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

// ---- Behaviour ----

void FlexGrid::setEditable(bool editable)
{
    m_editable = editable;
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                             : QAbstractItemView::NoEditTriggers);
}

// setCurrent reads the behaviour set here to decide whether it selects one cell or the whole row.
void FlexGrid::setSelectionStyle(Selection selection)
{
    switch (selection) {
    case Selection::Free:
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    case Selection::ByRow:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        break;
    case Selection::ListBox:
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        break;
    }
}

void FlexGrid::setHighlightWithFocusOnly(bool onlyWithFocus)
{
    QPalette p = palette();
    const QPalette standard = QApplication::palette(this);
    // The selection itself stays; without focus it is painted in the plain background and text
    // colours and so does not stand out. Both cases take their colours from the application's
    // palette, so switching back restores the usual look.
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               onlyWithFocus ? standard.color(QPalette::Inactive, QPalette::Base)
                             : standard.color(QPalette::Inactive, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               onlyWithFocus ? standard.color(QPalette::Inactive, QPalette::Text)
                             : standard.color(QPalette::Inactive, QPalette::HighlightedText));
    setPalette(p);
}

void FlexGrid::setHeaderSort(bool on)
{
    m_headerSort = on;
    horizontalHeader()->setSortIndicatorShown(on);
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);  // no column sorted yet
}

void FlexGrid::setColumnsMovable(bool on)
{
    horizontalHeader()->setSectionsMovable(on);
}

void FlexGrid::setUserResize(bool on)
{
    horizontalHeader()->setSectionResizeMode(on ? QHeaderView::Interactive : QHeaderView::Fixed);
}

void FlexGrid::Sort(int col, Qt::SortOrder order)
{
    // All rows must be in before sorting, since rows read later would be appended behind the
    // sorted ones.
    if (m_fill)
        FinishFill();
    if (col < 0 || col >= Cols() || Rows() <= m_fixedRows)
        return;
    // One kind of comparison for the whole column keeps the order consistent: numbers when
    // every filled cell reads as one, dates when every filled cell is a date, else texts.
    const int first = m_fixedRows;
    const int count = Rows() - first;
    // Each cell is read and parsed once, before the sort. Index i in these lists stands for grid
    // row first + i.
    std::vector<QString> texts(static_cast<size_t>(count));
    std::vector<std::optional<double>> numbers(static_cast<size_t>(count));
    std::vector<std::optional<qint64>> dates(static_cast<size_t>(count));  // milliseconds since day 0
    bool allNumbers = true;
    bool allDates = true;
    for (int i = 0; i < count; ++i) {
        const QString& text = texts[static_cast<size_t>(i)] = m_data[static_cast<size_t>(first + i)].cells.at(col);
        // Empty cells have no say in the kind of comparison and keep no value. "12", "" and "7"
        // sort as numbers; a single "abc" among them makes the whole column sort as text. A column
        // of empty cells compares as equal throughout and keeps its order.
        if (text.isEmpty())
            continue;
        if (allNumbers && !(numbers[static_cast<size_t>(i)] = text::readRegionalNumber(text)))
            allNumbers = false;
        QDate date;
        QTime time;
        // A day has 86400000 milliseconds, so 06:00 adds 21600000 to its day and sorts between
        // that midnight and the next.
        if (allDates && text::readDate(text, date, time))
            dates[static_cast<size_t>(i)] = date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
        else
            allDates = false;
    }
    auto less = [&](int a, int b) {
        // An empty cell counts as minus infinity, so it comes first in ascending order and last in
        // descending. The date branch places empty cells the same way, and two of them are equal.
        if (allNumbers)
            return numbers[static_cast<size_t>(a)].value_or(-INFINITY) < numbers[static_cast<size_t>(b)].value_or(-INFINITY);
        if (allDates) {
            const auto& da = dates[static_cast<size_t>(a)];
            const auto& db = dates[static_cast<size_t>(b)];
            return db.has_value() && (!da.has_value() || *da < *db);
        }
        return QString::compare(texts[static_cast<size_t>(a)], texts[static_cast<size_t>(b)], Qt::CaseInsensitive) < 0;
    };
    std::vector<int> order_(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        order_[static_cast<size_t>(i)] = i;
    // For descending order the arguments are swapped instead of the result being reversed, so rows
    // with equal values keep their present order in both directions.
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), less);
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });

    std::vector<GridRow> sorted;
    sorted.reserve(m_data.size());
    for (int r = 0; r < first; ++r)
        sorted.push_back(std::move(m_data[static_cast<size_t>(r)]));
    // The current row follows its record: with one header row and the order 2, 0, 1, current row 3
    // is found at i = 0 and becomes row 1. A value of -1 matches no row and stays.
    int newCurrent = m_row;
    for (int i = 0; i < count; ++i) {
        const int from = first + order_[static_cast<size_t>(i)];
        if (from == m_row)
            newCurrent = first + i;
        // Whole rows are moved, so styles, hidden flags and total marks travel with the texts.
        sorted.push_back(std::move(m_data[static_cast<size_t>(from)]));
    }
    m_data = std::move(sorted);
    m_row = newCurrent;
    m_sortCol = col;
    m_sortOrder = order;
    rowsChanged();
    if (m_headerSort && col >= m_fixedCols)
        horizontalHeader()->setSortIndicator(modelColOf(col), order);
}

void FlexGrid::setRedraw(bool redraw)
{
    // This is a plain flag and does not count: one setRedraw(true) ends the suspension however
    // many calls with false came before. Changed rows then need a full refresh; for other changes
    // a repaint is enough.
    m_redraw = redraw;
    if (!redraw)
        return;
    if (m_rowsDirty)
        refreshView();
    else
        viewport()->update();
}

}  // namespace grid
