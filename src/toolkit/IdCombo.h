#pragma once
// The pick-only drop-down list. Each entry is a text and, as its hidden twin, the ID of the
// record it names: a whole number, a text ID, or none (an "(Add New ...)" entry). The user
// picks an entry and cannot type a value.
//
// Click is raised once for every pick of an entry: by the mouse, by the keyboard, and from
// code through setListIndex / selectText / selectId (also when the entry was chosen already),
// so that a window connects its cmbXxx_Click to it and code choices run it exactly as a
// user's choice does. Emptying the choice (index -1) raises nothing. After a fill nothing is
// chosen.
//
// KeyPress is raised for every typed character (Backspace included) before the list sees it;
// a handler that sets the character code to 0 swallows the key (the type-ahead does). Enter
// and Escape are never raised and go on to the window (default and cancel buttons).
//
// Lists of many entries (every customer, every item) stay quick: the entries live in a compact
// model of their own, a refill changes only the entries that differ from what the list holds,
// a long list sizes itself by its longest texts instead of measuring every entry, and its
// drop-down opens below the box with rows of one height, so that opening it lays out and
// measures only the rows it shows.
#include <QComboBox>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace toolkit {

class IdComboModel;

class IdCombo : public QComboBox {
    Q_OBJECT
public:
    explicit IdCombo(QWidget* parent = nullptr);

    // ---- Filling ----
    // Adds an entry at the end; the ID twin gets the ID at the same index: a number, a text ID
    // such as "NEW", or a value read from the database. No ID (or NULL) is the empty text.
    void AddItem(const QString& text, const QVariant& id = QVariant());
    // Removes every entry; nothing is chosen afterwards.
    void Clear();
    // Removes one entry; when it was the chosen one, nothing is chosen afterwards.
    void RemoveItem(int index);
    // Makes the list hold exactly these entries, in this order, each text with the ID at the
    // same index (ids empty: no IDs). Entries the list holds already stay where they are and
    // only the ones that differ are replaced, so a refill after one change costs little.
    // Nothing is chosen afterwards, and nothing is raised.
    void setEntries(const QStringList& texts, const QVariantList& ids = {});

    int ListCount() const { return count(); }
    QString List(int index) const { return itemText(index); }

    // ---- The hidden ID twin ----
    // The ID at an index as its text: the number in decimal, a text ID as it is, "" for none.
    QString IdTextAt(int index) const;
    // The ID at an index as a number: 0 for none or a text ID.
    qint64 IdAt(int index) const;
    QString CurrentIdText() const { return IdTextAt(currentIndex()); }
    qint64 CurrentId() const { return IdAt(currentIndex()); }
    // The first index whose ID equals, or -1.
    int IndexOfId(qint64 id) const;
    int IndexOfIdText(const QString& textId) const;

    // ---- The choice ----
    int ListIndex() const { return currentIndex(); }
    // Chooses the entry at the index and raises Click; -1 (or an index outside the list)
    // empties the choice without Click.
    void setListIndex(int index);
    // The chosen entry's text, "" when nothing is chosen.
    QString Text() const { return currentIndex() < 0 ? QString() : currentText(); }
    // Chooses the FIRST entry whose text equals (case-sensitive) and raises Click; a text not
    // in the list empties the choice. Returns whether an entry was chosen.
    bool selectText(const QString& text);
    // Chooses the first entry whose ID equals and raises Click; otherwise empties the choice.
    bool selectId(qint64 id);

    // A long list measures its longest texts only; a short one measures every entry.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void Click();
    void KeyPress(int& keyAscii);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void onIndexChanged(int index);
    void onActivated(int index);
    void onCountChanged();
    QSize longListHint() const;

    IdComboModel* m_model;
    bool m_long = false;              // beyond the count of a short list
    bool m_shownOnce = false;
    mutable QSize m_longHint;         // the long list's size, kept from its first showing
    Qt::ScrollBarPolicy m_shortScrollBar = Qt::ScrollBarAsNeeded;  // the drop-down's, as a short list

    int m_quiet = 0;                  // inside our own changes: raise nothing
    bool m_clickRaised = false;       // the current user action has raised Click already
    bool m_removingCurrent = false;
};

// The searches of every list by the beginning of a name (type-ahead, a pick-only list's own
// search by the first letters, a search without regard to case through findText) compare as
// the database compares names: both texts by their name keys (db::foldName), so "istanbul"
// finds "İstanbul" as every lookup does. The first entry of a list that begins with text so
// compared, or -1.
int findNameBeginning(const QComboBox* list, const QString& text);

}  // namespace toolkit
