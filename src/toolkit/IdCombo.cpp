#include "toolkit/IdCombo.h"

#include "db/Database.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <numeric>

namespace toolkit {

namespace {

// Up to this many entries a list sizes itself and drops down as every list does; beyond it the
// list is long: it measures only its kMeasuredTexts longest texts (by characters) and drops down
// below the box, showing a window of rows instead of laying out and measuring every entry.
constexpr int kShortListEntries = 1000;
constexpr int kMeasuredTexts = 64;

// The style of long lists: the application's style, except that the drop-down opens below the
// box (a drop-down laid over the box is sized to the widest of all entries).
class LongListStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* longListStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new LongListStyle(QApplication::style()->name());
        style->setParent(qApp);
    }
    return style;
}

bool isText(const QVariant& value)
{
    return value.metaType() == QMetaType::fromType<QString>();
}

}  // namespace

// The entries: texts and their IDs in two arrays, without an item object per entry.
class IdComboModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    const QStringList& texts() const { return m_texts; }
    const QVariantList& ids() const { return m_ids; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_texts.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_texts.size())
            return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return m_texts.at(index.row());
        if (role == Qt::UserRole)
            return m_ids.at(index.row());
        return {};
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || index.row() >= m_texts.size())
            return false;
        if (role == Qt::DisplayRole || role == Qt::EditRole) {
            m_texts[index.row()] = value.toString();
            m_keys.clear();
        } else if (role == Qt::UserRole) {
            m_ids[index.row()] = value;
        } else {
            return false;
        }
        emit dataChanged(index, index);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    bool insertRows(int row, int count, const QModelIndex& parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || row > m_texts.size() || count < 1)
            return false;
        beginInsertRows(QModelIndex(), row, row + count - 1);
        m_texts.insert(row, count, QString());
        m_keys.clear();
        m_ids.insert(row, count, QVariant());
        endInsertRows();
        return true;
    }

    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override
    {
        if (parent.isValid() || row < 0 || count < 1 || row + count > m_texts.size())
            return false;
        beginRemoveRows(QModelIndex(), row, row + count - 1);
        m_texts.remove(row, count);
        m_keys.clear();
        m_ids.remove(row, count);
        endRemoveRows();
        return true;
    }

    void append(const QString& text, const QVariant& id)
    {
        const int row = int(m_texts.size());
        beginInsertRows(QModelIndex(), row, row);
        m_texts.append(text);
        m_keys.clear();
        m_ids.append(id);
        endInsertRows();
    }

    // Brings the entries to the new ones, replacing only the run between the longest equal
    // beginning and the longest equal end.
    void replace(const QStringList& texts, const QVariantList& ids)
    {
        const qsizetype oldCount = m_texts.size();
        const qsizetype newCount = texts.size();
        const auto idOf = [&ids](qsizetype i) { return i < ids.size() ? ids.at(i) : QVariant(); };
        const auto same = [&](qsizetype oldRow, qsizetype newRow) {
            return m_texts.at(oldRow) == texts.at(newRow) && m_ids.at(oldRow) == idOf(newRow);
        };
        qsizetype head = 0;
        while (head < oldCount && head < newCount && same(head, head))
            ++head;
        qsizetype tail = 0;
        while (tail < oldCount - head && tail < newCount - head && same(oldCount - 1 - tail, newCount - 1 - tail))
            ++tail;
        const qsizetype oldRun = oldCount - head - tail;
        const qsizetype newRun = newCount - head - tail;
        const qsizetype common = std::min(oldRun, newRun);
        if (oldRun > 0 || newRun > 0)
            m_keys.clear();

        if (common > 0) {
            for (qsizetype i = head; i < head + common; ++i) {
                m_texts[i] = texts.at(i);
                m_ids[i] = idOf(i);
            }
            emit dataChanged(index(int(head)), index(int(head + common - 1)));
        }
        if (oldRun > common) {
            const qsizetype first = head + common;
            beginRemoveRows(QModelIndex(), int(first), int(first + oldRun - common - 1));
            m_texts.remove(first, oldRun - common);
            m_ids.remove(first, oldRun - common);
            endRemoveRows();
        }
        if (newRun > common) {
            const qsizetype first = head + common;
            const qsizetype added = newRun - common;
            beginInsertRows(QModelIndex(), int(first), int(first + added - 1));
            m_texts.insert(first, added, QString());
            m_ids.insert(first, added, QVariant());
            for (qsizetype i = first; i < first + added; ++i) {
                m_texts[i] = texts.at(i);
                m_ids[i] = idOf(i);
            }
            endInsertRows();
        }
    }

    // The list's searches by text (exact, fixed string, beginning) run over the texts directly;
    // any other search is the model's usual one.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                          Qt::MatchFlags flags) const override
    {
        const int kind = int(flags & Qt::MatchTypeMask);
        const bool handled = (role == Qt::DisplayRole || role == Qt::EditRole) && isText(value)
            && (kind == Qt::MatchExactly || kind == Qt::MatchFixedString || kind == Qt::MatchStartsWith)
            && !start.parent().isValid();
        if (!handled)
            return QAbstractListModel::match(start, role, value, hits, flags);
        const QString text = value.toString();
        // Without regard to case, as the database compares names: by their name keys, made
        // once for the entries as they stand.
        const bool sensitive = flags & Qt::MatchCaseSensitive;
        const bool byKey = !sensitive && kind != Qt::MatchExactly;
        const QString key = byKey ? db::foldName(text) : QString();
        if (byKey && m_keys.size() != m_texts.size()) {
            m_keys.clear();
            m_keys.reserve(m_texts.size());
            for (const QString& entry : m_texts)
                m_keys.append(db::foldName(entry));
        }
        const auto matches = [&](int row) {
            const QString& entry = m_texts.at(row);
            switch (kind) {
            case Qt::MatchExactly: return entry == text;
            case Qt::MatchFixedString: return sensitive ? entry == text : m_keys.at(row) == key;
            default: return sensitive ? entry.startsWith(text) : m_keys.at(row).startsWith(key);
            }
        };
        QModelIndexList found;
        const int count = int(m_texts.size());
        const int from = std::max(0, start.row());
        const bool wrap = flags & Qt::MatchWrap;
        for (int pass = 0; pass < (wrap ? 2 : 1); ++pass) {
            const int first = pass == 0 ? from : 0;
            const int last = pass == 0 ? count : std::min(from, count);
            for (int row = first; row < last; ++row) {
                if (!matches(row))
                    continue;
                found.append(index(row));
                if (hits != -1 && found.size() >= hits)
                    return found;
            }
        }
        return found;
    }

