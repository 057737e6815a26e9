#include "grid/FlexGrid.h"

#include "toolkit/ChildWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include "db/Database.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

namespace grid {

namespace {
constexpr int kNoTotal = -2;     // GridRow::totalOf of an ordinary row
constexpr int kGrandTotal = -1;  // GridRow::totalOf of a total of all rows
constexpr int kCellPadding = 12; // room left and right of the widest text, in pixels

// Text widths for fitting columns: the advances of Latin-1 characters are added up from a
// table (thousands of cells are measured per fill); other texts are measured whole.
class TextWidths {
public:
    explicit TextWidths(const QFont& font) : m_metrics(font) { m_advance.fill(-1); }

    int width(QLatin1StringView text)
    {
        int sum = 0;
        for (const char c : text)
            sum += advance(static_cast<unsigned char>(c));
        return sum;
    }
    int width(QStringView text)
    {
        int sum = 0;
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u >= m_advance.size())
                return m_metrics.horizontalAdvance(text.toString());
            sum += advance(u);
        }
        return sum;
    }

private:
    int advance(char16_t u)
    {
        int& a = m_advance[u];
        if (a < 0)
            a = m_metrics.horizontalAdvance(QChar(u));
        return a;
    }

    QFontMetrics m_metrics;
    std::array<int, 256> m_advance;
};

FillPace& fillPace()
{
    static FillPace pace;
    return pace;
}

QIcon outlineMark(bool collapsed)
{
    static const QIcon marks[2] = {[] {
                                       QPixmap p(11, 11);
                                       p.fill(Qt::transparent);
                                       QPainter painter(&p);
                                       painter.setPen(Qt::darkGray);
                                       painter.drawRect(0, 0, 10, 10);
                                       painter.setPen(Qt::black);
                                       painter.drawLine(2, 5, 8, 5);
                                       return QIcon(p);
                                   }(),
                                   [] {
                                       QPixmap p(11, 11);
                                       p.fill(Qt::transparent);
                                       QPainter painter(&p);
                                       painter.setPen(Qt::darkGray);
                                       painter.drawRect(0, 0, 10, 10);
                                       painter.setPen(Qt::black);
                                       painter.drawLine(2, 5, 8, 5);
                                       painter.drawLine(5, 2, 5, 8);
                                       return QIcon(p);
                                   }()};
    return marks[collapsed ? 1 : 0];
}
}  // namespace

FillPace setFillPace(const FillPace& pace)
{
    const FillPace old = fillPace();
    fillPace() = pace;
    return old;
}

// ---- The model the view sees: the shown data rows and the non-fixed columns ----

