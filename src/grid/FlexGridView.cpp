// What the grid's view shows and what the user does in it: the model the view reads (the shown
// data rows and the non-fixed columns, a cell's text, tick, colour, weight and outline mark),
// the delegate that edits and ticks cells, the mouse, keys and editor closing, the map between
// grid rows and the view's rows with the telling of the view (at once or at setRedraw(true)),
// the corner's caption, and the printing of the grid as shown.
#include "grid/FlexGridParts.h"

#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QStyleOptionHeader>

#include <algorithm>

namespace grid {

namespace {
// The mark of a total row in the outline bar: a box with a minus (open) or a plus (folded).
QIcon outlineMark(bool collapsed)
{
    // With a one-pixel pen, a rectangle of 10 by 10 covers 11 pixels each way and so fills the
    // pixmap to its edge. Both strokes cross at pixel 5, its middle.
    const auto draw = [](bool plus) {
        QPixmap p(11, 11);
        p.fill(Qt::transparent);
        QPainter painter(&p);
        painter.setPen(Qt::darkGray);
        painter.drawRect(0, 0, 10, 10);
        painter.setPen(Qt::black);
        painter.drawLine(2, 5, 8, 5);
        if (plus)
            painter.drawLine(5, 2, 5, 8);
        return QIcon(p);
    };
    // Both icons are made at the first call and then shared by all cells. Pixmaps need a running
    // application, so this must not be called before there is one.
    static const QIcon marks[2] = {draw(false), draw(true)};
    return marks[collapsed ? 1 : 0];
}
}  // namespace

// ---- The model ----

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    // The grid can be ahead of the view while changes wait for a refresh. The index is therefore
    // checked against the grid's present size, and a cell no longer there yields an empty value.
    const int row = m_grid->gridRowOf(index.row());
    const int col = index.column() + m_grid->m_fixedCols;
    if (row < 0 || row >= m_grid->Rows() || col >= m_grid->Cols())
        return {};
    return cellData(row, col, role);
}

QVariant FlexGridModel::cellData(int row, int col, int role) const
{
    // Row and column are grid numbers here, fixed ones included, and must be in range; `data` does
    // that conversion and check.
    const FlexGrid::GridRow& r = m_grid->m_data[static_cast<size_t>(row)];
    const FlexGrid::Column& c = m_grid->m_columns[static_cast<size_t>(col)];
    switch (role) {
    case Qt::DisplayRole:
        return c.checkBox ? QVariant() : QVariant(m_grid->DisplayText(row, col));
    case Qt::EditRole:
        // The editor gets the stored text, while the display goes through DisplayText.
        return r.cells.at(col);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(c.alignment);
    case Qt::CheckStateRole:
        if (!c.checkBox || r.totalOf != kNoTotal)  // total rows carry no tick box
            return {};
        // Text that doesn't read as a boolean, an empty cell included, shows as not ticked.
        return text::readBoolean(r.cells.at(col)).value_or(false) ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
        // A row without styles has an empty vector, so that is tested before indexing. An invalid
        // colour means none was set, and the view then keeps its own background.
        if (!r.styles.empty() && r.styles[static_cast<size_t>(col)].back.isValid())
            return r.styles[static_cast<size_t>(col)].back;
        return {};
    case Qt::FontRole:
        if (!r.styles.empty() && r.styles[static_cast<size_t>(col)].bold) {
            QFont f = m_grid->font();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::DecorationRole:
        // The mark appears on group totals alone, since a grand total has nothing to fold, and in
        // the one column that mousePressEvent also tests for a click.
        if (m_grid->m_outlineBar && r.totalOf >= 0 && col == m_grid->outlineCol())
            return outlineMark(r.collapsed);
        return {};
    default:
        return {};
    }
}

bool FlexGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    const int row = m_grid->gridRowOf(index.row());
    const int col = index.column() + m_grid->m_fixedCols;
    // Ticks don't come this way: the delegate writes them straight to the grid, so any role but
    // the edit role is refused.
    if (row < 0 || role != Qt::EditRole)
        return false;
    m_grid->setTextMatrix(row, col, value.toString());
    return true;
}

