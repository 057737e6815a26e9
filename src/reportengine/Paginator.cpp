/*
 * Turns a report definition and its rows into pages of drawing operations. The layout first runs
 * ahead in counting mode, where it works out page breaks, evaluates formulas and keeps a saved
 * state per page, but draws nothing. A page that is asked for is then made by going back to its
 * saved state and running the same steps again with drawing switched on. PageLayout is the outer
 * face and passes its calls to Layouter, so advance() has to finish a page before page() can
 * return it. Both passes must reach the same page breaks, so the definition and the rows must stay
 * unchanged while a layout is in use.
 */
#include "reportengine/Paginator.h"

#include "reportengine/Formula.h"
#include "reportengine/ReportPainter.h"
#include "reportengine/RowStore.h"
#include "toolkit/PicturePath.h"
#include "session/MainMod.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <unordered_map>

#include <vector>

namespace reportengine {

// Collects the texts in the order they were laid down; lines, boxes, pictures and barcodes are
// passed over.
QStringList Page::texts() const
{
    QStringList out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text)
            out << op.text;
    return out;
}

QStringList Page::textsOf(const QString& objectName) const
{
    QStringList out;
    for (const DrawOp& op : ops)
        if (op.kind == DrawOp::Text && op.object == objectName)
            out << op.text;
    return out;
}

namespace {

// The smallest size a long company name is written at.
constexpr double kSmallestName = 6.0;

const QLocale& numberLocale()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

// Holds for the number types other than double and float, which formatValue prints without
// decimals.
bool isWholeNumberType(const QVariant& v)
{
    return isNumber(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

}  // namespace

// Auto is first resolved to a concrete format, from the field's declared type or, for String, from
// the type of the value itself; the second switch then does the formatting. A null value gives an
// empty text whatever the format.
QString formatValue(const QVariant& value, Format format, FieldType type)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (format == Format::Auto) {
        switch (type) {
        case FieldType::Int32: format = Format::Integer; break;
        case FieldType::Date:
        case FieldType::DateTime: format = Format::Date; break;
        case FieldType::Boolean: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case FieldType::Blob: return {};
        case FieldType::Number: format = Format::Decimal2; break;
        case FieldType::String:
            // Formula values and untyped fields: by what the value is.
            if (value.typeId() == QMetaType::Bool)
                return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            if (value.typeId() == QMetaType::Double)
                format = Format::Decimal2;
            else if (isWholeNumberType(value))
                format = Format::Integer;
            else if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime)
                format = Format::Date;
            else
                return value.toString();
            break;
        }
    }
    const QLocale& loc = numberLocale();
    switch (format) {
    case Format::Auto:
    case Format::Text: return value.toString();
    // Rounds to the nearest whole number and writes no thousands separators: 1234.5 becomes
    // "1235", while Decimal2 gives "1,234.50".
    case Format::Integer: return QString::number(qRound64(value.toDouble()));
    case Format::Decimal2: return loc.toString(value.toDouble(), 'f', 2);
    case Format::Money: {
        const double v = value.toDouble();
        const QString s = QLatin1Char('$') + loc.toString(qAbs(v), 'f', 2);
        // Negative amounts stand in parentheses without a minus sign: -12.5 becomes "($12.50)".
        // The small threshold keeps an amount such as -0.004, which rounds to zero, from being
        // written as "($0.00)".
        return v < -0.0049 ? QLatin1Char('(') + s + QLatin1Char(')') : s;
    }
    case Format::Date: {
        const QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        // A value that is not a date falls back to its plain text instead of vanishing.
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : value.toString();
    }
    case Format::DateTime: {
        const QDateTime d = value.toDateTime();
        return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy hh:mm AP")) : value.toString();
    }
    case Format::YesNo: {
        // A value that is not a boolean counts as yes when it converts to a non-zero number, so a
        // text that is no number gives "No".
        const bool yes = value.typeId() == QMetaType::Bool ? value.toBool() : value.toDouble() != 0.0;
        return yes ? QStringLiteral("Yes") : QStringLiteral("No");
    }
    }
    return value.toString();
}

