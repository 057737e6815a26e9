#include "shell/toolkit/IdCombo.h"

#include <QKeyEvent>
#include <QTimer>

namespace shell {

IdCombo::IdCombo(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // With a placeholder the list does not choose its first entry by itself when it is filled.
    setPlaceholderText(QStringLiteral(" "));
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, &IdCombo::onIndexChanged);
    connect(this, &QComboBox::activated, this, &IdCombo::onActivated);
    // Removing entries moves the choice without anybody picking: raise nothing, and leave
    // nothing chosen when the chosen entry goes.
    connect(model(), &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                ++m_quiet;
                m_removingCurrent = currentIndex() >= first && currentIndex() <= last;
            });
    connect(model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_removingCurrent) {
            m_removingCurrent = false;
            setCurrentIndex(-1);
        }
        --m_quiet;
    });
}

void IdCombo::AddItem(const QString& text, const QVariant& id)
{
    ++m_quiet;
    addItem(text, id);
    --m_quiet;
}

void IdCombo::Clear()
{
    ++m_quiet;
    clear();
    setCurrentIndex(-1);
    --m_quiet;
}

void IdCombo::RemoveItem(int index)
{
    removeItem(index);
}

QString IdCombo::IdTextAt(int index) const
{
    if (index < 0 || index >= count())
        return {};
    const QVariant id = itemData(index);
    if (!id.isValid() || id.isNull())
        return {};
    return id.toString();
}

qint64 IdCombo::IdAt(int index) const
{
    bool ok = false;
    const qint64 id = IdTextAt(index).toLongLong(&ok);
    return ok ? id : 0;
}

int IdCombo::IndexOfId(qint64 id) const
{
    return IndexOfIdText(QString::number(id));
}

int IdCombo::IndexOfIdText(const QString& textId) const
{
    for (int i = 0; i < count(); ++i)
        if (IdTextAt(i) == textId)
            return i;
    return -1;
}

void IdCombo::setListIndex(int index)
{
    const bool choose = index >= 0 && index < count();
    ++m_quiet;
    setCurrentIndex(choose ? index : -1);
    --m_quiet;
    if (choose)
        emit Click();
}

bool IdCombo::selectText(const QString& text)
{
    const int index = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    setListIndex(index);
    return index >= 0;
}

bool IdCombo::selectId(qint64 id)
{
    const int index = IndexOfId(id);
    setListIndex(index);
    return index >= 0;
}

// A choice made through QComboBox itself (the user, or code calling setCurrentIndex): Click
// now. When the user made it, activated follows at once and must not raise Click again.
void IdCombo::onIndexChanged(int index)
{
    if (m_quiet || index < 0)
        return;
    emit Click();
    m_clickRaised = true;
    QTimer::singleShot(0, this, [this] { m_clickRaised = false; });
}

// The user picked an entry, possibly the one chosen already.
void IdCombo::onActivated(int index)
{
    if (m_clickRaised) {
        m_clickRaised = false;
        return;
    }
    if (index >= 0)
        emit Click();
}

void IdCombo::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    const QString text = event->text();
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (text.isEmpty() || modified) {
        QComboBox::keyPressEvent(event);
        return;
    }
    const int typed = text.at(0).unicode();
    int keyAscii = typed;
    emit KeyPress(keyAscii);
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    if (keyAscii == typed) {
        QComboBox::keyPressEvent(event);
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), QString(QChar(keyAscii)));
    QComboBox::keyPressEvent(&changed);
    event->setAccepted(changed.isAccepted());
}

}  // namespace shell
