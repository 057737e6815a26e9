/*
 * Collects items and a quantity, then prints labels in one of two formats picked by option
 * buttons. The quantity text is looked at in two places: leaving its box runs a number check
 * through an event filter, while the condition on the operation asks that the text not be empty.
 * The label code receives the text as typed.
 */
#include "reports/frmItemInvTagReport.h"

#include "reports/Documents.h"
#include "toolkit/CheckList.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QRadioButton>

namespace reports {

namespace {
// Calls back when the box loses the focus, and lets the focus go on.
class FocusOutWatch : public QObject {
public:
    FocusOutWatch(QObject* parent, std::function<void()> onLeave) : QObject(parent), m_onLeave(std::move(onLeave)) {}
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only when the user sends the focus elsewhere in the window, not when another window
        // (a menu, a message box, another program) takes it.
        if (event->type() == QEvent::FocusOut) {
            // Qt delivers FocusOut as a QFocusEvent, so the cast is valid inside this type check.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_onLeave();
        }
        // False lets the event reach the box, which still needs it to end its own editing state.
        return false;
    }

private:
    // Runs inside the filter, so before the box has handled the event itself.
    std::function<void()> m_onLeave;
};
}  // namespace

frmItemInvTagReport::frmItemInvTagReport() : ReportDialog(QStringLiteral("Item Inventory Tag Report"))
{
    auto* lstItem = addMultiList(QStringLiteral("Items:"), QStringLiteral("SELECT ID, Name FROM Item ORDER BY Name"));
    txtQty = new QLineEdit(this);
    txtQty->setObjectName(QStringLiteral("txtQty"));
    addRow(QStringLiteral("Quantity"), txtQty);
    // The filter is a child of the box it watches, so Qt deletes it together with the box.
    txtQty->installEventFilter(new FocusOutWatch(txtQty, [this] { txtQty_LostFocus(); }));
    auto* optPO = addOption(QStringLiteral("optPO"), QStringLiteral("Purchase Order Label"));
    addOption(QStringLiteral("optShip"), QStringLiteral("Shipment Label"));
    // One format is set from the start, so the else branch below means the shipment format and not
    // that nothing was chosen.
    optPO->setChecked(true);
    require([this, lstItem] { return lstItem->SelectedCount() > 0 && !txtQty->text().isEmpty(); },
            QStringLiteral("You must select an Item and specify a quantity."));
    setOperation([this, lstItem, optPO] {
        if (optPO->isChecked())
            BCMod::PrintItemLabelsPOFormat(lstItem->SelectedIds(), txtQty->text());
        else
            BCMod::PrintItemLabelsShipFormat(lstItem->SelectedIds(), txtQty->text());
    });
}

void frmItemInvTagReport::txtQty_LostFocus()
{
    if (!text::readsAsNumber(txtQty->text()))
        toolkit::MsgBox(QStringLiteral("You must enter a number in this field."), QStringLiteral("Invalid Entry"));
}

}  // namespace reports