Qt::ItemFlags FlexGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int col = index.column() + m_grid->m_fixedCols;
    // Check-box cells are not marked editable, which keeps a text editor from opening on them.
    // Their clicks and keys are handled in the delegate's editorEvent.
    if (m_grid->m_editable && col < m_grid->Cols() && !m_grid->m_columns[static_cast<size_t>(col)].checkBox)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant FlexGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal) {
        // Grid row 0 supplies the captions. Without a fixed row there are none, even though the
        // grid may have rows.
        const int col = section + m_grid->m_fixedCols;
        if (m_grid->m_fixedRows == 0 || m_grid->Rows() == 0 || col >= m_grid->Cols())
            return {};
        if (role == Qt::DisplayRole)
            return m_grid->m_data[0].cells.at(col);
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(m_grid->m_columns[static_cast<size_t>(col)].fixedAlignment);
        return {};
    }
    // The fixed column is shown as the vertical header.
    const int row = m_grid->gridRowOf(section);
    if (m_grid->m_fixedCols == 0 || row < 0 || row >= m_grid->Rows() || m_grid->Cols() == 0)
        return {};
    if (role == Qt::DisplayRole)
        return m_grid->DisplayText(row, 0);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_grid->m_columns[0].alignment);
    return {};
}

// ---- Editing and check boxes ----

QWidget* FlexGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = m_grid->gridRowOf(index.row());
    const int col = index.column() + m_grid->m_fixedCols;
    // BeforeEdit is raised before any editor exists. When a handler cancels, the null editor tells
    // the view that no edit begins.
    if (row < 0 || !m_grid->startEdit(row, col))
        return nullptr;
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->setAlignment(m_grid->ColAlignment(col));
    return editor;
}

void FlexGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    QStyledItemDelegate::setModelData(editor, model, index);
    // The cell is noted so that closeEditor can raise AfterEdit once the editor is gone. An edit
    // dropped with Escape doesn't pass here, so it raises no AfterEdit.
    m_grid->m_editRow = m_grid->gridRowOf(index.row());
    m_grid->m_editCol = index.column() + m_grid->m_fixedCols;
}

bool FlexGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    const int row = m_grid->gridRowOf(index.row());
    const int col = index.column() + m_grid->m_fixedCols;
    // Total rows show no tick box even in a check-box column, so they get the ordinary handling.
    if (row < 0 || !m_grid->ColCheckBox(col) || m_grid->IsSubtotal(row))
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    if (!m_grid->m_editable)
        return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* me = static_cast<QMouseEvent*>(event);
        // A click anywhere in the cell counts, not just one on the box. Acting on the release
        // means that pressing in the cell and letting go outside it changes nothing.
        toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // The double click itself is swallowed without a change, because the releases do the
        // ticking.
        return true;
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggle)
        return false;
    // A tick goes through the same BeforeEdit and AfterEdit as a typed edit. No editor closes
    // here, so finishEdit is called directly. The event counts as handled even when a handler
    // cancels.
    if (m_grid->startEdit(row, col)) {
        const bool ticked = text::readBoolean(m_grid->TextMatrix(row, col)).value_or(false);
        m_grid->setTextMatrix(row, col, ticked ? QStringLiteral("False") : QStringLiteral("True"));
        m_grid->finishEdit(row, col);
    }
    return true;
}

void FlexGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int col = index.column() + m_grid->m_fixedCols;
    if (!m_grid->ColCheckBox(col)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // A check-box cell: the tick box centred in the cell.
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    // initStyleOption sets this feature when the model returns a check state. Total rows return
    // none and are drawn as plain cells.
    if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // The panel with the cell's background and selection goes first, as it would otherwise cover
    // the box.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
    QStyleOptionViewItem check = opt;
    QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
    // The style gives the box its size and its usual place at the side; only the place is changed.
    // The focus state is taken off so that the box gets no focus mark of its own.
    box.moveCenter(opt.rect.center());
    check.rect = box;
    check.state &= ~QStyle::State_HasFocus;
    check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

QRect FlexGridDelegate::decorationRect(const QStyleOptionViewItem& base, const QModelIndex& index) const
{
    // initStyleOption adds the icon and text of the cell, on which the style's layout depends. The
    // caller must have set the cell's rectangle and the widget in `base`.
    QStyleOptionViewItem opt = base;
    initStyleOption(&opt, index);
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
}

// ---- Printing ----

void FlexGrid::PrintGrid(QPrinter& printer)
{
    if (m_fill)
        FinishFill();
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    // Column widths are in screen pixels and are scaled to printer dots. At 600 dpi on paper and
    // 96 on screen the scale is 6.25, so a column of 80 pixels prints 500 dots wide.
    const double scale = static_cast<double>(printer.logicalDpiX()) / std::max(logicalDpiX(), 1);
    painter.setFont(font());
    const QFontMetrics fm(painter.font(), &printer);
    const int rowHeight = fm.height() + static_cast<int>(6 * scale);
    const QRect page = painter.viewport();

    std::vector<int> columns;  // in the order shown
    // Column 0 is the vertical header on screen and is not among the horizontal header's sections,
    // so it is put in front. The others follow in visual order, which keeps columns the user has
    // moved as they are seen.
    if (m_fixedCols > 0 && !ColHidden(0))
        columns.push_back(0);
    for (int v = 0; v < horizontalHeader()->count(); ++v) {
        const int col = horizontalHeader()->logicalIndex(v) + m_fixedCols;
        if (!ColHidden(col))
            columns.push_back(col);
    }
    auto drawRow = [&](int row, int y, bool header) {
        int x = page.left();
        for (int col : columns) {
            const int w = static_cast<int>(ColWidth(col) * scale);
            const QRect cell(x, y, w, rowHeight);
            const QColor back = header ? QColor(224, 224, 224) : CellBackColor(row, col);
            if (back.isValid())
                painter.fillRect(cell, back);
            painter.setPen(Qt::gray);
            painter.drawRect(cell);
            // The painter keeps its font from cell to cell, so the weight is set for each one;
            // otherwise a bold cell would make those after it bold too.
            QFont f = painter.font();
            f.setBold(!header && CellFontBold(row, col));
            painter.setFont(f);
            painter.setPen(Qt::black);
            QString text = DisplayText(row, col);
            // Paper gets an X for a ticked cell and nothing for an unticked one. The header row
            // keeps its caption even in a check-box column.
            if (!header && ColCheckBox(col))
                text = text::readBoolean(TextMatrix(row, col)).value_or(false) ? QStringLiteral("X") : QString();
            const Qt::Alignment align = header ? m_columns[static_cast<size_t>(col)].fixedAlignment
                                               : m_columns[static_cast<size_t>(col)].alignment;
            painter.drawText(cell.adjusted(static_cast<int>(3 * scale), 0, -static_cast<int>(3 * scale), 0),
                             static_cast<int>(align | Qt::AlignVCenter) | Qt::TextSingleLine, text);
            x += w;
        }
    };
    int y = page.top();
    const bool withHeader = m_fixedRows > 0 && Rows() > 0;
    if (withHeader) {
        drawRow(0, y, true);
        y += rowHeight;
    }
    // The grid's own rows are walked rather than the view's, with hidden and folded ones left out,
    // so a folded group prints as its total row alone.
    for (int r = m_fixedRows; r < Rows(); ++r) {
        if (!rowShown(r))
            continue;
        // The row's lower border is drawn at y + rowHeight and must still be on the page. With a
        // bottom of 999 and rows of 50, a row at 900 fits and one at 950 starts a new page, below
        // a repeated header.
        if (y + rowHeight > page.bottom()) {
            printer.newPage();
            y = page.top();
            if (withHeader) {
                drawRow(0, y, true);
                y += rowHeight;
            }
        }
        drawRow(r, y, false);
        y += rowHeight;
    }
    painter.end();
}

// ---- Events ----

void FlexGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    // Row and column are found separately: a press below the last row still has a column, but its
    // row is -1.
    m_mouseRow = index.isValid() ? gridRowOf(index.row()) : -1;
    m_mouseCol = columnAt(pos.x()) >= 0 ? columnAt(pos.x()) + m_fixedCols : -1;
    if (m_outlineBar && index.isValid() && event->button() == Qt::LeftButton) {
        const int row = gridRowOf(index.row());
        if (row >= 0 && m_data[static_cast<size_t>(row)].totalOf >= 0 && index.column() + m_fixedCols == outlineCol() &&
            outlineMarkRect(index).contains(pos)) {
            // A press on the mark folds or opens the group and goes no further. The view doesn't
            // move the current cell, and as m_pressedInside is not set, the release raises no
            // Click.
            setCollapsed(row, !m_data[static_cast<size_t>(row)].collapsed);
            event->accept();
            return;
        }
    }
    m_pressedInside = true;
    QTableView::mousePressEvent(event);
}

