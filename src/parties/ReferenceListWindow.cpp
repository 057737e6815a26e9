#include "parties/ReferenceListWindow.h"

#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/MessageBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace parties {

ReferenceListWindow::ReferenceListWindow(const parties::ReferenceList& list)
    : RecordWindow({.caption = QLatin1String(list.caption),
                    .permission = QLatin1String(list.permission),
                    .required = QLatin1String(list.requiredMessage),
                    .deleteQuestion = QLatin1String(list.deleteQuestion)}),
      m_list(list)
{
    // A box the user types into as well as picks from, with no length limit of its own, no
    // completion and no type-ahead; a typed name is never added to the list by the box itself.
    m_box = new QComboBox(this);
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setCompleter(nullptr);
    m_box->lineEdit()->setMaxLength(32767);
    m_form.make({toolkit::control(nullptr, m_box, list.boxName).wide(3600).required()});
    auto* label = new QLabel(QLatin1String(list.label), this);
    label->setObjectName(QStringLiteral("lblName"));
    label->setBuddy(m_box);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_form.addRow(buttons, {saveButton()});
    if (list.deleteQuestion)
        m_form.addRow(buttons, {deleteButton()});
    m_form.addRow(buttons, {exitButton()});

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_box, 1);
    arrange({row, buttons});
    setRecordControls(m_box, nullptr);

    if (&m_list == &parties::kStates)
        m_box->installEventFilter(this);
}

void ReferenceListWindow::bindRecords()
{
    m_box->clear();
    m_box->addItems(parties::referenceNames(MainMod::g_Connection, m_list));
    m_box->setCurrentIndex(-1);
    m_box->setEditText(QString());
}

// ---- Save, Delete ----

toolkit::Saved ReferenceListWindow::saveRecord()
{
    const QString name = m_box->currentText();
    // A name longer than the column is refused here too: by the box's own rule in the state
    // window, and naming the box in the others.
    if (&m_list == &parties::kStates) {
        if (tooLongForStates()) {
            showTooLongState();
            return toolkit::Saved::Refused;
        }
    } else {
        QString label = QLatin1String(m_list.label);
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        const QString column = QLatin1String(m_list.column);
        if (!toolkit::CheckWidths(QLatin1String(m_list.table), {{column, name.trimmed()}}, {{column, label}}))
            return toolkit::Saved::Refused;
    }
    parties::addReferenceName(MainMod::g_Connection, m_list, name);
    return toolkit::Saved::Written;
}

bool ReferenceListWindow::deleteRecord()
{
    parties::deleteReferenceName(MainMod::g_Connection, m_list, m_box->currentText());
    return true;
}

// ---- The state window's length rule ----

bool ReferenceListWindow::tooLongForStates() const
{
    const int width = toolkit::textColumnWidth(QStringLiteral("State"), QStringLiteral("State"));
    return m_box->currentText().size() > width;
}

void ReferenceListWindow::showTooLongState()
{
    toolkit::MsgBox(QStringLiteral("State Name cannot be longer than 20 characters. Please Re-Enter."),
                  QStringLiteral("Invalid State Name"));
}

void ReferenceListWindow::cmbState_LostFocus()
{
    if (!tooLongForStates())
        return;
    showTooLongState();
    m_box->setFocus();
}

bool ReferenceListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the program counts, not the box's own list opening,
        // a message box or another program taking it for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            cmbState_LostFocus();
    }
    return ChildWindow::eventFilter(watched, event);
}

}  // namespace parties