class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid) : m_grid(grid) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : m_grid->shownRows();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }

    QVariant data(const QModelIndex& index, int role) const override
    {
        const int row = m_grid->gridRowOf(index.row());
        const int col = index.column() + m_grid->m_fixedCols;
        if (row < 0 || row >= m_grid->Rows() || col >= m_grid->Cols())
            return {};
        return cellData(row, col, role);
    }

    QVariant cellData(int row, int col, int role) const
    {
        const FlexGrid::GridRow& r = m_grid->m_data[static_cast<size_t>(row)];
        const FlexGrid::Column& c = m_grid->m_columns[static_cast<size_t>(col)];
        switch (role) {
        case Qt::DisplayRole:
            return c.checkBox ? QVariant() : QVariant(m_grid->DisplayText(row, col));
        case Qt::EditRole:
            return r.cells.at(col);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(c.alignment);
        case Qt::CheckStateRole:
            if (!c.checkBox || r.totalOf != kNoTotal)  // total rows carry no tick box
                return {};
            return text::readBoolean(r.cells.at(col)).value_or(false) ? Qt::Checked : Qt::Unchecked;
        case Qt::BackgroundRole:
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
            if (m_grid->m_outlineBar && r.totalOf >= 0 && col == m_grid->outlineCol())
                return outlineMark(r.collapsed);
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        const int row = m_grid->gridRowOf(index.row());
        const int col = index.column() + m_grid->m_fixedCols;
        if (row < 0 || role != Qt::EditRole)
            return false;
        m_grid->setTextMatrix(row, col, value.toString());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int col = index.column() + m_grid->m_fixedCols;
        if (m_grid->m_editable && col < m_grid->Cols() && !m_grid->m_columns[static_cast<size_t>(col)].checkBox)
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal) {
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

// ---- Editing and check boxes ----

class FlexGridDelegate : public QStyledItemDelegate {
public:
    explicit FlexGridDelegate(FlexGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int row = m_grid->gridRowOf(index.row());
        const int col = index.column() + m_grid->m_fixedCols;
        if (row < 0 || !m_grid->startEdit(row, col))
            return nullptr;
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            line->setAlignment(m_grid->ColAlignment(col));
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        QStyledItemDelegate::setModelData(editor, model, index);
        m_grid->m_editRow = m_grid->gridRowOf(index.row());
        m_grid->m_editCol = index.column() + m_grid->m_fixedCols;
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        const int row = m_grid->gridRowOf(index.row());
        const int col = index.column() + m_grid->m_fixedCols;
        if (row < 0 || !m_grid->ColCheckBox(col) || m_grid->IsSubtotal(row))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!m_grid->m_editable)
            return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* me = static_cast<QMouseEvent*>(event);
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            return true;
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        }
        if (!toggle)
            return false;
        if (m_grid->startEdit(row, col)) {
            const bool ticked = text::readBoolean(m_grid->TextMatrix(row, col)).value_or(false);
            m_grid->setTextMatrix(row, col, ticked ? QStringLiteral("False") : QStringLiteral("True"));
            m_grid->finishEdit(row, col);
        }
        return true;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int col = index.column() + m_grid->m_fixedCols;
        if (!m_grid->ColCheckBox(col)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // A check-box cell: the tick box centred in the cell.
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!(opt.features & QStyleOptionViewItem::HasCheckIndicator)) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, painter, widget);
        QStyleOptionViewItem check = opt;
        QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, widget);
        box.moveCenter(opt.rect.center());
        check.rect = box;
        check.state &= ~QStyle::State_HasFocus;
        check.state |= opt.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
    }

    // The rectangle of the outline mark drawn in a cell.
    QRect decorationRect(const QStyleOptionViewItem& base, const QModelIndex& index) const
    {
        QStyleOptionViewItem opt = base;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        return style->subElementRect(QStyle::SE_ItemViewItemDecoration, &opt, widget);
    }

private:
    FlexGrid* m_grid;
};

// ---- Fitting widths ----

// Measures the shown texts of columns as AutoSize fits them: header cells in the header font,
// bold cells in bold, formatted texts through their format, with room for a sort mark, a tick
// box or an outline mark. A date column's texts repeat: each distinct one is formatted and
// measured once (numbers are formatted as they come, which is cheaper than looking them up).
class FlexGrid::WidthFitter {
public:
    explicit WidthFitter(const FlexGrid& grid)
        : m_grid(grid), m_plain(grid.font()), m_bold(boldFont(grid.font())), m_header(grid.horizontalHeader()->font()),
          m_checkWidth(grid.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &grid)),
          m_markWidth(grid.m_outlineBar ? grid.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &grid) + 8 : 0),
          m_sortRoom(grid.m_headerSort ? 16 : 0), m_outlineCol(grid.outlineCol())
    {
    }

    // The widest text of the column in the rows [from, to) of `rows`, whose first row is grid
    // row `firstRow`.
    int widest(int col, const std::vector<GridRow>& rows, int from, int to, int firstRow)
    {
        const Column& c = m_grid.m_columns[static_cast<size_t>(col)];
        if (m_formats.size() <= static_cast<size_t>(col)) {
            m_formats.resize(static_cast<size_t>(col) + 1);
            m_dateWidths.resize(static_cast<size_t>(col) + 1);
        }
        if (!m_formats[static_cast<size_t>(col)] || m_formatTexts.value(col) != c.format) {
            m_formats[static_cast<size_t>(col)] = std::make_unique<text::TextFormat>(c.format);
            m_formatTexts.insert(col, c.format);
            m_dateWidths[static_cast<size_t>(col)].clear();
        }
        const text::TextFormat& format = *m_formats[static_cast<size_t>(col)];
        QHash<QString, int>& dateWidths = m_dateWidths[static_cast<size_t>(col)];
        int widest = 0;
        const GridRow* before = nullptr;  // the ordinary row before, when it is measured
        for (int i = from; i < to; ++i) {
            const GridRow& r = rows[static_cast<size_t>(i)];
            // A text as in the ordinary row before (a long list repeats its names) measures the same.
            const bool ordinary = r.totalOf == kNoTotal && r.styles.empty();
            if (ordinary && before && r.cells.equals(col, before->cells, col))
                continue;
            before = ordinary && firstRow + i >= m_grid.m_fixedRows ? &r : nullptr;
            if (firstRow + i < m_grid.m_fixedRows) {
                widest = std::max(widest, r.cells.visit(col, [this](auto text) { return m_header.width(text); }) + m_sortRoom);
                continue;
            }
            if (c.checkBox) {
                widest = std::max(widest, m_checkWidth);
                continue;
            }
            const bool isBold = !r.styles.empty() && r.styles[static_cast<size_t>(col)].bold;
            int w;
            if (isBold) {
                const QString shown = format(r.cells.at(col));
                w = m_bold.width(QStringView(shown));
            } else if (c.format.isEmpty()) {
                w = r.cells.visit(col, [this](auto text) { return m_plain.width(text); });
            } else if (!format.isDate()) {
                const QString shown = format(r.cells.at(col));
                w = m_plain.width(QStringView(shown));
            } else {
                const QString raw = r.cells.at(col);
                auto known = dateWidths.constFind(raw);
                if (known == dateWidths.cend())
                    known = dateWidths.insert(raw, m_plain.width(QStringView(format(raw))));
                w = *known;
            }
            if (r.totalOf >= 0 && col == m_outlineCol)
                w += m_markWidth;
            widest = std::max(widest, w);
        }
        return widest;
    }