void FlexGrid::mouseReleaseEvent(QMouseEvent* event)
{
    // The view deals with the release first, so a tick it causes is already in the grid when Click
    // is raised. The second release of a double click raises DblClick's pair no further:
    // m_pressedInside was cleared by the first.
    QTableView::mouseReleaseEvent(event);
    if (m_pressedInside) {
        m_pressedInside = false;
        emit Click();
    }
}

void FlexGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    m_mouseRow = index.isValid() ? gridRowOf(index.row()) : -1;
    m_mouseCol = columnAt(pos.x()) >= 0 ? columnAt(pos.x()) + m_fixedCols : -1;
    QTableView::mouseDoubleClickEvent(event);
    emit DblClick();
}

void FlexGrid::onHeaderDoubleClicked(int section)
{
    // The header stands for grid row 0, so handlers of DblClick see that row, or -1 when the grid
    // has no fixed row.
    m_mouseRow = m_fixedRows > 0 ? 0 : -1;
    m_mouseCol = section + m_fixedCols;
    emit DblClick();
}

void FlexGrid::onHeaderClicked(int section)
{
    if (!m_headerSort)
        return;
    const int col = section + m_fixedCols;
    // A click on the column already sorted upwards turns it downwards; any other click sorts
    // upwards.
    const Qt::SortOrder order =
        m_sortCol == col && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    // The rest of a fill first; when reading it fails, the user is told and the rows read are
    // sorted.
    if (m_fill)
        toolkit::RunGuarded([this] { FinishFill(); });
    Sort(col, order);
}

void FlexGrid::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape belong to the window (default and cancel buttons) unless a cell is
    // being edited, in which case the editor has them.
    const int key = event->key();
    // Ignoring the event lets it travel on to the parent widget.
    if (state() != QAbstractItemView::EditingState &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->ignore();
        return;
    }
    QTableView::keyPressEvent(event);
}

void FlexGrid::keyboardSearch(const QString&)
{
    // Typing in the grid does not look for a row.
}

void FlexGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    QTableView::closeEditor(editor, hint);
    if (m_editRow >= 0) {
        const int row = m_editRow;
        const int col = m_editCol;
        // The noted cell is cleared before AfterEdit is raised, because a handler may start or
        // close another edit and would otherwise get the event for this cell a second time. A row
        // of -1 means that no text was committed.
        m_editRow = m_editCol = -1;
        finishEdit(row, col);
    }
}

bool FlexGrid::startEdit(int row, int col)
{
    // Handlers get `cancel` by reference and may set it. With none connected it stays false and
    // the edit goes ahead.
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    return !cancel;
}

void FlexGrid::finishEdit(int row, int col)
{
    emit AfterEdit(row, col);
}

