#include "parties/frmTermsEntry.h"

#include "parties/Customers.h"
#include "parties/Terms.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/IdCombo.h"
#include "toolkit/MessageBox.h"
#include "text/Numbers.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>


namespace parties {

namespace {

const QString kZero = QStringLiteral("0");

// A discount box counts as zero when it is empty or holds exactly "0"; any other text (also
// "0.0" or "00") counts as a given discount.
bool discountGiven(const QString& text)
{
    return !text.isEmpty() && text != kZero;
}

}  // namespace

frmTermsEntry::frmTermsEntry()
    : RecordWindow({.caption = QStringLiteral("Terms Entry/Edit"),
                    .permission = QStringLiteral("Terms Entry"),
                    .required = QStringLiteral("Term Name and DueDays are Required Fields."),
                    .noun = QStringLiteral("term")})
{
    // Each control attached to its field of the term's description (parties::termFields). Only
    // the number boxes select their text on entry; emptied they hold "0", and an empty one
    // reads as 0 (a box of blanks is no number).
    m_form.describe(parties::termFields());
    m_form.setSelectAll(false);
    m_form.setNumberReading({.empty = toolkit::NumberReading::Empty::Bare});

    // ---- The selector, the frame with one field under another, the buttons ----
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Term:", cmbName, "cmbName").keptOnClear().stretch(1)});

    auto* frame = new QGroupBox(QStringLiteral("Terms Information"), this);
    auto* form = new QFormLayout(frame);
    m_form.addRows(form, {
        toolkit::idLabel(lblID),
        toolkit::textBox("Name", txtName, "txtName").column("Name").withoutTypingLimit().wide(3600).required(),
        toolkit::textBox("Description", txtDescription, "txtDescription").column("Description").wide(3600),
        toolkit::textBox("Due (Days)", txtDueDays, "txtDueDays", 50).column("DueDays").required().selectingAll(true).emptyAs("0")
            .fractionRefusedAs("Due (Days) must be a whole number of days."),
        toolkit::textBox("Discount (Days)", txtDiscountDays, "txtDiscountDays", 50).column("DiscountDays").selectingAll(true)
            .emptyAs("0").fractionRefusedAs("Discount (Days) must be a whole number of days."),
        toolkit::textBox("Discount (%)", txtDiscountPercent, "txtDiscountPercent", 50).column("Discount").selectingAll(true).emptyAs("0"),
    });
    m_numberBoxes = {txtDueDays, txtDiscountDays, txtDiscountPercent};
    for (QLineEdit* number : std::as_const(m_numberBoxes)) {
        number->setMaximumWidth(toolkit::twipsToPixelsX(1200));
        number->installEventFilter(this);
    }

    arrange({selector, frame, m_form.row({newButton(), saveButton(), exitButton()})});
    setDefaultButton(btnSave);
    setRecordControls(cmbName, txtName);
}

// ---- Opening, loading a term ----

void frmTermsEntry::Form_Load()
{
    m_form.clear();
    RecordWindow::Form_Load();
}

void frmTermsEntry::bindRecords()
{
    toolkit::fillList(cmbName, parties::termsList(MainMod::g_Connection));
}

void frmTermsEntry::showRecord(qint64 id)
{
    // Due days not stored show an empty box, so that Save asks for them.
    showLoaded(parties::loadTerm(MainMod::g_Connection, id));
}

// ---- The number boxes ----

bool frmTermsEntry::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the program counts, not a message box or another
        // program taking it for a while.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            for (QLineEdit* number : std::as_const(m_numberBoxes))
                if (watched == number)
                    txtNumber_LostFocus(number);
    }
    return ChildWindow::eventFilter(watched, event);
}

void frmTermsEntry::txtNumber_LostFocus(QLineEdit* box)
{
    if (!text::readsAsNumber(box->text()))
        box->setText(kZero);
}

// ---- Save ----

toolkit::Saved frmTermsEntry::saveRecord()
{
    const bool daysGiven = discountGiven(txtDiscountDays->text());
    const bool percentGiven = discountGiven(txtDiscountPercent->text());
    if (percentGiven && !daysGiven) {
        toolkit::MsgBox(QStringLiteral("Discount(Days) is required if Discount(%) is selected."),
                      QStringLiteral("Required Fields"));
        return toolkit::Saved::Refused;
    }
    if (daysGiven && !percentGiven) {
        toolkit::MsgBox(QStringLiteral("Discount(%) is required if Discount(Days) is selected."),
                      QStringLiteral("Required Fields"));
        return toolkit::Saved::Refused;
    }

    // The texts reach the number columns as numbers only: a box still holding text that is no
    // number (Enter saves without the box losing the focus) is refused, and so are a day count
    // with a fraction and a number its column cannot hold. An empty discount box stores 0.
    parties::Term t = shownRecord<parties::Term>();
    if (!m_form.readNumbers(t) || !widthsFit(parties::termFields(), t))
        return toolkit::Saved::Refused;
    return savedAs(parties::saveTerm(MainMod::g_Connection, t));
}

}  // namespace parties