// Lays out one report: the formula context for the current row, the groups, and the bands.
// The layout goes step by step (the report's start, each row, the report's end); a page is
// made again by going back to the state before the step that began it.
class Layouter : public FormulaContext {
public:
    // Keeps references to the definition and the rows, so both must outlive the layouter. Formulas
    // are parsed here, so a malformed one throws before any page is begun. The name maps must be
    // filled before buildGroups() and the object look-up, which both go through fieldIndex().
    Layouter(const ReportDefinition& d, const RowStore& rows) : m_def(d), m_rows(rows)
    {
        // A name that two fields share names the first, as the definition's own look-up has
        // it; the later one is reached by its position.
        for (int i = d.fields.size() - 1; i >= 0; --i)
            m_fieldByName.insert(d.fields.at(i).name.toLower(), i);
        for (int i = 0; i < d.formulas.size(); ++i) {
            m_formulaByName.insert(d.formulas.at(i).name.toLower(), i);
            m_formulas.push_back(Formula::parse(d.formulas.at(i).text));
        }
        buildGroups();
        for (const Section* s : d.sections())
            for (const ReportObject& obj : s->objects)
                m_objectField.emplace(&obj, objectFieldByName(obj));
        // The body runs from m_top to m_footerTop; the page footer's height is held back on a page
        // whether or not its band draws anything.
        const QSizeF paper = d.page.sizePoints();
        m_top = d.page.margin;
        m_footerTop = paper.height() - d.page.margin - d.pageFooter.height;
        const int levels = int(d.groups.size());
        m_s.hidden.resize(levels);
        m_s.groupsShown.resize(levels);
        m_s.open.resize(levels);
        // QVarLengthArray::resize() leaves plain values uninitialised, so the arrays are filled by
        // hand.
        std::fill(m_s.hidden.begin(), m_s.hidden.end(), char(0));
        std::fill(m_s.open.begin(), m_s.open.end(), char(0));
        std::fill(m_s.groupsShown.begin(), m_s.groupsShown.end(), 0);
    }

    const PageSetup& setup() const { return m_def.page; }
    bool complete() const { return m_complete; }
    // The page begun last may still take more rows and has no footer yet, so it counts as finished
    // only when the whole layout is complete.
    int finishedPages() const { return m_complete ? m_pagesStarted : qMax(0, m_pagesStarted - 1); }

    // Runs steps until the given number of further pages is finished, the report ends or the
    // deadline passes; zero or less means no page limit. With 3 pages finished and pages = 2 it
    // stops at 5, or beyond if one step finishes several. The deadline is looked at between steps,
    // so a call makes at least one step even when the time is already up.
    bool advance(int pages, const QDeadlineTimer& deadline)
    {
        const int until = finishedPages() + pages;
        do {
            step();
        } while (!m_complete && (pages <= 0 || finishedPages() < until) && !deadline.hasExpired());
        return m_complete;
    }

    // Makes one finished page again from its checkpoint. The steps before the page's beginning and
    // after its end may run too, but emitSection() draws only while the page being filled is
    // m_target. The counting state is put back afterwards, also on an exception, so that advance()
    // can go on where it stood.
    Page page(int index)
    {
        if (index < 0 || index >= finishedPages())
            throw ReportError(QStringLiteral("The report %1 has no page %2 laid out.").arg(m_def.name).arg(index + 1));
        const State saved = m_s;
        const State savedStart = m_stepStart;
        m_counting = false;
        m_target = index;
        m_current = Page();
        m_pageNumberOps.clear();
        // The checkpoint is the state before the whole step that began the page, so m_s.page is
        // still lower than index here and the step has to run again to reach it.
        m_s = m_checkpoints[size_t(index)];
        const auto restore = [&] {
            m_s = saved;
            m_stepStart = savedStart;
            m_counting = true;
        };
        try {
            // A page's footer is drawn by the step that begins the next page, or by the final
            // step, so the loop goes on until the page number has moved past index or the end step
            // has run.
            while (m_s.page <= index && m_s.next <= m_rows.rowCount())
                step();
        } catch (...) {
            restore();
            throw;
        }
        restore();
        Page out = std::move(m_current);
        m_current = Page();
        // Page numbers are filled in last, at the places noted in m_pageNumberOps while the page
        // was drawn.
        for (int op : m_pageNumberOps)
            out.ops[op].text = pageNumberText(index);
        return out;
    }

