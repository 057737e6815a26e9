// Filling the grid: the list fills (FillList, from lists of texts or straight from a query's
// records), the fill from a source of rows that reads as it shows (StreamList: the first
// screenful at once, the rest in slices between turns of the event loop, stopped, finished or
// ended), and the fitting of column widths to their widest shown text (AutoSize, and the
// widening of the columns while a fill goes on), with the pace of every grid's fills.
#include "grid/FlexGridParts.h"

#include "toolkit/ChildWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include "db/Database.h"

#include <QHeaderView>
#include <QSqlQuery>
#include <QTimer>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>

namespace grid {

namespace {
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
}  // namespace

FillPace setFillPace(const FillPace& pace)
{
    const FillPace old = fillPace();
    fillPace() = pace;
    return old;
}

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
            m_shapeWidths.resize(static_cast<size_t>(col) + 1);
        }
        if (!m_formats[static_cast<size_t>(col)] || m_formatTexts.value(col) != c.format) {
            m_formats[static_cast<size_t>(col)] = std::make_unique<text::TextFormat>(c.format);
            m_formatTexts.insert(col, c.format);
            m_dateWidths[static_cast<size_t>(col)].clear();
            m_shapeWidths[static_cast<size_t>(col)].clear();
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
                w = numberWidth(col, r.cells, format);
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
    // The width of a text shown through a format that is not a date's. A plain number that
    // the format shows unrounded, digit by digit, is as wide as every number of its shape (its
    // sign, its digits and point where they are, a 0 as a 0 and every other digit alike) while
    // the digits 1 to 9 are as wide as one another, as in most fonts: each shape is formatted
    // and measured once. Any other text is formatted and measured.
    int numberWidth(int col, const RowTexts& cells, const text::TextFormat& format)
    {
        const int places = format.placedDecimals();
        char shape[kLongestShape];
        int n = places >= 0 && digitsAlike() ? cells.visit(col, [&](auto text) { return shapeOf(text, places, shape); }) : 0;
        if (n == 0)
            return m_plain.width(QStringView(format(cells.at(col))));
        auto& widths = m_shapeWidths[static_cast<size_t>(col)];
        const std::string key(shape, size_t(n));
        if (const auto known = widths.find(key); known != widths.end())
            return known->second;
        const int w = m_plain.width(QStringView(format(cells.at(col))));
        if (widths.size() < kShapesRemembered)
            widths.emplace(key, w);
        return w;
    }

    // The shape of a plain number text ("-12.5" is "-11.1") in `out`, its length; 0 for any
    // other text or one with more than `places` decimals.
    template <class Text>
    static int shapeOf(Text text, int places, char* out)
    {
        const qsizetype size = text.size();
        if (size == 0 || size > kLongestShape)
            return 0;
        qsizetype i = 0;
        int n = 0;
        if (QChar(text[0]) == u'-') {
            out[n++] = '-';
            ++i;
        }
        int digits = 0;
        int decimals = -1;  // none until the point
        for (; i < size; ++i) {
            const char16_t c = QChar(text[i]).unicode();
            if (c >= u'0' && c <= u'9') {
                out[n++] = c == u'0' ? '0' : '1';
                ++digits;
                if (decimals >= 0)
                    ++decimals;
            } else if (c == u'.' && decimals < 0 && digits > 0) {
                out[n++] = '.';
                decimals = 0;
            } else {
                return 0;
            }
        }
        if (digits == 0 || digits > 15 || decimals == 0 || decimals > places)
            return 0;
        return n;
    }

    bool digitsAlike()
    {
        if (m_digitsAlike < 0) {
            m_digitsAlike = 1;
            const int one = m_plain.width(QLatin1StringView("1"));
            for (const char d : {'2', '3', '4', '5', '6', '7', '8', '9'})
                if (m_plain.width(QLatin1StringView(&d, 1)) != one)
                    m_digitsAlike = 0;
        }
        return m_digitsAlike == 1;
    }

    static constexpr int kLongestShape = 32;
    static constexpr size_t kShapesRemembered = 4096;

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
    std::vector<std::unordered_map<std::string, int>> m_shapeWidths;  // of each number shape shown
    int m_digitsAlike = -1;  // unknown yet
};

void FlexGrid::AutoSize(int firstCol, int lastCol)
{
    if (lastCol < 0 || lastCol >= Cols())
        lastCol = Cols() - 1;
    firstCol = std::max(firstCol, 0);
    WidthFitter fitter(*this);
    for (int col = firstCol; col <= lastCol; ++col)
        setColWidth(col, fitter.widest(col, m_data, 0, Rows(), 0) + kCellPadding);
}

// ---- A fill from a source of rows ----

FlexGrid::Fill::Fill(FlexGrid& g, std::unique_ptr<GridRowSource> s, const GroupTotals& t)
    : grid(g), source(std::move(s)), totals(t)
{
}

FlexGrid::Fill::~Fill() = default;

void GridRowSink::addRow(RowTexts&& row)
{
    QVarLengthArray<QAnyStringView, 16> texts(row.size());
    for (int c = 0; c < row.size(); ++c)
        texts[c] = row.visit(c, [](auto text) { return QAnyStringView(text); });
    addRow(texts.constData(), row.size());
}

void FlexGrid::Fill::addRow(const QAnyStringView* texts, int count)
{
    addRow(RowTexts(texts, std::min(count, grid.Cols()), grid.Cols()));
}

void FlexGrid::Fill::addRow(RowTexts&& cells)
{
    GridRow row;
    row.cells = std::move(cells);
    if (row.cells.size() != grid.Cols())
        row.cells.resize(grid.Cols());
    ++handed;
    if (totals.groupOnCol < 0 || totals.totals.isEmpty()) {
        incoming.push_back(std::move(row));
        return;
    }
    if (!group.empty() && !group.front().cells.equals(totals.groupOnCol, row.cells, totals.groupOnCol))
        closeGroup();
    group.push_back(std::move(row));
}

void FlexGrid::Fill::closeGroup()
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

// ---- The fills ----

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

}  // namespace grid
