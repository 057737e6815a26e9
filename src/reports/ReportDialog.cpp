/*
 * Provides the common frame of the report dialogs: rows of labelled controls above an Ok and a
 * Cancel button. The add functions create the controls and only note which statement fills each
 * list; Form_Load() runs those statements later and then calls fillLists(), so the controls must
 * be added before it. Ok checks the permission, then the noted requirements, and only then calls
 * run(). The result of the last run decides whether the dialog closes.
 */
#include "reports/ReportDialog.h"

#include "reports/ReportFrame.h"
#include "session/MainMod.h"
#include "db/Database.h"
#include "toolkit/CheckList.h"
#include "toolkit/DatePicker.h"
#include "toolkit/Hourglass.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "toolkit/TypeAhead.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace reports {

ReportDialog::ReportDialog(const QString& caption)
{
    setWindowTitle(caption);
    auto* outer = new QVBoxLayout(this);
    m_grid = new QGridLayout;
    // Column 1 takes the spare width, so the labels in column 0 stay as narrow as their texts. The
    // stretch added below the grid takes the spare height and keeps the buttons at the bottom.
    m_grid->setColumnStretch(1, 1);
    outer->addLayout(m_grid);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok = new QPushButton(QStringLiteral("Ok"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    setDefaultButton(m_ok);
    setCancelButton(m_cancel);
    // The click goes through RunGuarded because it reads data and runs the report; Cancel only
    // unloads and is connected directly.
    connect(m_ok, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnOK_Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &ReportDialog::btnCancel_Click);
    setFixedBorder();
}

QLabel* ReportDialog::label(const QString& text)
{
    auto* l = new QLabel(text, this);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

// Rows appear in the order of the calls. With an empty text column 0 stays blank, and the control
// still lines up with the others in column 1.
void ReportDialog::addRow(const QString& text, QWidget* control)
{
    if (!text.isEmpty())
        m_grid->addWidget(label(text), m_row, 0);
    m_grid->addWidget(control, m_row, 1);
    ++m_row;
}

// The list is in no layout and stays hidden, but it belongs to the dialog, which deletes it, and
// can be found by its object name.
QComboBox* ReportDialog::addHiddenList(const QString& name)
{
    auto* list = new QComboBox(this);
    list->setObjectName(name);
    list->hide();
    return list;
}

// The statement must return the ID first and the name second, as Form_Load() reads them by
// position. A non-empty allEntry becomes the first entry, with an empty ID.
toolkit::IdCombo* ReportDialog::addNameList(const QString& text, const QString& name, const QString& sql,
                                          const QString& allEntry, bool typeAhead)
{
    auto* list = new toolkit::IdCombo(this);
    list->setObjectName(name);
    list->setMinimumWidth(220);
    if (typeAhead)
        toolkit::attachTypeAhead(list);
    addRow(text, list);
    m_fills << ListFill {list, sql, ListFill::Names, allEntry, {}};
    return list;
}

toolkit::IdCombo* ReportDialog::addNameOnlyList(const QString& text, const QString& name, const QString& sql,
                                              const QString& allEntry, bool typeAhead)
{
    toolkit::IdCombo* list = addNameList(text, name, sql, allEntry, typeAhead);
    // Changes the entry that addNameList() has just appended, so nothing may append to m_fills in
    // between. For this kind the first column is the text shown, and no ID is kept.
    m_fills.last().kind = ListFill::NamesOnly;
    return list;
}

// The first column serves as both text and ID. Each twin receives the same value for each row, so
// an index in the list is valid in its twins; that is why no all entry is passed, which would
// shift the list by one.
toolkit::IdCombo* ReportDialog::addIdList(const QString& text, const QString& name, const QString& sql, bool typeAhead,
                                        const QStringList& twins)
{
    toolkit::IdCombo* list = addNameList(text, name, sql, QString(), typeAhead);
    m_fills.last().kind = ListFill::Ids;
    for (const QString& twin : twins)
        m_fills.last().twins << addHiddenList(twin);
    return list;
}

// The dialog holds one such list, since m_multi and m_multiSql are single members. The statement
// returns the ID first and the text second.
toolkit::CheckList* ReportDialog::addMultiList(const QString& text, const QString& sql, bool selectButtons)
{
    m_multi = new toolkit::CheckList(QStringLiteral("lstID"), this);
    m_multi->setObjectName(QStringLiteral("lstItem"));
    m_multi->setMinimumSize(260, 220);
    m_multiSql = sql;
    addRow(text, m_multi);
    if (selectButtons) {
        auto* row = new QWidget(this);
        auto* buttons = new QHBoxLayout(row);
        buttons->setContentsMargins(0, 0, 0, 0);
        auto* all = new QPushButton(QStringLiteral("Select All"), row);
        all->setObjectName(QStringLiteral("btnSelectAll"));
        auto* none = new QPushButton(QStringLiteral("Select None"), row);
        none->setObjectName(QStringLiteral("btnSelectNone"));
        buttons->addWidget(all);
        buttons->addWidget(none);
        buttons->addStretch(1);
        connect(all, &QPushButton::clicked, m_multi, &toolkit::CheckList::SelectAll);
        connect(none, &QPushButton::clicked, m_multi, &toolkit::CheckList::SelectNone);
        addRow(QString(), row);
    }
    return m_multi;
}

// An ID list with type-ahead that must have a choice before Ok goes on; message is shown when it
// has none.
toolkit::IdCombo* ReportDialog::addRecordChoice(const QString& text, const QString& name, const QString& sql,
                                              const QString& message, const QStringList& twins)
{
    toolkit::IdCombo* list = addIdList(text, name, sql, true, twins);
    requireChoice(list, message);
    return list;
}

ReportDialog::Period ReportDialog::addPeriod()
{
    // A braced list is evaluated from left to right, so the begin date gets the row above the end
    // date.
    return {addDate(QStringLiteral("Begin Date"), QStringLiteral("dtStart")),
            addDate(QStringLiteral("End Date"), QStringLiteral("dtEnd"))};
}

toolkit::DatePicker* ReportDialog::addDate(const QString& text, const QString& name)
{
    auto* picker = new toolkit::DatePicker(this);
    picker->setObjectName(name);
    addRow(text, picker);
    return picker;
}

QCheckBox* ReportDialog::addCheck(const QString& name, const QString& caption)
{
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    addRow(QString(), box);
    return box;
}

QRadioButton* ReportDialog::addOption(const QString& name, const QString& caption)
{
    auto* option = new QRadioButton(caption, this);
    option->setObjectName(name);
    addRow(QString(), option);
    return option;
}

// The test is stored and called at each click on Ok, so it sees the controls as they are then.
// Tests run in the order added, and the first that fails shows its message and stops the click.
void ReportDialog::require(std::function<bool()> filled, const QString& message)
{
    m_requirements.append({std::move(filled), message});
}

void ReportDialog::requireChoice(QComboBox* list, const QString& message)
{
    require([list] { return list->currentIndex() >= 0 && !list->currentText().isEmpty(); }, message);
}

void ReportDialog::Form_Load()
{
    const QSqlDatabase& conn = MainMod::g_Connection;
    for (const ListFill& fill : std::as_const(m_fills)) {
        // The cast holds because addNameList() is what adds entries to m_fills, and it stores an
        // IdCombo.
        auto* list = static_cast<toolkit::IdCombo*>(fill.list);
        // Lists and twins are emptied first, so loading again does not double the entries.
        list->Clear();
        for (QComboBox* twin : fill.twins)
            twin->clear();
        if (!fill.allEntry.isEmpty())
            list->AddItem(fill.allEntry, QString());
        QSqlQuery rows = db::exec(conn, fill.sql);
        while (rows.next()) {
            const QString first = db::toText(rows.value(0));
            switch (fill.kind) {
            case ListFill::Names: list->AddItem(db::toText(rows.value(1)), rows.value(0)); break;
            case ListFill::NamesOnly: list->AddItem(first); break;
            case ListFill::Ids: list->AddItem(first, first); break;
            }
            for (QComboBox* twin : fill.twins)
                twin->addItem(first);
        }
        // The all entry was added before the rows, so index 0 selects it. A list without one gets
        // no selection here.
        if (!fill.allEntry.isEmpty())
            list->setListIndex(0);
    }
    if (m_multi) {
        m_multi->Clear();
        QSqlQuery rows = db::exec(conn, m_multiSql);
        while (rows.next())
            m_multi->AddItem(db::toText(rows.value(1)), db::toText(rows.value(0)));
    }
    // Comes last, so it can rely on the lists above being loaded.
    fillLists();
}

void ReportDialog::btnOK_Click()
{
    // An empty permission name means there is nothing to check. A refusal returns before the
    // requirements are tested and leaves the dialog open.
    if (!m_permission.isEmpty() && !toolkit::CheckPermission(m_permission, toolkit::Refusal::RunReport))
        return;
    for (const auto& [filled, message] : std::as_const(m_requirements)) {
        if (!filled()) {
            toolkit::MsgBox(message, QStringLiteral("Invalid Selection"));
            return;
        }
    }
    {
        toolkit::Hourglass hourglass;
        // Reset before each run: otherwise a Failed left by an earlier try would keep the dialog
        // open after a run that went well.
        setLastRunResult(RunResult::Done);
        run();
    }
    // A run that failed leaves the dialog open with its choices; a refusal of the operation
    // itself has been told and closes it as a finished run does.
    if (lastRunResult() == RunResult::Failed)
        return;
    Unload();
}

void ReportDialog::btnCancel_Click()
{
    Unload();
}

}  // namespace reports