    // ---- FormulaContext ----
    QVariant field(const QString& name) const override
    {
        const int i = fieldIndex(name);
        if (i < 0)
            throw ReportError(QStringLiteral("The report %1 has no field {%2}.").arg(m_def.name, name));
        return valueAt(i);
    }

    QVariant formula(const QString& name) const override
    {
        const auto it = m_formulaByName.constFind(name.toLower());
        if (it == m_formulaByName.cend())
            throw ReportError(QStringLiteral("The report %1 has no formula {@%2}.").arg(m_def.name, name));
        // Formulas may nest 32 deep; one more is taken as a formula that reaches itself. The
        // counter goes back to 0 because the exception skips the decrements of the calls above.
        // Other errors skip them too, which is why the outermost callers set m_depth to 0 before
        // evaluating.
        if (++m_depth > 32) {
            m_depth = 0;
            throw ReportError(QStringLiteral("The formula {@%1} of the report %2 refers to itself.").arg(name, m_def.name));
        }
        const QVariant v = m_formulas[size_t(*it)].evaluate(*this);
        --m_depth;
        return v;
    }

    // Adds up or counts over the whole report or over the group that holds m_row, and keeps the
    // result. Count takes the values that are not null, so a formula giving 0 or false still
    // counts.
    QVariant summary(const QString& function, const QString& fieldName, const QString& groupField) const override
    {
        const bool ofFormula = fieldName.startsWith(QLatin1Char('@'));
        const int f = ofFormula ? m_formulaByName.value(fieldName.mid(1).toLower(), -1) : fieldIndex(fieldName);
        if (f < 0 && ofFormula)
            throw ReportError(QStringLiteral("The report %1 has no formula {%2}.").arg(m_def.name, fieldName));
        if (f < 0)
            throw ReportError(QStringLiteral("The report %1 has no field {%2}.").arg(m_def.name, fieldName));
        int level = -1;
        int first = 0, last = m_rows.rowCount() - 1;
        if (!groupField.isEmpty()) {
            const int g = fieldIndex(groupField);
            for (int k = 0; k < m_def.groups.size(); ++k)
                if (fieldIndex(m_def.groups.at(k).keyField) == g && g >= 0)
                    level = k;
            if (level < 0)
                throw ReportError(QStringLiteral("The report %1 is not grouped on {%2}.").arg(m_def.name, groupField));
            // Without a current row, as in a report with no rows, there is no group to add up.
            if (m_row < 0)
                return 0.0;
            const auto& range = m_groupRange[size_t(level)][size_t(m_groupId[size_t(level)][size_t(m_row)])];
            first = range.first;
            last = range.second;
        }
        // The first row is enough to tell the groups of one level apart. Field 3 summed at level 0
        // over a group starting at row 12 has the key "sum|3|0|12"; formula 2 over the whole
        // report has "sum|@2|-1|0". The @ keeps a formula's position from being mistaken for a
        // field's.
        const QString key = QStringLiteral("%1|%2%3|%4|%5").arg(function, ofFormula ? QStringLiteral("@") : QString()).arg(f).arg(level).arg(first);
        const auto cached = m_summaryCache.constFind(key);
        if (cached != m_summaryCache.cend())
            return *cached;
        double result = 0.0;
        const int savedRow = m_row;
        const int savedDepth = m_depth;
        const bool count = function == QLatin1String("count");
        for (int r = first; r <= last; ++r) {
            if (ofFormula) {
                // The formula reads its fields through m_row, so the row is moved along here and
                // put back after the loop. m_depth is not reset, so a formula that sums itself
                // still runs into the nesting limit.
                m_row = r;
                const QVariant v = formula(fieldName.mid(1));
                if (count)
                    result += v.isNull() ? 0 : 1;
                else
                    result += v.isNull() ? 0.0 : v.toDouble();
            } else if (count) {
                result += m_rows.isNull(r, f) ? 0 : 1;
            } else {
                result += m_rows.number(r, f);
            }
        }
        m_row = savedRow;
        m_depth = savedDepth;
        m_summaryCache.insert(key, result);
        return result;
    }

private:
    // Where the layout stands between two steps.
    struct State {
        int next = -1;  // the next step: -1 the report's start, a row, or the row count for the end
        int page = -1;  // the page being filled
        double y = 0;
        bool bodyPlaced = false;
        int lastRow = -1;
        bool startNumbering = false;  // the next band placed starts a group's own page count
        QVarLengthArray<char, 8> hidden;       // per group level: the current group is hidden
        QVarLengthArray<int, 8> groupsShown;   // per group level: groups shown so far
        QVarLengthArray<char, 8> open;         // per group level: its header placed, its footer not yet
    };

