#include "parties/AddressBox.h"

#include "parties/AddressControls.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/IdCombo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>


namespace parties {

using toolkit::IdCombo;

namespace {

// The box's lines are the fields of the address a document keeps, in their order
// (documentAddressFields): the name, the street, the contact.
const std::vector<toolkit::RecordField>& lines()
{
    return documentAddressFields().fields();
}

// A line's column after the prefix: empty for the name line.
const QString& column(int line)
{
    return lines()[size_t(line)].column();
}

// A line's caption in the width check, as the record windows caption its control; on the box
// the state's caption is "State/Zip" and the zip has none of its own.
QString caption(int line)
{
    const QString& name = column(line);
    const QString address = addressControls().caption(name);
    return address.isEmpty() ? contactControls().caption(name) : address;
}
const QString kStateZip = QStringLiteral("State/Zip");

// A line's name after the control's prefix: its column, the name line's "To".
QString controlName(int line)
{
    return line == AddressBox::Name ? QStringLiteral("To") : column(line);
}

}  // namespace

AddressBox::AddressBox(Lines lines, const QString& prefix, const QString& nameCaption, QWidget* parent)
    : QWidget(parent)
{
    build(lines, prefix, nameCaption, nullptr);
}

AddressBox::AddressBox(Lines lines, const QString& prefix, const QString& nameCaption, QWidget* nameControl,
                       QWidget* parent)
    : QWidget(parent)
{
    build(lines, prefix, nameCaption, nameControl);
}

// Each caption is made just before its control, and each pair is placed as it is made.
void AddressBox::build(Lines lines, const QString& prefix, const QString& nameCaption, QWidget* nameControl)
{
    m_grid = new QGridLayout(this);
    m_nameCaption = nameCaption;
    const bool contact = lines == Lines::StreetAndContact;
    m_lineCount = contact ? Email + 1 : Zip + 1;
    const auto captionLabel = [this](const QString& text) { return new QLabel(text, this); };
    const auto make = [this, &prefix](Line line) -> QWidget* {
        const QString name = prefix + controlName(line);
        if (line == State) {
            m_state = new IdCombo(this);
            m_state->setObjectName(QStringLiteral("cmb") + name);
            return m_state;
        }
        m_boxes[line] = new QLineEdit(this);
        m_boxes[line]->setObjectName(QStringLiteral("txt") + name);
        return m_boxes[line];
    };

    // The first four lines: caption in column 0, the control beside it (over two cells in the
    // street form, where the state list and the zip box share the row below).
    for (int line = Name; line <= City; ++line) {
        QLabel* label = captionLabel(line == Name ? nameCaption : caption(line));
        QWidget* control = line == Name && nameControl ? nameControl : make(Line(line));
        m_grid->addWidget(label, line, 0);
        if (contact)
            m_grid->addWidget(control, line, 1);
        else
            m_grid->addWidget(control, line, 1, 1, 2);
        if (line == Name)
            m_first = control;
    }
    m_grid->addWidget(captionLabel(kStateZip), State, 0);
    make(State);
    make(Zip);
    if (contact) {
        auto* stateZip = new QHBoxLayout;
        stateZip->addWidget(m_state);
        stateZip->addWidget(m_boxes[Zip], 1);
        m_grid->addLayout(stateZip, State, 1);
        for (int line = Contact; line <= Email; ++line) {
            QLabel* label = captionLabel(caption(line));
            QWidget* control = make(Line(line));
            m_grid->addWidget(label, line - Contact, 2);
            m_grid->addWidget(control, line - Contact, 3);
        }
        m_grid->setColumnStretch(1, 1);
        m_grid->setColumnStretch(3, 1);
    } else {
        m_grid->addWidget(m_state, State, 1);
        m_grid->addWidget(m_boxes[Zip], State, 2);
    }
}

QLineEdit* AddressBox::box(Line line) const
{
    return line < m_lineCount ? m_boxes[line] : nullptr;
}

QList<QLineEdit*> AddressBox::boxes() const
{
    QList<QLineEdit*> own;
    for (int line = Name; line < m_lineCount; ++line)
        if (m_boxes[line])
            own << m_boxes[line];
    return own;
}

QList<QWidget*> AddressBox::controls() const
{
    QList<QWidget*> all = {m_first};
    for (int line = Address1; line < m_lineCount; ++line)
        all << (line == State ? static_cast<QWidget*>(m_state) : m_boxes[line]);
    return all;
}

void AddressBox::keepLinesAtTop()
{
    m_grid->setRowStretch(State + 1, 1);
}

QGroupBox* AddressBox::inFrame(const QString& title)
{
    auto* frame = new QGroupBox(title, parentWidget());
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    return frame;
}

void AddressBox::show(const DocumentAddress& address, EmptyText empty, StateChoice state)
{
    for (int line = Name; line < m_lineCount; ++line) {
        const QString text = lines()[size_t(line)].get(&address).toString();
        if (m_boxes[line] && !(empty == EmptyText::Kept && text.isEmpty()))
            m_boxes[line]->setText(text);
    }
    const QString& chosen = address.address.state;
    const bool added = state == StateChoice::Added || state == StateChoice::AddedUnlessEmpty;
    if (chosen.isEmpty()) {
        if (state == StateChoice::Listed)
            m_state->selectText(chosen);
        else if (state == StateChoice::Added)
            m_state->setListIndex(-1);
        return;
    }
    if (added && m_state->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_state->AddItem(chosen);
    m_state->selectText(chosen);
}

QString AddressBox::text(Line line) const
{
    if (line == State)
        return m_state->Text();
    return m_boxes[line] ? m_boxes[line]->text() : QString();
}

DocumentAddress AddressBox::address() const
{
    DocumentAddress address;
    for (int line = Name; line < m_lineCount; ++line)
        lines()[size_t(line)].set(&address, text(Line(line)));
    return address;
}

void AddressBox::clear()
{
    for (QLineEdit* own : boxes())
        own->clear();
    m_state->setListIndex(-1);
}

void AddressBox::setTypingLimits(const QString& table, const QString& columnPrefix, const QList<Line>& lines)
{
    for (int line = Name; line < m_lineCount; ++line)
        if (m_boxes[line] && (lines.isEmpty() || lines.contains(Line(line))))
            toolkit::setColumnTypingLimit(m_boxes[line], table, columnPrefix + column(line));
}

QHash<QString, QString> AddressBox::labels(const QString& columnPrefix, const QString& captionPrefix) const
{
    QHash<QString, QString> labels;
    if (m_boxes[Name])
        labels.insert(columnPrefix, m_nameCaption);
    for (int line = Address1; line < m_lineCount; ++line)
        labels.insert(columnPrefix + column(line), captionPrefix + caption(line));
    return labels;
}

QList<schema::FieldValue> AddressBox::columnValues(const QString& columnPrefix) const
{
    // The name line only when the box has its box.
    return documentAddressFields().prefixed(columnPrefix).texts(address()).mid(0, m_lineCount).mid(m_boxes[Name] ? 0 : 1);
}

}  // namespace parties
