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

#include <cmath>
#include <limits>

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
    // Only the number boxes select their text on entry; emptied they hold "0".
    m_form.setSelectAll(false);

    // ---- The selector, the frame with one field under another, the buttons ----
    QHBoxLayout* selector = m_form.row({toolkit::listBox("Select Term:", cmbName, "cmbName").keptOnClear().stretch(1)});

    auto* frame = new QGroupBox(QStringLiteral("Terms Information"), this);
    auto* form = new QFormLayout(frame);
    m_form.addRows(form, {
        toolkit::idLabel(lblID),
        parties::termFields().field("Name", txtName).wide(3600).required(),
        parties::termFields().field("Description", txtDescription).wide(3600),
        toolkit::textBox("Due (Days)", txtDueDays, "txtDueDays", 50).required().selectingAll(true).emptyAs("0"),
        toolkit::textBox("Discount (Days)", txtDiscountDays, "txtDiscountDays", 50).selectingAll(true).emptyAs("0"),
        toolkit::textBox("Discount (%)", txtDiscountPercent, "txtDiscountPercent", 50).selectingAll(true).emptyAs("0"),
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
    for (QLineEdit* number : std::as_const(m_numberBoxes))
        number->setText(kZero);
    RecordWindow::Form_Load();
}

void frmTermsEntry::bindRecords()
{
    toolkit::fillList(cmbName, parties::termsList(MainMod::g_Connection));
}

void frmTermsEntry::showRecord(qint64 id)
{
    const std::optional<parties::Term> found = parties::loadTerm(MainMod::g_Connection, id);
    if (!found)
        return;
    const parties::Term& t = *found;
    lblID->setText(QString::number(t.id));
    m_form.show(t);
    txtDueDays->setText(t.dueDays ? QString::number(*t.dueDays) : QString());
    txtDiscountDays->setText(QString::number(t.discountDays));
    txtDiscountPercent->setText(text::plainNumber(t.discount));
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
    const auto invalid = [](const QString& text) {
        toolkit::MsgBox(text, QStringLiteral("Invalid Entry"), toolkit::Buttons::Ok, toolkit::Icon::Exclamation);
    };
    struct Number {
        QLineEdit* box;
        const char* label;
        const char* column;
        bool days;
        double value = 0.0;
    };
    Number numbers[] = {{txtDueDays, "Due (Days)", "DueDays", true},
                        {txtDiscountDays, "Discount (Days)", "DiscountDays", true},
                        {txtDiscountPercent, "Discount (%)", "Discount", false}};
    for (Number& n : numbers) {
        if (n.box->text().isEmpty())
            continue;
        const std::optional<double> read = text::readNumber(n.box->text());
        if (!read) {
            invalid(QStringLiteral("%1 must be a number.").arg(QLatin1String(n.label)));
            n.box->setFocus();
            return toolkit::Saved::Refused;
        }
        if (n.days && std::isfinite(*read) && *read != std::floor(*read)) {
            invalid(QStringLiteral("%1 must be a whole number of days.").arg(QLatin1String(n.label)));
            n.box->setFocus();
            return toolkit::Saved::Refused;
        }
        n.value = *read;
    }
    for (const Number& n : numbers) {
        const QString column = QLatin1String(n.column);
        if (!toolkit::CheckNumbers(QStringLiteral("Term"), {{column, n.value}}, {{column, QLatin1String(n.label)}})) {
            n.box->setFocus();
            return toolkit::Saved::Refused;
        }
    }

    parties::Term t = shownRecord<parties::Term>();
    t.dueDays = static_cast<qint64>(numbers[0].value);
    t.discountDays = static_cast<qint64>(numbers[1].value);
    t.discount = numbers[2].value;
    if (!widthsFit(parties::termFields(), t))
        return toolkit::Saved::Refused;
    return savedAs(parties::saveTerm(MainMod::g_Connection, t));
}

}  // namespace parties
