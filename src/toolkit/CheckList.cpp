#include "toolkit/CheckList.h"

namespace toolkit {

CheckList::CheckList(const QString& twinName, QWidget* parent) : QListWidget(parent), m_twin(new QListWidget(this))
{
    m_twin->setObjectName(twinName);
    m_twin->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CheckList::AddItem(const QString& text, const QString& id)
{
    auto* item = new QListWidgetItem(text, this);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    m_twin->addItem(id);
}

void CheckList::Clear()
{
    clear();
    m_twin->clear();
}

QString CheckList::List(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? it->text() : QString();
}

bool CheckList::Selected(int index) const
{
    const QListWidgetItem* it = item(index);
    return it && it->checkState() == Qt::Checked;
}

void CheckList::setSelected(int index, bool selected)
{
    if (QListWidgetItem* it = item(index)) {
        it->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
    }
}

int CheckList::SelectedCount() const
{
    int n = 0;
    for (int i = 0; i < count(); ++i)
        n += Selected(i) ? 1 : 0;
    return n;
}

QString CheckList::SelectedIds() const
{
    QStringList ids;
    for (int i = 0; i < count(); ++i)
        if (Selected(i))
            ids << m_twin->item(i)->text();
    return ids.join(QLatin1Char(','));
}

void CheckList::setAll(bool selected)
{
    for (int i = 0; i < count(); ++i)
        setSelected(i, selected);
}

}  // namespace toolkit
