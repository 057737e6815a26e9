/*
 * Lets the user pick one of the stored count dates and passes it to the open adjustment window.
 * Form_Load fills the list and m_dates in the same order, so a row number in the list is also the
 * index of its date. Select and a double click both end in btnSelect_Click, which hands the date
 * over before it unloads this window; Cancel only unloads.
 */
#include "inventory/frmSelectBCCount.h"

#include "inventory/Stock.h"
#include "inventory/frmInventoryAdjustment.h"
#include "session/MainMod.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

frmSelectBCCount::frmSelectBCCount()
{
    setWindowTitle(QStringLiteral("Select BC Count"));
    lstCountDates = new QListWidget(this);
    lstCountDates->setObjectName(QStringLiteral("lstCountDates"));
    btnSelect = new QPushButton(QStringLiteral("Select"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Count Date"), this));
    layout->addWidget(lstCountDates);
    layout->addLayout(buttons);
    setDefaultButton(btnSelect);
    setCancelButton(btnCancel);
    connect(btnSelect, &QPushButton::clicked, this, [this] { toolkit::RunGuarded([this] { btnSelect_Click(); }); });
    connect(lstCountDates, &QListWidget::itemDoubleClicked, this, [this] { toolkit::RunGuarded([this] { btnSelect_Click(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Unload(); });
}

void frmSelectBCCount::Form_Load()
{
    toolkit::RunGuarded([this] {
        m_dates = inventory::countDates(MainMod::g_Connection);
        for (const QDate& date : std::as_const(m_dates))
            lstCountDates->addItem(text::shortDate(date));
    });
    // The first date is chosen in advance, so Select works at once. With no dates the list has no
    // current row, and btnSelect_Click answers with its message.
    if (!m_dates.isEmpty())
        lstCountDates->setCurrentRow(0);
    centreInMain();
}

void frmSelectBCCount::Form_Unload()
{
    if (frmInventoryAdjustment* adjustments = toolkit::findWindow<frmInventoryAdjustment>())
        adjustments->setEnabled(true);
}

void frmSelectBCCount::btnSelect_Click()
{
    const int row = lstCountDates->currentRow();
    // currentRow is -1 when nothing is chosen; the upper bound keeps m_dates.at within the list.
    if (row < 0 || row >= m_dates.size()) {
        toolkit::MsgBox(QStringLiteral("Choose a count date first."), QStringLiteral("No Count Selected"));
        return;
    }
    if (frmInventoryAdjustment* adjustments = toolkit::findWindow<frmInventoryAdjustment>()) {
        adjustments->setEnabled(true);
        // LoadBCCount takes no date, so the date has to be set before the call.
        adjustments->SetBCCountLoaded(m_dates.at(row));
        adjustments->LoadBCCount();
    }
    Unload();
}

}  // namespace inventory