private:
    static QFont boldFont(QFont font)
    {
        font.setBold(true);
        return font;
    }

    const FlexGrid& m_grid;
    TextWidths m_plain;
    TextWidths m_bold;
    TextWidths m_header;
    int m_checkWidth;
    int m_markWidth;
    int m_sortRoom;
    int m_outlineCol;
    std::vector<std::unique_ptr<text::TextFormat>> m_formats;
    QHash<int, QString> m_formatTexts;
    std::vector<QHash<QString, int>> m_dateWidths;
};

// ---- A fill from a source of rows ----

// The fill in progress: its source, the totals it adds, the group of rows waiting for its total,
// and the widths fitted so far. Rows come in through addRow and wait in `incoming` until the
// slice hands them to the grid.
struct FlexGrid::Fill : GridRowSink {
    Fill(FlexGrid& g, std::unique_ptr<GridRowSource> s, const GroupTotals& t)
        : grid(g), source(std::move(s)), totals(t)
    {
    }

    void addRow(const QAnyStringView* texts, int count) override
    {
        GridRow row;
        row.cells = RowTexts(texts, std::min(count, grid.Cols()), grid.Cols());
        ++handed;
        if (totals.groupOnCol < 0 || totals.totals.isEmpty()) {
            incoming.push_back(std::move(row));
            return;
        }
        if (!group.empty() && !group.front().cells.equals(totals.groupOnCol, row.cells, totals.groupOnCol))
            closeGroup();
        group.push_back(std::move(row));
    }

