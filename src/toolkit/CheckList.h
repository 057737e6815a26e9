#pragma once
// The list of check boxes: one entry per record, the user ticks any number of them. The IDs
// stand in a hidden twin list at the same index, filled in the same pass.
#include <QListWidget>
#include <QStringList>

namespace toolkit {

class CheckList : public QListWidget {
    Q_OBJECT
public:
    // twinName names the hidden ID list (lstID for lstItem).
    explicit CheckList(const QString& twinName, QWidget* parent = nullptr);

    void AddItem(const QString& text, const QString& id);
    void Clear();
    int ListCount() const { return count(); }
    QString List(int index) const;
    QListWidget* twin() const { return m_twin; }

    bool Selected(int index) const;
    void setSelected(int index, bool selected);
    void SelectAll() { setAll(true); }
    void SelectNone() { setAll(false); }
    int SelectedCount() const;
    // The IDs of the ticked entries in list order, joined by commas ("4,9,12").
    QString SelectedIds() const;

private:
    void setAll(bool selected);
    QListWidget* m_twin;
};

}  // namespace toolkit