private:
    QStringList m_texts;
    QVariantList m_ids;
    mutable QStringList m_keys;  // the texts' name keys, made by the first search after a change
};

int findNameBeginning(const QComboBox* list, const QString& text)
{
    // A pick-only list searches its own entries (IdComboModel::match), without a variant each.
    if (qobject_cast<const IdCombo*>(list))
        return list->findText(text, Qt::MatchStartsWith);
    const QString key = db::foldName(text);
    for (int i = 0; i < list->count(); ++i)
        if (db::foldName(list->itemText(i)).startsWith(key))
            return i;
    return -1;
}

IdCombo::IdCombo(QWidget* parent) : QComboBox(parent), m_model(new IdComboModel(this))
{
    setEditable(false);
    setModel(m_model);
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
    connect(model(), &QAbstractItemModel::rowsInserted, this, &IdCombo::onCountChanged);
    connect(model(), &QAbstractItemModel::rowsRemoved, this, &IdCombo::onCountChanged);
}

void IdCombo::AddItem(const QString& text, const QVariant& id)
{
    ++m_quiet;
    m_model->append(text, id);
    --m_quiet;
}

void IdCombo::Clear()
{
    ++m_quiet;
    setCurrentIndex(-1);
    m_model->removeRows(0, m_model->rowCount());
    --m_quiet;
}

void IdCombo::setEntries(const QStringList& texts, const QVariantList& ids)
{
    ++m_quiet;
    setCurrentIndex(-1);
    m_model->replace(texts, ids);
    --m_quiet;
}

void IdCombo::onCountChanged()
{
    const bool isLong = count() > kShortListEntries;
    if (isLong == m_long)
        return;
    m_long = isLong;
    m_longHint = QSize();
    setStyle(isLong ? longListStyle() : nullptr);
    // Every entry is one line of text: a long drop-down lays out rows of one height instead of
    // measuring each entry.
    if (auto* list = qobject_cast<QListView*>(view())) {
        list->setUniformItemSizes(isLong);
        // A drop-down set up under the application's style may have had its scroll bar turned
        // off for that style's scroll arrows, which a drop-down below the box does not show:
        // the long list scrolls by its bar.
        if (isLong) {
            m_shortScrollBar = list->verticalScrollBarPolicy();
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        } else {
            list->setVerticalScrollBarPolicy(m_shortScrollBar);
        }
    }
}

QSize IdCombo::sizeHint() const
{
    return m_long ? longListHint() : QComboBox::sizeHint();
}

QSize IdCombo::minimumSizeHint() const
{
    return m_long ? longListHint() : QComboBox::minimumSizeHint();
}

// The width of the widest of the longest texts, in the box's frame. Measured again when the
// list is first shown and kept from then on, as every list keeps the size it showed first.
QSize IdCombo::longListHint() const
{
    if (m_longHint.isValid())
        return m_longHint;
    const QStringList& texts = m_model->texts();
    QList<int> rows(texts.size());
    std::iota(rows.begin(), rows.end(), 0);
    const qsizetype measured = std::min<qsizetype>(kMeasuredTexts, rows.size());
    std::nth_element(rows.begin(), rows.begin() + (measured - 1), rows.end(),
                     [&texts](int a, int b) { return texts.at(a).size() > texts.at(b).size(); });
    const QFontMetrics metrics = fontMetrics();
    int width = metrics.boundingRect(placeholderText()).width();
    for (qsizetype i = 0; i < measured; ++i)
        width = std::max(width, metrics.boundingRect(texts.at(rows.at(i))).width());
    QSize hint(width, std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    hint = style()->sizeFromContents(QStyle::CT_ComboBox, &option, hint, this);
    m_longHint = hint;
    return hint;
}

void IdCombo::showEvent(QShowEvent* event)
{
    if (!m_shownOnce) {
        m_shownOnce = true;
        m_longHint = QSize();
    }
    QComboBox::showEvent(event);
}

void IdCombo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_longHint = QSize();
    QComboBox::changeEvent(event);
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
    // Whole-number IDs compare as numbers; any other ID by its text.
    const QString textId = QString::number(id);
    const QVariantList& ids = m_model->ids();
    for (int i = 0; i < ids.size(); ++i) {
        const QVariant& at = ids.at(i);
        const int type = at.metaType().id();
        const bool whole = !at.isNull()
            && (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::Long);
        if (whole ? at.toLongLong() == id : IdTextAt(i) == textId)
            return i;
    }
    return -1;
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

}  // namespace toolkit