    bool emitting() const { return !m_counting && m_s.page == m_target; }

    // One unit of layout: the start, one row, or the end. The state is copied before anything
    // moves, because a page begun during the step takes that copy as its checkpoint. next goes up
    // last, so a step that throws leaves it unchanged.
    void step()
    {
        const int n = m_rows.rowCount();
        m_stepStart = m_s;
        if (m_s.next < 0) {
            m_def.labels.isSet() ? startLabels() : start();
        } else if (m_s.next < n) {
            m_def.labels.isSet() ? labelRow(m_s.next) : row(m_s.next);
        } else {
            if (!m_def.labels.isSet())
                finish();
            if (m_counting)
                m_complete = true;
        }
        ++m_s.next;
    }

    // On the first page the report header stands above the page header, so newPage() is told not
    // to place the page header itself. An empty report passes row -1.
    void start()
    {
        const int first = m_rows.rowCount() > 0 ? 0 : -1;
        newPage(first, /*first*/ true);
        place(m_def.reportHeader, first);
        placePageHeader(first);
    }

    // Closes the groups that ended with the row before, opens the ones that start here, then
    // places the detail. With two levels where only the inner key changes, changed is 1 and the
    // outer group stays open; at row 0 it is 0 and nothing is closed.
    void row(int r)
    {
        const int levels = int(m_def.groups.size());
        int changed = levels;  // the outermost level whose group starts at this row
        for (int k = 0; k < levels; ++k) {
            if (r == 0 || m_groupId[size_t(k)][size_t(r)] != m_groupId[size_t(k)][size_t(r - 1)]) {
                changed = k;
                break;
            }
        }
        // The footers are laid out with the previous row, the last one of their groups, so their
        // fields and sums belong to the group that ended.
        if (r > 0)
            closeGroups(changed, r - 1);
        for (int k = changed; k < levels; ++k)
            m_s.open[k] = 0;
        for (int k = changed; k < levels; ++k) {
            const Group& g = m_def.groups.at(k);
            const bool outerHidden = k > 0 && m_s.hidden[k - 1];
            // A group inside a hidden group is hidden as well, without evaluating its own formula.
            // The flag holds until the group at this level changes.
            m_s.hidden[k] = outerHidden || (!g.suppressFormula.isEmpty() && isTrue(evalAt(g.suppressFormula, r)));
            if (m_s.hidden[k])
                continue;
            // The first group shown at this level stays on the current page, so no page is left
            // with only its headers.
            if (g.newPageBefore && m_s.groupsShown[k] > 0)
                newPage(r);
            ++m_s.groupsShown[k];
            if (g.ownPageNumbers)
                m_s.startNumbering = true;
            place(g.header, r);
            // Set after the header is placed: if the header had to move to a new page, the group's
            // continued header must not appear above it.
            m_s.open[k] = 1;
        }
        // Hiding passes inwards, so the innermost flag speaks for all levels.
        if (levels == 0 || !m_s.hidden[levels - 1])
            place(m_def.detail, r);
    }

    void finish()
    {
        const int n = m_rows.rowCount();
        if (n > 0)
            closeGroups(0, n - 1);
        // The report footer is laid out on the last row, so that its formulas have a row to read.
        // No page follows, so finishPage() is called directly for the last page's footer.
        place(m_def.reportFooter, n > 0 ? n - 1 : -1);
        finishPage();
    }

    // Labels: the detail of each row in the next cell of the grid, across then down.
    void startLabels() { beginPage(); }

