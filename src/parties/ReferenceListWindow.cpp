#include "parties/ReferenceListWindow.h"

#include "schema/Schema.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/Hourglass.h"
#include "toolkit/MessageBox.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ReferenceListWindow::ReferenceListWindow(const parties::ReferenceList& list) : m_list(list)
{
    setWindowTitle(QLatin1String(list.caption));

    const auto button = [this](const char* caption, const char* name) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    // A box the user types into as well as picks from, with no length limit of its own, no
    // completion and no type-ahead; a typed name is never added to the list by the box itself.
    m_box = new QComboBox(this);
    m_box->setObjectName(QLatin1String(list.boxName));
    m_box->setEditable(true);
    m_box->setInsertPolicy(QComboBox::NoInsert);
    m_box->setCompleter(nullptr);
    m_box->lineEdit()->setMaxLength(32767);
    m_box->setMinimumWidth(shell::twipsToPixelsX(3600));
    auto* label = new QLabel(QLatin1String(list.label), this);
    label->setObjectName(QStringLiteral("lblName"));
    label->setBuddy(m_box);

    btnSave = button("Save", "btnSave");
    if (list.deleteQuestion)
        btnDelete = button("Delete", "btnDelete");
    btnExit = button("Exit", "btnExit");

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_box, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnSave, btnDelete, btnExit})
        if (b)
            buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    if (btnDelete)
        shell::setTabOrder({m_box, btnSave, btnDelete, btnExit});
    else
        shell::setTabOrder({m_box, btnSave, btnExit});

    if (&m_list == &parties::kStates)
        m_box->installEventFilter(this);
    const auto onClick = [this](QPushButton* b, void (ReferenceListWindow::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { shell::RunGuarded([this, handler] { (this->*handler)(); }); });
    };
    onClick(btnSave, &ReferenceListWindow::btnSave_Click);
    if (btnDelete)
        onClick(btnDelete, &ReferenceListWindow::btnDelete_Click);
    onClick(btnExit, &ReferenceListWindow::btnExit_Click);
}

void ReferenceListWindow::Form_Load()
{
    moveToTopLeft();
    shell::RunGuarded([this] {
        shell::Hourglass hourglass;
        BindNames();
    });
    setFixedBorder();
    m_box->setFocus();
}

void ReferenceListWindow::BindNames()
{
    m_box->clear();
    m_box->addItems(parties::referenceNames(MainMod::g_Connection, m_list));
    m_box->setCurrentIndex(-1);
    m_box->setEditText(QString());
}

// ---- Save, Delete, Exit ----

bool ReferenceListWindow::permittedWithName() const
{
    if (!shell::CheckPermission(QLatin1String(m_list.permission), shell::Refusal::Save))
        return false;
    if (m_box->currentText().isEmpty()) {
        shell::MsgBox(QLatin1String(m_list.requiredMessage), QStringLiteral("Required Fields"));
        return false;
    }
    return true;
}

void ReferenceListWindow::btnSave_Click()
{
    if (!permittedWithName())
        return;
    const QString name = m_box->currentText();
    // A name longer than the column is refused here too: by the box's own rule in the state
    // window, and naming the box in the others.
    if (&m_list == &parties::kStates) {
        if (tooLongForStates()) {
            showTooLongState();
            return;
        }
    } else {
        QString label = QLatin1String(m_list.label);
        if (label.endsWith(QLatin1Char(':')))
            label.chop(1);
        const QString column = QLatin1String(m_list.column);
        if (!shell::CheckWidths(QLatin1String(m_list.table), {{column, name.trimmed()}}, {{column, label}}))
            return;
    }
    parties::addReferenceName(MainMod::g_Connection, m_list, name);
    BindNames();
}

void ReferenceListWindow::btnDelete_Click()
{
    if (!permittedWithName())
        return;
    const QString name = m_box->currentText();
    if (shell::MsgBox(QLatin1String(m_list.deleteQuestion), QStringLiteral("Delete Confirmation"), shell::Buttons::YesNo) !=
        shell::Answer::Yes)
        return;
    parties::deleteReferenceName(MainMod::g_Connection, m_list, name);
    BindNames();
}

void ReferenceListWindow::btnExit_Click()
{
    Unload();
}

// ---- The state window's length rule ----

bool ReferenceListWindow::tooLongForStates() const
{
    const int width = schema::findTable(QStringLiteral("State"))->column(QStringLiteral("State"))->width;
    return m_box->currentText().size() > width;
}

void ReferenceListWindow::showTooLongState()
{
    shell::MsgBox(QStringLiteral("State Name cannot be longer than 20 characters. Please Re-Enter."),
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