QRect FlexGrid::outlineMarkRect(const QModelIndex& index) const
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    // The style lays out the mark within the cell's rectangle, so that is set before asking. Two
    // pixels are added on each side to make the small mark easier to hit. The cast relies on the
    // grid's delegate being a FlexGridDelegate.
    option.rect = visualRect(index);
    const auto* delegate = static_cast<const FlexGridDelegate*>(itemDelegate());
    return delegate->decorationRect(option, index).adjusted(-2, -2, 2, 2);
}

// ---- Rows shown and the view ----

bool FlexGrid::rowShown(int row) const
{
    const GridRow& r = m_data[static_cast<size_t>(row)];
    // The two flags are separate, so opening a group does not bring back a row that was hidden on
    // its own account.
    return !r.hidden && !r.folded;
}

int FlexGrid::modelRowOf(int row) const
{
    // With one fixed row and nine shown rows, grid rows 1 to 9 are view rows 0 to 8. Row 0 and row
    // 10 give -1, as does a hidden or folded row when there is a map.
    if (m_identityRows)
        return row >= m_fixedRows && row - m_fixedRows < m_shownCount ? row - m_fixedRows : -1;
    return row >= 0 && row < static_cast<int>(m_modelRowOf.size()) ? m_modelRowOf[static_cast<size_t>(row)] : -1;
}

int FlexGrid::gridRowOf(int modelRow) const
{
    if (m_identityRows)
        return modelRow >= 0 && modelRow < m_shownCount ? modelRow + m_fixedRows : -1;
    return modelRow >= 0 && modelRow < static_cast<int>(m_shown.size()) ? m_shown[static_cast<size_t>(modelRow)] : -1;
}

int FlexGrid::shownRows() const
{
    return m_identityRows ? m_shownCount : static_cast<int>(m_shown.size());
}

QModelIndex FlexGrid::modelIndexOf(int row, int col) const
{
    const int modelRow = modelRowOf(row);
    if (modelRow < 0 || col < m_fixedCols || col >= Cols())
        return {};
    return m_model->index(modelRow, modelColOf(col));
}

void FlexGrid::cellChanged(int row, int col)
{
    // While redraw is off or a refresh is due, the row map may not match the grid. The change is
    // then left to the next refreshView, which covers all cells.
    if (!m_redraw || m_rowsDirty) {
        m_rowsDirty = true;
        return;
    }
    if (row < m_fixedRows) {
        if (col >= m_fixedCols)
            m_model->headerChanged(Qt::Horizontal, modelColOf(col), modelColOf(col));
        else if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            corner->update();
        return;
    }
    const int modelRow = modelRowOf(row);
    if (modelRow < 0)
        return;
    if (col < m_fixedCols) {
        m_model->headerChanged(Qt::Vertical, modelRow, modelRow);
        return;
    }
    const QModelIndex index = m_model->index(modelRow, modelColOf(col));
    m_model->cellChanged(index, index);
}

void FlexGrid::rowsChanged()
{
    m_rowsDirty = true;
    if (m_redraw)
        refreshView();
}

void FlexGrid::rebuildRowMap()
{
    // While every data row is shown, grid and view rows differ by the fixed rows alone: no map.
    bool allShown = true;
    for (int r = m_fixedRows; r < Rows() && allShown; ++r)
        allShown = rowShown(r);
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<int>().swap(m_shown);
    std::vector<int>().swap(m_modelRowOf);
    m_mappedRows = Rows();
    m_identityRows = allShown;
    m_shownCount = allShown ? std::max(0, Rows() - m_fixedRows) : 0;
    if (allShown)
        return;
    m_shown.reserve(m_data.size());
    // With one fixed row, five rows in all and row 2 hidden, m_shown becomes 1, 3, 4 and
    // m_modelRowOf becomes -1, 0, -1, 1, 2. The two must stay inverse to each other.
    m_modelRowOf.assign(m_data.size(), -1);
    for (int r = m_fixedRows; r < Rows(); ++r) {
        if (!rowShown(r))
            continue;
        m_modelRowOf[static_cast<size_t>(r)] = static_cast<int>(m_shown.size());
        m_shown.push_back(r);
    }
}