    // The cell follows from the row number alone. On a grid 3 across and 10 down, row 34 has slot
    // 4: second column, second line of the second sheet. across and down must both be at least 1,
    // as the code divides by them.
    void labelRow(int r)
    {
        const LabelGrid& grid = m_def.labels;
        const int perSheet = grid.across * grid.down;
        const int slot = r % perSheet;
        if (r > 0 && slot == 0)
            beginPage();
        // Checked after the sheet change, so a suppressed row leaves its cell empty and still
        // begins a new sheet when it is the first of one.
        if (!m_def.detail.suppressFormula.isEmpty() && isTrue(evalAt(m_def.detail.suppressFormula, r)))
            return;
        const double x = m_def.page.margin + (slot % grid.across) * (grid.cell.width() + grid.columnGap);
        const double y = m_def.page.margin + (slot / grid.across) * (grid.cell.height() + grid.rowGap);
        emitSection(m_def.detail, y, r, x);
    }

    // "Page N of M" of a page: counted from the start of its numbering (the report, or a group
    // that numbers its own pages) to the page before the next start.
    QString pageNumberText(int index) const
    {
        const auto after = std::upper_bound(m_numberingStarts.cbegin(), m_numberingStarts.cend(), index);
        const int first = after == m_numberingStarts.cbegin() ? 0 : *(after - 1);
        if (after != m_numberingStarts.cend() || m_complete) {
            const int last = after != m_numberingStarts.cend() ? *after - 1 : m_pagesStarted - 1;
            return QStringLiteral("Page %1 of %2").arg(index - first + 1).arg(last - first + 1);
        }
        // So far: the pages laid out to the end, as the viewer counts them.
        return QStringLiteral("Page %1 of %2+").arg(index - first + 1).arg(qMax(index + 1, finishedPages()) - first);
    }

    QVariant valueAt(int field) const { return m_rows.value(m_row, field); }

