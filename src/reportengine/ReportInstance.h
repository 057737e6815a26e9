#pragma once
// One run's copy of a report definition: the rows bound to it, and the texts, suppressed
// objects and formula texts that the run's options set. Options change only this instance.
// The rows are held compactly, typed as their fields (RowStore). The layout runs a page at a
// time on demand and starts again after any later change (a text set after the report went
// to the viewer still shows).
#include "reportengine/Paginator.h"
#include "reportengine/ReportDefinition.h"
#include "reportengine/RowStore.h"

#include <QObject>
#include <QSqlQuery>
#include <QVariantList>

#include <memory>
#include <optional>

namespace reportengine {

using Row = QVariantList;

class ReportInstance : public QObject {
    Q_OBJECT
public:
    explicit ReportInstance(ReportDefinition definition);

    // A new instance of the named stored definition. Throws ReportError for an unknown name.
    static std::shared_ptr<ReportInstance> create(const QString& definitionName);

    const ReportDefinition& definition() const { return m_definition; }
    QString name() const { return m_definition.name; }

    // Binds the open result set: its n-th column feeds the n-th field of the field list, and
    // every row is read now. A column count other than the field count is refused
    // (ReportError) and nothing is bound; a definition that declares fewer columns
    // (minimumColumns) takes any count from that up, the fields after them left empty.
    void setDataSource(QSqlQuery& query);
    // The same for rows already read (one value per column, in field-list order).
    void setRows(const QList<Row>& rows);
    // Rows an operation built itself, with the names of their columns: each name must be the
    // field's at that position (case aside), or nothing is bound (ReportError).
    void setRows(const QStringList& columns, const QList<Row>& rows);
    // The rows, one value per field (made from the compact rows when asked for).
    const QList<Row>& rows() const;

    // Sets the text of a text object. Throws ReportError when the definition has no text
    // object of that name.
    void setText(const QString& objectName, const QString& text);
    QString text(const QString& objectName) const;

    // Hides a text, field or other object of the layout. Throws ReportError for an unknown name.
    void suppress(const QString& objectName, bool suppressed = true);
    bool isSuppressed(const QString& objectName) const;

    // Replaces the text of formula field n (numbered from 1). Throws ReportError when the
    // definition has no formula n; the text is checked when the report is laid out.
    void setFormulaText(int n, const QString& text);
    QString formulaText(int n) const;

    // The pages of this report with everything set so far, laid out whole. Throws ReportError.
    const Pages& pages() const;
    int revision() const { return m_revision; }

    // The layout a page at a time, with everything set so far; all of these throw ReportError.
    // Lays out further: `pages` more finished pages (0: to the end) or until the deadline.
    // Answers whether the layout is complete.
    bool layOut(int pages, const QDeadlineTimer& deadline = QDeadlineTimer(QDeadlineTimer::Forever)) const;
    bool layoutComplete() const;
    // The pages laid out so far; every page once the layout is complete. A layout that failed
    // keeps what it finished, and every further call fails again with the same error.
    int pagesLaidOut() const;
    // The number of pages, the layout finished first.
    int pageCount() const;
    // Page index (from 0), laid out as far as needed; the index must be below pageCount().
    // Its "Page N of M" shows "M+" while the pages it counts are not all laid out.
    Page page(int index) const;
    const PageSetup& pageSetup() const { return m_definition.page; }

signals:
    void changed();

private:
    void checkColumnCount(int columns, const QString& what) const;
    ReportObject* findObject(const QString& name);
    const ReportObject* findObject(const QString& name) const;
    void touch();

    PageLayout& layout() const;

    ReportDefinition m_definition;
    RowStore m_store;
    int m_revision = 0;
    mutable std::optional<QList<Row>> m_rowList;
    mutable std::unique_ptr<PageLayout> m_layout;
    mutable int m_layoutRevision = -1;
    mutable QString m_layoutError;  // why the layout stopped, when it failed
    mutable std::optional<Pages> m_pages;
    mutable int m_pagesRevision = -1;
};

}  // namespace reportengine
