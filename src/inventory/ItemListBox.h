#pragma once
// The item list boxes of the kit and cross-sale windows: each entry shows an item's text and
// carries the item's ID (Qt::UserRole), so a text and its ID always move together. Also the
// multi-line box with a typing limit of the item windows.
#include "toolkit/EntryWindow.h"

#include <QListWidget>
#include <QPlainTextEdit>

namespace inventory {

// Empties the list and fills it; nothing is chosen afterwards.
void fillListBox(QListWidget* list, const QList<toolkit::ListEntry>& entries);
// Adds an entry at the end.
void addListEntry(QListWidget* list, const QString& text, qint64 id);
// The chosen entry, or nullptr.
QListWidgetItem* chosenEntry(QListWidget* list);
qint64 entryId(const QListWidgetItem* entry);
// The IDs of every entry, top to bottom.
QList<qint64> listIds(const QListWidget* list);

// A multi-line box into which at most `limit` characters can be typed or pasted. Text put in
// by the window stays whole.
class LimitedTextEdit : public QPlainTextEdit {
public:
    LimitedTextEdit(int limit, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int room() const;
    int m_limit;
};

}  // namespace inventory