// Tells the view of every change at once, keeping the current cell (without raising
// AfterRowColChange), the column widths and order and the scroll position.
void FlexGrid::refreshView()
{
    const int oldColumns = m_model->columnCount();
    const int newColumns = std::max(0, Cols() - m_fixedCols);
    // A saved header state fits only the same number of columns; after a change in number it is
    // not restored.
    const QByteArray headerState = oldColumns == newColumns ? horizontalHeader()->saveState() : QByteArray();
    const int hScroll = horizontalScrollBar()->value();
    const int vScroll = m_scrollToTop ? 0 : verticalScrollBar()->value();

    m_settingCurrent = true;
    m_refreshing = true;
    m_model->beginReset();
    // The map changes between the two reset calls, so the view never reads new rows against its
    // old row count.
    rebuildRowMap();
    m_rowsDirty = false;
    m_model->endReset(newColumns);
    if (!headerState.isEmpty())
        horizontalHeader()->restoreState(headerState);
    // This follows restoreState, as the restored state carries the former widths and hidden flags
    // and would overwrite the grid's own settings.
    applyColumnSettings();
    applyHeaderVisibility();

    if (!isDataRow(m_row) || m_col < 0 || m_col >= Cols())
        m_row = m_col = -1;
    // A fixed column has no model index, so a current cell there is marked in the first ordinary
    // column while m_col keeps its value. A row that is hidden or folded gives an invalid index,
    // and no cell is made current.
    const QModelIndex current = m_row >= 0 ? modelIndexOf(m_row, std::max(m_col, m_fixedCols)) : QModelIndex();
    if (current.isValid()) {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(current, flags);
    }
    m_settingCurrent = false;
    m_refreshing = false;

    // After a reset the view lays itself out later. Doing it now gives the scroll bars their new
    // ranges, without which the saved positions could be cut to the old ones.
    executeDelayedItemsLayout();
    horizontalScrollBar()->setValue(hScroll);
    verticalScrollBar()->setValue(vScroll);
    m_scrollToTop = false;
}

void FlexGrid::applyColumnSettings()
{
    for (int col = m_fixedCols; col < Cols(); ++col) {
        const Column& c = m_columns[static_cast<size_t>(col)];
        setColumnHidden(modelColOf(col), c.hidden);
        // A negative width means that none was set, and the section keeps the size the header gave
        // it.
        if (c.width >= 0)
            horizontalHeader()->resizeSection(modelColOf(col), c.width);
    }
    if (m_fixedCols > 0 && Cols() > 0 && m_columns[0].width >= 0)
        verticalHeader()->setFixedWidth(m_columns[0].width);
}

void FlexGrid::applyHeaderVisibility()
{
    // The horizontal header needs a column outside the fixed ones, for it would otherwise have no
    // section to show.
    horizontalHeader()->setVisible(m_fixedRows > 0 && Rows() > 0 && Cols() > m_fixedCols);
    verticalHeader()->setVisible(m_fixedCols > 0 && Cols() > 0 && !m_columns[0].hidden);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        corner->update();
}

bool FlexGrid::eventFilter(QObject* watched, QEvent* event)
{
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (!corner || corner->parent() != this || event->type() != QEvent::Paint)
        return QTableView::eventFilter(watched, event);
    QStyleOptionHeader option;
    option.initFrom(corner);
    // The corner button is disabled (it selects nothing); its caption reads like the others.
    option.state.setFlag(QStyle::State_Enabled, isEnabled());
    option.palette = horizontalHeader()->palette();
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    // The corner shows the cell where fixed row and fixed column meet. Without both of them it is
    // drawn as an empty header section.
    if (m_fixedCols > 0 && m_fixedRows > 0 && Rows() > 0 && Cols() > 0) {
        option.text = m_data[0].cells.at(0);
        option.textAlignment = m_columns[0].fixedAlignment;
    }
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    // Returning true keeps the button from painting itself over the caption.
    return true;
}

}  // namespace grid