    // Tries the whole name first, so a field whose own name contains a dot is found, then the part
    // after the last dot: "Orders.Total" finds "total". Gives -1 when neither is known.
    int fieldIndex(const QString& name) const
    {
        const QString lower = name.toLower();
        auto it = m_fieldByName.constFind(lower);
        if (it != m_fieldByName.cend())
            return *it;
        const int dot = lower.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            it = m_fieldByName.constFind(lower.mid(dot + 1));
            if (it != m_fieldByName.cend())
                return *it;
        }
        return -1;
    }

    // Numbers the groups of each level and notes their first and last rows, from the outermost
    // level inwards. With outer keys A A B and inner keys x x x, the inner ids are 0 0 1, because
    // the new outer group splits the inner one.
    void buildGroups()
    {
        const int n = m_rows.rowCount();
        for (const Group& g : m_def.groups) {
            const int key = fieldIndex(g.keyField);
            if (key < 0)
                throw ReportError(QStringLiteral("The report %1 groups on {%2}, which is not one of its fields.")
                                      .arg(m_def.name, g.keyField));
            const size_t level = m_groupId.size();
            std::vector<int> ids(size_t(n), 0);
            std::vector<std::pair<int, int>> ranges;
            for (int r = 0; r < n; ++r) {
                // A group starts where its key changes, or where an outer group starts.
                bool starts = r == 0 || !m_rows.same(key, r, r - 1);
                if (!starts && level > 0)
                    starts = m_groupId[level - 1][size_t(r)] != m_groupId[level - 1][size_t(r - 1)];
                if (starts)
                    ranges.emplace_back(r, r);
                // Row 0 starts a group at every level, so there is a range to extend here.
                ranges.back().second = r;
                ids[size_t(r)] = int(ranges.size()) - 1;
            }
            m_groupId.push_back(std::move(ids));
            m_groupRange.push_back(std::move(ranges));
        }
    }

    QVariant evalAt(const QString& formulaName, int row)
    {
        m_row = row;
        m_depth = 0;
        return formula(formulaName);
    }

    // Works from the innermost level outwards, so inner footers stand above outer ones. open is
    // cleared after the footer is placed: a footer that moves to a new page still gets its group's
    // continued header there.
    void closeGroups(int outermost, int lastRow)
    {
        for (int k = int(m_def.groups.size()) - 1; k >= outermost; --k) {
            if (!m_s.hidden[k])
                place(m_def.groups.at(k).footer, lastRow);
            m_s.open[k] = 0;
        }
    }

    // A new page becomes the one filled. While counting, the page remembers the state before
    // the step that began it; a page asked for is made again from there.
    void beginPage()
    {
        ++m_s.page;
        if (m_counting) {
            // Pages count up from 0 and one state is added for each, so a page's index is also its
            // place in m_checkpoints.
            m_checkpoints.push_back(m_stepStart);
            m_pagesStarted = m_s.page + 1;
        } else if (emitting()) {
            m_current = Page();
            m_pageNumberOps.clear();
        }
    }

    // The order matters: the footer goes onto the old page while m_s.page still names it, then the
    // page changes and y returns to the top before the headers are placed.
    void newPage(int row, bool first = false)
    {
        if (!first)
            finishPage();
        beginPage();
        m_s.y = m_top;
        if (!first) {
            placePageHeader(row);
            placeContinuedHeaders(row);
        }
        // Headers do not count as body. The next band is therefore placed here even if it is
        // taller than the page, instead of asking for new pages without end.
        m_s.bodyPlaced = false;
    }

    // Below the page header of a page that a group goes on to: the group's continued header.
    void placeContinuedHeaders(int row)
    {
        // Goes from the outermost level inwards. A level whose header is still to come, or whose
        // footer is done, is not open and is passed over.
        for (int k = 0; k < m_def.groups.size(); ++k) {
            const Section& s = m_def.groups.at(k).continuedHeader;
            if (!m_s.open[k] || m_s.hidden[k] || (s.height <= 0 && s.objects.isEmpty()))
                continue;
            if (!s.suppressFormula.isEmpty() && isTrue(evalAt(s.suppressFormula, row)))
                continue;
            const double height = sectionHeight(s, row);
            emitSection(s, m_s.y, row);
            m_s.y += height;
        }
    }

    void finishPage()
    {
        // Sits at a fixed height and shows the row of the last band placed on this page; place()
        // updates lastRow after a page break, not before.
        if (m_def.pageFooter.height > 0 || !m_def.pageFooter.objects.isEmpty())
            emitSection(m_def.pageFooter, m_footerTop, m_s.lastRow);
    }

    void placePageHeader(int row)
    {
        emitSection(m_def.pageHeader, m_s.y, row);
        m_s.y += m_def.pageHeader.height;
    }

    // Puts a body band at the current height, on a new page if it does not fit. An empty or
    // suppressed band returns early: it takes no space, breaks no page and leaves a pending
    // numbering start for the next band.
    void place(const Section& s, int row)
    {
        if (s.height <= 0 && s.objects.isEmpty())
            return;
        if (!s.suppressFormula.isEmpty() && isTrue(evalAt(s.suppressFormula, row)))
            return;
        const double height = sectionHeight(s, row);
        // The small tolerance keeps rounding from pushing out a band that exactly fills the rest
        // of the page.
        if (m_s.bodyPlaced && m_s.y + height > m_footerTop + 0.001)
            newPage(row);
        if (m_s.startNumbering) {
            // Noted while counting only, since a page made again would add its start a second
            // time. Two groups starting on one page share a single entry, which keeps the list
            // strictly ascending for the search in pageNumberText().
            if (m_counting && (m_numberingStarts.empty() || m_numberingStarts.back() != m_s.page))
                m_numberingStarts.push_back(m_s.page);
            m_s.startNumbering = false;
        }
        emitSection(s, m_s.y, row);
        m_s.y += height;
        m_s.bodyPlaced = true;
        if (row >= 0)
            m_s.lastRow = row;
    }

    int objectFieldByName(const ReportObject& obj) const
    {
        // A position reaches a field whose name is shared with an earlier one; a position outside
        // the field list gives -1, not a search by name.
        if (obj.fieldPosition >= 0)
            return obj.fieldPosition < m_def.fields.size() ? obj.fieldPosition : -1;
        return fieldIndex(obj.source);
    }

    // The field an object shows: by its position when it has one, else by name.
    int objectField(const ReportObject& obj) const
    {
        const auto it = m_objectField.find(&obj);
        return it != m_objectField.end() ? it->second : objectFieldByName(obj);
    }

    QString fieldText(const ReportObject& obj) const
    {
        const int i = objectField(obj);
        if (i < 0)
            throw ReportError(QStringLiteral("The report %1 shows the field {%2}, which it does not have.")
                                  .arg(m_def.name, obj.source));
        return formatValue(valueAt(i), obj.format, m_def.fields.at(i).type);
    }

    // The lines of a growing object on the current row.
    QStringList grownLines(const ReportObject& obj) const
    {
        const QString text = obj.kind == ObjectKind::Field ? fieldText(obj) : obj.source;
        return text.isEmpty() ? QStringList() : wrapText(text, obj.style, obj.rect.width());
    }

    // The band's height on a row: its own, or more where a growing text needs more lines.
    double sectionHeight(const Section& s, int row)
    {
        double height = s.height;
        m_row = row;
        for (const ReportObject& obj : s.objects) {
            if (!obj.canGrow || obj.suppressed || (obj.kind != ObjectKind::Field && obj.kind != ObjectKind::Text))
                continue;
            const int lines = int(grownLines(obj).size());
            if (lines > 1)
                height = qMax(height, s.height + (lines - 1) * obj.rect.height());
        }
        return height;
    }

    // While counting nothing is written down, but what could fail on a page fails here.
    void checkSection(const Section& s, int row)
    {
        m_row = row;
        for (const ReportObject& obj : s.objects) {
            if (obj.suppressed)
                continue;
            switch (obj.kind) {
            case ObjectKind::Field:
                if (objectField(obj) < 0)
                    fieldText(obj);  // throws
                break;
            case ObjectKind::Formula:
                m_depth = 0;
                formula(obj.source);
                break;
            case ObjectKind::Barcode:
                barcodeText(obj);
                break;
            default: break;
            }
        }
    }

    // A source beginning with @ names a formula, anything else a field.
    QString barcodeText(const ReportObject& obj)
    {
        m_depth = 0;
        const int f = obj.source.startsWith(QLatin1Char('@')) ? -1 : objectField(obj);
        if (f < 0 && !obj.source.startsWith(QLatin1Char('@')))
            throw ReportError(QStringLiteral("The report %1 has no field {%2}.").arg(m_def.name, obj.source));
        const QVariant v = f < 0 ? formula(obj.source.mid(1)) : valueAt(f);
        return formatValue(v, obj.format);
    }

    // Draws the objects of a band at the given top and, unless left is given, from the page
    // margin. Outside the target page it draws nothing, and while counting it checks the band
    // instead. m_row is set again here because a page break in between may have evaluated formulas
    // on it.
    void emitSection(const Section& s, double top, int row, double left = -1)
    {
        if (!emitting()) {
            if (m_counting)
                checkSection(s, row);
            return;
        }
        m_row = row;
        Page& page = m_current;
        if (left < 0)
            left = m_def.page.margin;
        for (const ReportObject& obj : s.objects) {
            if (obj.suppressed)
                continue;
            DrawOp op;
            op.rect = obj.rect.translated(left, top);
            op.object = obj.name;
            op.style = obj.style;
            if (obj.canGrow && (obj.kind == ObjectKind::Field || obj.kind == ObjectKind::Text)) {
                // One text per line, each a line's height below the one before.
                const QStringList lines = grownLines(obj);
                for (int i = 0; i < lines.size(); ++i) {
                    DrawOp line = op;
                    line.rect.translate(0, i * obj.rect.height());
                    line.text = lines.at(i);
                    page.ops.append(std::move(line));
                }
                continue;
            }
            switch (obj.kind) {
            case ObjectKind::Text: op.text = obj.source; break;
            case ObjectKind::Field: op.text = fieldText(obj); break;
            case ObjectKind::Formula:
                m_depth = 0;
                op.text = formatValue(formula(obj.source), obj.format);
                break;
            case ObjectKind::PageNumber:
                // The operation is appended at the end of this loop pass, so the current size is
                // the place it will get.
                m_pageNumberOps.push_back(int(page.ops.size()));
                break;
            case ObjectKind::PrintDate:
                op.text = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
                break;
            case ObjectKind::CompanyName:
                // The size goes down half a point at a time, ending at the lower limit exactly:
                // 7.2, 6.7, 6.2, 6.0.
                op.text = MainMod::g_CompanyName;
                // A name longer than its box is written smaller, not cut.
                while (op.style.size > kSmallestName && fittedText(op.text, op.style, op.rect.width()) != op.text)
                    op.style.size = qMax(kSmallestName, op.style.size - 0.5);
                break;
            case ObjectKind::Line: op.kind = DrawOp::Line; break;
            case ObjectKind::Box: op.kind = DrawOp::Box; break;
            case ObjectKind::Picture: {
                op.kind = DrawOp::Picture;
                // With a field, its value is either a file name or the picture's own bytes; if
                // that gives no image, the file named by pictureFileField is tried. Without a
                // field, source is itself the path of a file.
                if (const int f = objectField(obj); f >= 0) {
                    const QVariant v = valueAt(f);
                    if (obj.pictureFileName)
                        op.image = itemPicture(v);
                    else if (!v.isNull())
                        op.image = QImage::fromData(v.toByteArray());
                    if (op.image.isNull() && !obj.pictureFileField.isEmpty()) {
                        const int named = fieldIndex(obj.pictureFileField);
                        if (named >= 0)
                            op.image = itemPicture(valueAt(named));
                    }
                } else {
                    op.image = fileImage(obj.source);
                }
                // This continue goes on with the next object, so a picture without an image, like
                // an empty barcode below, leaves no operation on the page.
                if (op.image.isNull())
                    continue;
                break;
            }
            case ObjectKind::Barcode: {
                op.kind = DrawOp::Barcode;
                op.text = barcodeText(obj);
                if (op.text.isEmpty())
                    continue;
                op.barcode = encodeBarcode(op.text, obj.symbology);
                break;
            }
            }
            page.ops.append(std::move(op));
        }
    }

    // The picture of an item from its file name; nothing for a name that is not one.
    QImage itemPicture(const QVariant& fileName)
    {
        if (fileName.isNull())
            return {};
        const QString path = toolkit::itemPicturePath(MainMod::g_DataPath.toString(), fileName.toString());
        return path.isEmpty() ? QImage() : fileImage(path);
    }

    // Keeps the image for the life of the layouter, so a logo repeated on many pages is read once.
    // A file that could not be loaded is kept as a null image and not tried again.
    QImage fileImage(const QString& path)
    {
        auto it = m_files.find(path);
        if (it == m_files.end())
            it = m_files.insert(path, QImage(path));
        return *it;
    }

    const ReportDefinition& m_def;
    const RowStore& m_rows;
    QHash<QString, int> m_fieldByName;
    QHash<QString, int> m_formulaByName;
    std::vector<Formula> m_formulas;
    // Keyed by the object's address, so the sections of the definition must not be copied or
    // altered while the layouter lives.
    std::unordered_map<const ReportObject*, int> m_objectField;
    std::vector<std::vector<int>> m_groupId;                      // [level][row]
    std::vector<std::vector<std::pair<int, int>>> m_groupRange;   // [level][group] = rows
    mutable QHash<QString, QVariant> m_summaryCache;
    // Depth and current row are mutable because the const look-ups of FormulaContext move them
    // during an evaluation.
    mutable int m_depth = 0;
    mutable int m_row = -1;
    double m_top = 0, m_footerTop = 0;

    State m_s;                          // where the layout stands
    State m_stepStart;                  // where it stood before the step under way
    bool m_counting = true;             // running ahead (false: making page m_target again)
    bool m_complete = false;
    int m_pagesStarted = 0;
    std::vector<State> m_checkpoints;   // per page: the state before the step that began it
    std::vector<int> m_numberingStarts; // pages where a group's own page count starts, ascending
    int m_target = -1;
    Page m_current;                     // the page being made again
    std::vector<int> m_pageNumberOps;   // its "Page N of M" operations
    QHash<QString, QImage> m_files;
};

PageLayout::PageLayout(const ReportDefinition& definition, const RowStore& rows)
    : m_layouter(std::make_unique<Layouter>(definition, rows))
{
}

// Defined here, where Layouter is a complete type, as the destructor of the unique_ptr needs.
PageLayout::~PageLayout() = default;

bool PageLayout::advance(int pages, const QDeadlineTimer& deadline)
{
    return m_layouter->advance(pages, deadline);
}

bool PageLayout::complete() const
{
    return m_layouter->complete();
}

int PageLayout::finishedPages() const
{
    return m_layouter->finishedPages();
}

Page PageLayout::page(int index)
{
    return m_layouter->page(index);
}

const PageSetup& PageLayout::setup() const
{
    return m_layouter->setup();
}

}  // namespace reportengine