    // The group's rows and its total row go to the incoming rows.
    void closeGroup()
    {
        if (group.empty())
            return;
        const bool folded = totals.outlineLevel <= 0;
        GridRow total = grid.newTotalRow(totals.groupOnCol, totals.captionCol >= 0 ? totals.captionCol : totals.groupOnCol,
                                         totals.caption,
                                         group.front().cells.at(totals.captionCol >= 0 ? totals.captionCol : totals.groupOnCol));
        for (const GroupTotal& t : totals.totals)
            total.cells.set(t.col, totalText(group, 0, static_cast<int>(group.size()), t.function, t.col, t.format));
        styleTotalRow(total, totals.backColor, totals.bold);
        total.collapsed = folded;
        for (GridRow& row : group) {
            row.folded = folded;
            incoming.push_back(std::move(row));
        }
        group.clear();
        incoming.push_back(std::move(total));
    }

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

// ---- The grid ----

FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), m_model(std::make_unique<FlexGridModel>(this))
{
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, &FlexGrid::fillSlice);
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
    disconnect(top, SIGNAL(sectionEntered(int)), this, SLOT(_q_selectColumn(int)));
    connect(top, &QHeaderView::sectionClicked, this, &FlexGrid::onHeaderClicked);
    connect(top, &QHeaderView::sectionPressed, this, [this](int section) {
        m_mouseRow = m_fixedRows > 0 ? 0 : -1;
        m_mouseCol = section + m_fixedCols;
    });
    connect(top, &QHeaderView::sectionDoubleClicked, this, &FlexGrid::onHeaderDoubleClicked);
    // A width the user drags stays through later refills and sorts.
    connect(top, &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        const int col = section + m_fixedCols;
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
    StopFill();
    rows = std::max(rows, 0);
    if (rows == Rows())
        return;
    if (rows < Rows()) {
        m_data.resize(static_cast<size_t>(rows));
        if (m_row >= rows)
            m_row = m_col = -1;
        if (rows <= m_fixedRows)
            m_scrollToTop = true;
    } else {
        GridRow empty;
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
    for (GridRow& r : m_data) {
        r.cells.resize(cols);
        if (!r.styles.empty())
            r.styles.resize(static_cast<size_t>(cols));
    }
    if (m_col >= cols)
        m_col = cols > m_fixedCols ? cols - 1 : -1;
    if (m_col < 0)
        m_row = -1;
    rowsChanged();
}

void FlexGrid::setFixedRows(int rows)
{
    rows = std::clamp(rows, 0, 1);
    if (rows == m_fixedRows)
        return;
    m_fixedRows = rows;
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
    if (row < m_fixedRows)
        return raw;
    if (c.checkBox)
        return {};
    return text::formatText(raw, c.format);
}

void FlexGrid::AddItem(const QStringList& texts, int at)
{
    if (m_fill)
        FinishFill();
    GridRow r;
    r.cells = RowTexts(texts.constData(), std::min(static_cast<int>(texts.size()), Cols()), Cols());
    const int row = at < 0 || at >= Rows() ? Rows() : at;

    if (row == Rows() && m_redraw && !m_rowsDirty) {
        // Appending while the view is up to date: tell it of the one row.
        if (row >= m_fixedRows) {
            const int modelRow = shownRows();
            m_model->beginAppend(modelRow, modelRow);
            m_data.push_back(std::move(r));
            if (m_identityRows) {
                ++m_shownCount;
            } else {
                m_shown.push_back(row);
                m_modelRowOf.push_back(modelRow);
            }
            m_model->endAppend();
        } else {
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
    if (m_row > row)
        --m_row;
    else if (m_row == row && m_row >= Rows())
        m_row = isDataRow(Rows() - 1) ? Rows() - 1 : -1;
    if (m_row < 0)
        m_col = -1;
    rowsChanged();
}

void FlexGrid::FillList(const QStringList& headers, const QList<QStringList>& rows, const QHash<int, QString>& formats)
{
    startFill(headers);
    m_data.reserve(static_cast<size_t>(rows.size()) + 1);
    for (const QStringList& r : rows)
        AddItem(r);
    finishFill(formats);
}

void FlexGrid::FillList(const QStringList& headers, QSqlQuery& query, const QHash<int, QString>& formats)
{
    const std::vector<QMetaType> types = db::columnTypes(query);
    startFill(headers);
    // The records go straight into the rows, with no list of texts in between.
    const int texts = std::min(static_cast<int>(types.size()), Cols());
    std::vector<QString> values(static_cast<size_t>(texts));
    while (query.next()) {
        for (int i = 0; i < texts; ++i)
            values[static_cast<size_t>(i)] = text::valueText(query.value(i), types[static_cast<size_t>(i)]);
        GridRow r;
        r.cells = RowTexts(values.data(), texts, Cols());
        m_data.push_back(std::move(r));
    }
    rowsChanged();
    finishFill(formats);
}

void FlexGrid::StreamList(const QStringList& headers, std::unique_ptr<GridRowSource> rows, const QHash<int, QString>& formats)
{
    StreamList(headers, std::move(rows), formats, GroupTotals());
}

void FlexGrid::StreamList(const QStringList& headers, std::unique_ptr<GridRowSource> rows, const QHash<int, QString>& formats,
                        const GroupTotals& totals)
{
    stopWithWindow();
    startFill(headers);
    CentreAll();
    for (auto it = formats.begin(); it != formats.end(); ++it)
        setColFormat(it.key(), it.value());
    setFixedRows(1);
    m_fill = std::make_unique<Fill>(*this, std::move(rows), totals);
    // The first screenful at least, and more while the first slice lasts.
    const FillPace pace = fillPace();
    const int screenful = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
    const int maxRows = pace.sliceRows > 0 ? std::max(pace.firstRows, pace.sliceRows) : 0;
    const int minRows = maxRows > 0 ? std::min(std::max(pace.firstRows, screenful), maxRows)
                                    : std::max(pace.firstRows, screenful);
    bool done = false;
    try {
        done = readSlice(QDeadlineTimer(pace.firstMilliseconds), minRows, maxRows);
    } catch (...) {
        m_fill.reset();
        setRedraw(true);
        throw;
    }
    // The widths of what is in, then the rest as it comes.
    m_fill->fitter = std::make_unique<WidthFitter>(*this);
    m_fill->fitted.assign(static_cast<size_t>(Cols()), 0);
    for (int col = 0; col < Cols(); ++col) {
        m_fill->fitted[static_cast<size_t>(col)] = m_fill->fitter->widest(col, m_data, 0, Rows(), 0);
        setColWidth(col, m_fill->fitted[static_cast<size_t>(col)] + kCellPadding);
    }
    m_sortCol = -1;
    if (m_headerSort)
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setRedraw(true);
    m_fill->untold = Rows();
    m_fill->told.start();
    goOnOrEnd(done);
}

// Reads rows from the fill's source into the grid's rows (not yet into the view). True when
// the source has no more rows; then the last group's total is in too.
bool FlexGrid::readSlice(const QDeadlineTimer& deadline, int minRows, int maxRows)
{
    Fill& fill = *m_fill;
    fill.handed = 0;
    const auto takeIncoming = [&] {
        for (GridRow& row : fill.incoming)
            m_data.push_back(std::move(row));
        fill.incoming.clear();
    };
    bool done = false;
    try {
        done = fill.source->read(fill, deadline, minRows, maxRows);
    } catch (...) {
        // The rows handed before the failure stay.
        takeIncoming();
        throw;
    }
    if (done)
        fill.closeGroup();
    takeIncoming();
    return done;
}

void FlexGrid::fillSlice()
{
    if (!m_fill)
        return;
    const FillPace pace = fillPace();
    bool done = false;
    const bool read = toolkit::RunGuarded([&] { done = readSlice(QDeadlineTimer(pace.sliceMilliseconds), 1, pace.sliceRows); });
    if (!read) {
        // The rows read stay; nothing more is read.
        const int untold = m_fill->untold;
        m_fill.reset();
        appendRowsToView(untold);
        return;
    }
    // The view is told of new rows now and then, not after every slice: each telling repaints.
    if (done || pace.showMilliseconds <= 0 || m_fill->told.hasExpired(pace.showMilliseconds)) {
        appendRowsToView(m_fill->untold);
        m_fill->untold = Rows();
        m_fill->told.restart();
    }
    goOnOrEnd(done);
}

void FlexGrid::goOnOrEnd(bool done)
{
    if (done)
        endFill();
    else
        m_fillTimer->start();
}

// Shows the rows from firstRow on, widening the columns that need it.
void FlexGrid::appendRowsToView(int firstRow)
{
    if (m_fill && m_fill->fitter) {
        for (int col = 0; col < Cols(); ++col) {
            int& fitted = m_fill->fitted[static_cast<size_t>(col)];
            const int widest = m_fill->fitter->widest(col, m_data, firstRow, Rows(), 0);
            if (widest > fitted) {
                // A width the user set meanwhile stays.
                const bool asFitted = ColWidth(col) == fitted + kCellPadding;
                fitted = widest;
                if (asFitted)
                    setColWidth(col, fitted + kCellPadding);
            }
        }
    }
    // Rows the view was rebuilt over meanwhile (a row hidden, a group folded) are in it already.
    firstRow = std::max(firstRow, m_mappedRows);
    if (firstRow >= Rows())
        return;
    if (!m_redraw || m_rowsDirty) {
        rowsChanged();
        return;
    }
    m_mappedRows = Rows();
    const int firstModelRow = shownRows();
    int shown = 0;
    for (int r = firstRow; r < Rows(); ++r)
        if (rowShown(r))
            ++shown;
    if (m_identityRows && shown < Rows() - firstRow) {
        // Some of the new rows are not shown (folded): the rows get a map of their own.
        m_shown.resize(static_cast<size_t>(m_shownCount));
        m_modelRowOf.assign(static_cast<size_t>(firstRow), -1);
        for (int i = 0; i < m_shownCount; ++i) {
            m_shown[static_cast<size_t>(i)] = i + m_fixedRows;
            m_modelRowOf[static_cast<size_t>(i + m_fixedRows)] = i;
        }
        m_identityRows = false;
    }
    if (!m_identityRows)
        m_modelRowOf.resize(m_data.size(), -1);
    if (shown == 0)
        return;
    m_model->beginAppend(firstModelRow, firstModelRow + shown - 1);
    if (m_identityRows) {
        m_shownCount += shown;
    } else {
        for (int r = firstRow; r < Rows(); ++r) {
            if (!rowShown(r))
                continue;
            m_modelRowOf[static_cast<size_t>(r)] = static_cast<int>(m_shown.size());
            m_shown.push_back(r);
        }
    }
    m_model->endAppend();
}

void FlexGrid::endFill()
{
    m_fill.reset();
    m_fillTimer->stop();
    emit FillFinished();
}

void FlexGrid::StopFill()
{
    m_fill.reset();
    if (m_fillTimer)
        m_fillTimer->stop();
}

void FlexGrid::FinishFill()
{
    if (!m_fill)
        return;
    toolkit::Hourglass hourglass;
    m_fillTimer->stop();
    const int untold = m_fill->untold;
    try {
        while (!readSlice(QDeadlineTimer(QDeadlineTimer::Forever), 1, 0)) {
        }
    } catch (...) {
        m_fill.reset();
        appendRowsToView(untold);
        throw;
    }
    appendRowsToView(untold);
    endFill();
}

void FlexGrid::startFill(const QStringList& headers)
{
    StopFill();
    setRedraw(false);
    setRows(0);
    setFixedCols(0);
    setCols(static_cast<int>(headers.size()));
    AddItem(headers);
}

void FlexGrid::stopWithWindow()
{
    // A closed window reads nothing more: the fill stops when the window holding the grid closes.
    for (QObject* holder = parent(); holder; holder = holder->parent())
        if (auto* window = qobject_cast<toolkit::ChildWindow*>(holder)) {
            connect(window, &toolkit::ChildWindow::closing, this, &FlexGrid::StopFill, Qt::UniqueConnection);
            return;
        }
}

void FlexGrid::finishFill(const QHash<int, QString>& formats)
{
    CentreAll();
    for (auto it = formats.begin(); it != formats.end(); ++it)
        setColFormat(it.key(), it.value());
    setFixedRows(1);
    AutoSize();
    // The rows are in the order given: no column is marked as sorted.
    m_sortCol = -1;
    if (m_headerSort)
        horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    setRedraw(true);
}

// ---- Columns ----

QString FlexGrid::ColFormat(int col) const
{
    return col >= 0 && col < Cols() ? m_columns[static_cast<size_t>(col)].format : QString();
}

void FlexGrid::setColFormat(int col, const QString& format)
{
    if (col < 0 || col >= Cols())
        return;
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
    if (m_rowsDirty)
        return;
    if (col < m_fixedCols)
        verticalHeader()->setFixedWidth(pixels);
    else
        horizontalHeader()->resizeSection(modelColOf(col), pixels);
}

void FlexGrid::AutoSize(int firstCol, int lastCol)
{
    if (lastCol < 0 || lastCol >= Cols())
        lastCol = Cols() - 1;
    firstCol = std::max(firstCol, 0);
    WidthFitter fitter(*this);
    for (int col = firstCol; col <= lastCol; ++col)
        setColWidth(col, fitter.widest(col, m_data, 0, Rows(), 0) + kCellPadding);
}

// ---- Rows and cells ----

bool FlexGrid::RowHidden(int row) const
{
    return row >= 0 && row < Rows() && m_data[static_cast<size_t>(row)].hidden;
}

void FlexGrid::setRowHidden(int row, bool hidden)
{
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

void FlexGrid::setCellFontBold(int row1, int col1, int row2, int col2, bool bold)
{
    setCellStyle(row1, col1, row2, col2, [&](CellStyle& s) { s.bold = bold; });
}

void FlexGrid::setCellStyle(int row1, int col1, int row2, int col2, const std::function<void(CellStyle&)>& change)
{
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
        m_settingCurrent = true;
        selectionModel()->clearCurrentIndex();
        clearSelection();
        m_settingCurrent = false;
        m_row = m_col = -1;
        return;
    }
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
    const QModelIndex index = m_rowsDirty ? QModelIndex() : indexOf(row, col);
    if (index.isValid()) {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);  // raises AfterRowColChange
        return;
    }
    // A hidden row, or rows not shown yet: the current cell moves all the same.
    const int oldRow = m_row;
    const int oldCol = m_col;
    m_row = row;
    m_col = col;
    emit AfterRowColChange(oldRow, oldCol, row, col);
}

void FlexGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    if (m_settingCurrent || !current.isValid())
        return;
    const int row = gridRowOf(current.row());
    const int col = current.column() + m_fixedCols;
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
    int col = m_fixedCols;
    while (col < Cols() && m_columns[static_cast<size_t>(col)].hidden)
        ++col;
    const QModelIndex index = indexOf(row, col);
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
    if (m_fill)
        FinishFill();
    if (col < 0 || col >= Cols() || Rows() <= m_fixedRows)
        return;
    // One kind of comparison for the whole column keeps the order consistent: numbers when
    // every filled cell reads as one, dates when every filled cell is a date, else texts.
    const int first = m_fixedRows;
    const int count = Rows() - first;
    std::vector<QString> texts(static_cast<size_t>(count));
    std::vector<std::optional<double>> numbers(static_cast<size_t>(count));
    std::vector<std::optional<qint64>> dates(static_cast<size_t>(count));  // milliseconds since day 0
    bool allNumbers = true;
    bool allDates = true;
    for (int i = 0; i < count; ++i) {
        const QString& text = texts[static_cast<size_t>(i)] = m_data[static_cast<size_t>(first + i)].cells.at(col);
        if (text.isEmpty())
            continue;
        if (allNumbers && !(numbers[static_cast<size_t>(i)] = text::readRegionalNumber(text)))
            allNumbers = false;
        QDate date;
        QTime time;
        if (allDates && text::readDate(text, date, time))
            dates[static_cast<size_t>(i)] = date.toJulianDay() * 86400000 + time.msecsSinceStartOfDay();
        else
            allDates = false;
    }
    auto less = [&](int a, int b) {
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
    if (order == Qt::AscendingOrder)
        std::stable_sort(order_.begin(), order_.end(), less);
    else
        std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return less(b, a); });

    std::vector<GridRow> sorted;
    sorted.reserve(m_data.size());
    for (int r = 0; r < first; ++r)
        sorted.push_back(std::move(m_data[static_cast<size_t>(r)]));
    int newCurrent = m_row;
    for (int i = 0; i < count; ++i) {
        const int from = first + order_[static_cast<size_t>(i)];
        if (from == m_row)
            newCurrent = first + i;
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
    m_redraw = redraw;
    if (!redraw)
        return;
    if (m_rowsDirty)
        refreshView();
    else
        viewport()->update();
}

// ---- Totals ----

QString FlexGrid::totalText(const std::vector<GridRow>& rows, int from, int to, SubtotalFunction function, int totalCol,
                           const QString& format)
{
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
    if (function == SubtotalFunction::Average) {
        if (numbers == 0)
            return QString();
        sum /= numbers;
    }
    return format.isEmpty() ? text::plainNumber(sum) : text::formatNumber(sum, format);
}

FlexGrid::GridRow FlexGrid::newTotalRow(int group, int captionCol, const QString& caption, const QString& groupText) const
{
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
    row.styles.assign(static_cast<size_t>(row.cells.size()), CellStyle {backColor, bold});
}

void FlexGrid::Subtotal(SubtotalFunction function, int groupOnCol, int totalCol, const QString& format,
                        const QColor& backColor, bool bold, const QString& caption, int captionColumn)
{
    if (m_fill)
        FinishFill();
    if (totalCol < 0 || totalCol >= Cols() || groupOnCol >= Cols() || captionColumn >= Cols())
        return;
    const int group = groupOnCol < 0 ? kGrandTotal : groupOnCol;
    const int captionCol = captionColumn >= 0 ? captionColumn : (groupOnCol < 0 ? 0 : groupOnCol);

    std::vector<GridRow> out;
    out.reserve(m_data.size() + 16);
    std::vector<int> newIndex(m_data.size(), -1);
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
    if (!IsSubtotal(totalRow) || m_data[static_cast<size_t>(totalRow)].totalOf < 0)
        return;
    m_data[static_cast<size_t>(totalRow)].collapsed = collapsed;
    refold();
    rowsChanged();
}

// Folds the rows of every group whose total row is collapsed: the ordinary rows right above it.
void FlexGrid::refold()
{
    int runStart = m_fixedRows;
    for (int r = m_fixedRows; r < Rows(); ++r) {
        GridRow& row = m_data[static_cast<size_t>(r)];
        if (row.totalOf == kNoTotal)
            continue;
        for (int i = runStart; i < r; ++i)
            m_data[static_cast<size_t>(i)].folded = row.totalOf >= 0 && row.collapsed;
        runStart = r + 1;
    }
    for (int i = runStart; i < Rows(); ++i)
        m_data[static_cast<size_t>(i)].folded = false;
}

int FlexGrid::outlineCol() const
{
    for (int c = m_fixedCols; c < Cols(); ++c)
        if (!m_columns[static_cast<size_t>(c)].hidden)
            return c;
    return -1;
}

// ---- Printing ----

void FlexGrid::PrintGrid(QPrinter& printer)
{
    if (m_fill)
        FinishFill();
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const double scale = static_cast<double>(printer.logicalDpiX()) / std::max(logicalDpiX(), 1);
    painter.setFont(font());
    const QFontMetrics fm(painter.font(), &printer);
    const int rowHeight = fm.height() + static_cast<int>(6 * scale);
    const QRect page = painter.viewport();

    std::vector<int> columns;  // in the order shown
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
            QFont f = painter.font();
            f.setBold(!header && CellFontBold(row, col));
            painter.setFont(f);
            painter.setPen(Qt::black);
            QString text = DisplayText(row, col);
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
    for (int r = m_fixedRows; r < Rows(); ++r) {
        if (!rowShown(r))
            continue;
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
    m_mouseRow = index.isValid() ? gridRowOf(index.row()) : -1;
    m_mouseCol = columnAt(pos.x()) >= 0 ? columnAt(pos.x()) + m_fixedCols : -1;
    if (m_outlineBar && index.isValid() && event->button() == Qt::LeftButton) {
        const int row = gridRowOf(index.row());
        if (row >= 0 && m_data[static_cast<size_t>(row)].totalOf >= 0 && index.column() + m_fixedCols == outlineCol() &&
            outlineMarkRect(index).contains(pos)) {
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
    m_mouseRow = m_fixedRows > 0 ? 0 : -1;
    m_mouseCol = section + m_fixedCols;
    emit DblClick();
}

void FlexGrid::onHeaderClicked(int section)
{
    if (!m_headerSort)
        return;
    const int col = section + m_fixedCols;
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
        m_editRow = m_editCol = -1;
        finishEdit(row, col);
    }
}

bool FlexGrid::startEdit(int row, int col)
{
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
    option.rect = visualRect(index);
    const auto* delegate = static_cast<const FlexGridDelegate*>(itemDelegate());
    return delegate->decorationRect(option, index).adjusted(-2, -2, 2, 2);
}

// ---- Rows shown and the view ----

bool FlexGrid::rowShown(int row) const
{
    const GridRow& r = m_data[static_cast<size_t>(row)];
    return !r.hidden && !r.folded;
}

int FlexGrid::modelRowOf(int row) const
{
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

QModelIndex FlexGrid::indexOf(int row, int col) const
{
    const int modelRow = modelRowOf(row);
    if (modelRow < 0 || col < m_fixedCols || col >= Cols())
        return {};
    return m_model->index(modelRow, modelColOf(col));
}

void FlexGrid::cellChanged(int row, int col)
{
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
    std::vector<int>().swap(m_shown);
    std::vector<int>().swap(m_modelRowOf);
    m_mappedRows = Rows();
    m_identityRows = allShown;
    m_shownCount = allShown ? std::max(0, Rows() - m_fixedRows) : 0;
    if (allShown)
        return;
    m_shown.reserve(m_data.size());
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
    const QByteArray headerState = oldColumns == newColumns ? horizontalHeader()->saveState() : QByteArray();
    const int hScroll = horizontalScrollBar()->value();
    const int vScroll = m_scrollToTop ? 0 : verticalScrollBar()->value();

    m_settingCurrent = true;
    m_refreshing = true;
    m_model->beginReset();
    rebuildRowMap();
    m_rowsDirty = false;
    m_model->endReset(newColumns);
    if (!headerState.isEmpty())
        horizontalHeader()->restoreState(headerState);
    applyColumnSettings();
    applyHeaderVisibility();

    if (!isDataRow(m_row) || m_col < 0 || m_col >= Cols())
        m_row = m_col = -1;
    const QModelIndex current = m_row >= 0 ? indexOf(m_row, std::max(m_col, m_fixedCols)) : QModelIndex();
    if (current.isValid()) {
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == QAbstractItemView::SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(current, flags);
    }
    m_settingCurrent = false;
    m_refreshing = false;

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
        if (c.width >= 0)
            horizontalHeader()->resizeSection(modelColOf(col), c.width);
    }
    if (m_fixedCols > 0 && Cols() > 0 && m_columns[0].width >= 0)
        verticalHeader()->setFixedWidth(m_columns[0].width);
}

void FlexGrid::applyHeaderVisibility()
{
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
    if (m_fixedCols > 0 && m_fixedRows > 0 && Rows() > 0 && Cols() > 0) {
        option.text = m_data[0].cells.at(0);
        option.textAlignment = m_columns[0].fixedAlignment;
    }
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
    return true;
}

}  // namespace grid
