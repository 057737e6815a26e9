/*
 * Fills item list boxes and reads them back, and caps what can be typed or pasted into a
 * multi-line box. addListEntry() stores the ID on the entry and entryId() reads it, so both must
 * use the same role. Keys and pastes are measured against room().
 */
#include "inventory/ItemListBox.h"

#include <QKeyEvent>
#include <QMimeData>

namespace inventory {

void fillListBox(QListWidget* list, const QList<toolkit::ListEntry>& entries)
{
    list->clear();
    for (const toolkit::ListEntry& e : entries)
        addListEntry(list, e.text, e.id);
    list->setCurrentRow(-1);
}

void addListEntry(QListWidget* list, const QString& text, qint64 id)
{
    auto* entry = new QListWidgetItem(text, list);
    entry->setData(Qt::UserRole, id);
}

QListWidgetItem* chosenEntry(QListWidget* list)
{
    QListWidgetItem* entry = list->currentItem();
    // Qt can keep a current item that is no longer selected, so being current is not enough.
    return entry && entry->isSelected() ? entry : nullptr;
}

qint64 entryId(const QListWidgetItem* entry)
{
    return entry->data(Qt::UserRole).toLongLong();
}

QList<qint64> listIds(const QListWidget* list)
{
    QList<qint64> ids;
    for (int i = 0; i < list->count(); ++i)
        ids << entryId(list->item(i));
    return ids;
}

LimitedTextEdit::LimitedTextEdit(int limit, QWidget* parent) : QPlainTextEdit(parent), m_limit(limit)
{
    setTabChangesFocus(true);
}

int LimitedTextEdit::room() const
{
    // New text replaces the selection: limit 10, 10 characters, 3 of them selected leaves room for
    // 3.
    return m_limit - int(toPlainText().size()) + int(textCursor().selectedText().size());
}

void LimitedTextEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    const bool adds = !text.isEmpty() && (text.at(0).isPrint() || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
    if (adds && !(event->modifiers() & Qt::ControlModifier) && room() < int(text.size())) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void LimitedTextEdit::insertFromMimeData(const QMimeData* source)
{
    // room() is negative after the window has set a longer text, and left() with a negative count
    // would return the whole paste.
    if (source->hasText())
        textCursor().insertText(source->text().left(qMax(0, room())));
}

}  // namespace inventory
