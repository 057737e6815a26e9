#include "app/frmCommandFinder.h"

#include "app/MDI.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <vector>

namespace app {

frmCommandFinder::frmCommandFinder(MDI* main) : QDialog(main), m_main(main)
{
    setObjectName(QStringLiteral("frmCommandFinder"));
    setWindowTitle(QStringLiteral("Find a Command"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Type part of a command's name, then press Enter:"), this);
    txtFind = new QLineEdit(this);
    txtFind->setObjectName(QStringLiteral("txtFind"));
    label->setBuddy(txtFind);
    lstCommands = new QListWidget(this);
    lstCommands->setObjectName(QStringLiteral("lstCommands"));
    lstCommands->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(label);
    layout->addWidget(txtFind);
    layout->addWidget(lstCommands);
    resize(420, 360);

    const QList<MDI::Command>& commands = MDI::commands();
    for (int i = 0; i < commands.size(); ++i) {
        auto* item = new QListWidgetItem(commands.at(i).name, lstCommands);
        item->setData(Qt::UserRole, i);
    }
    connect(txtFind, &QLineEdit::textChanged, this, &frmCommandFinder::filter);
    connect(txtFind, &QLineEdit::returnPressed, this, &frmCommandFinder::runChosen);
    connect(lstCommands, &QListWidget::itemActivated, this, [this] { runChosen(); });
    txtFind->installEventFilter(this);
    filter(QString());
    txtFind->setFocus();
}

namespace {

// A typed word this long or longer may hold a slip; a shorter one is taken as typed.
constexpr qsizetype kSlipFrom = 4;

// The words of a text: its runs of letters and digits.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression between(QStringLiteral("[^\\p{L}\\p{N}]+"));
    return text.split(between, Qt::SkipEmptyParts);
}

// True when `typed` is the start of `word` but for one slip at most: a letter missing, one too
// many, a wrong one, or two next to each other swapped (both in lower case). The distance from
// `typed` to every start of `word` at once, row by row.
bool startsWithinOneSlip(const QString& word, const QString& typed)
{
    const qsizetype m = typed.size();
    const qsizetype n = word.size();
    std::vector<std::vector<qsizetype>> d(size_t(m + 1), std::vector<qsizetype>(size_t(n + 1)));
    for (qsizetype i = 0; i <= m; ++i)
        d[size_t(i)][0] = i;
    for (qsizetype j = 0; j <= n; ++j)
        d[0][size_t(j)] = j;
    for (qsizetype i = 1; i <= m; ++i) {
        for (qsizetype j = 1; j <= n; ++j) {
            qsizetype best = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                                       d[size_t(i - 1)][size_t(j - 1)] + (typed[i - 1] == word[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && typed[i - 1] == word[j - 2] && typed[i - 2] == word[j - 1])
                best = std::min(best, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = best;
        }
    }
    return *std::min_element(d[size_t(m)].cbegin(), d[size_t(m)].cend()) <= 1;
}

enum class Match { None, AsTyped, WithSlip };

// How a text holds a typed word (lower case): anywhere as typed, or as the start of one of its
// words (lower case) but for a slip.
Match holds(const QString& text, const QStringList& words, const QString& typed)
{
    if (text.contains(typed, Qt::CaseInsensitive))
        return Match::AsTyped;
    if (typed.size() >= kSlipFrom)
        for (const QString& word : words)
            if (startsWithinOneSlip(word, typed))
                return Match::WithSlip;
    return Match::None;
}

// True when the caption's words start with the typed words, one by one (each but for a slip).
bool startsWith(const QStringList& captionWords, const QStringList& typed)
{
    for (qsizetype i = 0; i < typed.size(); ++i) {
        if (i >= captionWords.size())
            return false;
        const QString& word = captionWords.at(i);
        if (!word.startsWith(typed.at(i)) && !(typed.at(i).size() >= kSlipFrom && startsWithinOneSlip(word, typed.at(i))))
            return false;
    }
    return true;
}

}  // namespace

void frmCommandFinder::filter(const QString& text)
{
    const QStringList typed = text.toLower().split(u' ', Qt::SkipEmptyParts);
    // Shown: the commands whose name holds every typed word. First those that hold them as
    // typed, then those that need a slip. Within each, those whose own caption (the last part
    // of a menu path) holds every word come first: a caption that starts with the words, then
    // entry windows, other windows, listings and reports, then the shorter caption; those that
    // hold a word only in their menu path follow. Ties keep the menu order.
    struct Rank {
        bool shown = false;
        bool slip = false;
        bool pathOnly = false;
        bool notStarting = false;
        int kind = 0;
        qsizetype length = 0;
        int order = 0;
        auto key() const { return std::tuple(!shown, slip, pathOnly, notStarting, kind, length, order); }
    };
    struct Entry {
        Rank rank;
        QListWidgetItem* item;
    };
    const QList<MDI::Command>& commands = MDI::commands();
    QList<Entry> entries;
    while (lstCommands->count() > 0) {
        QListWidgetItem* item = lstCommands->takeItem(0);
        const int order = item->data(Qt::UserRole).toInt();
        const MDI::Command& command = commands.at(order);
        const QString name = command.name.toLower();
        const qsizetype cut = name.lastIndexOf(QLatin1String(" > "));
        const QString caption = cut < 0 ? name : name.mid(cut + 3);
        const QStringList nameWords = wordsOf(name);
        const QStringList captionWords = wordsOf(caption);
        Rank rank;
        rank.order = order;
        rank.shown = true;
        bool inCaption = true;
        for (const QString& word : typed) {
            const Match inName = holds(name, nameWords, word);
            rank.shown = rank.shown && inName != Match::None;
            rank.slip = rank.slip || inName == Match::WithSlip;
            inCaption = inCaption && holds(caption, captionWords, word) != Match::None;
        }
        if (!typed.isEmpty()) {
            rank.pathOnly = !inCaption;
            if (inCaption) {
                rank.notStarting = !startsWith(captionWords, typed);
                rank.kind = int(command.kind);
                rank.length = caption.size();
            }
        }
        entries.append({rank, item});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rank.key() < b.rank.key(); });
    for (const Entry& e : entries) {
        lstCommands->addItem(e.item);
        e.item->setHidden(!e.rank.shown);
    }
    lstCommands->setCurrentItem(!entries.isEmpty() && entries.first().rank.shown ? entries.first().item : nullptr);
}

void frmCommandFinder::runChosen()
{
    QListWidgetItem* item = lstCommands->currentItem();
    if (!item || item->isHidden())
        return;
    const MDI::Command command = MDI::commands().at(item->data(Qt::UserRole).toInt());
    QPointer<MDI> main = m_main;
    close();
    if (main)
        main->runCommand(command);
}

bool frmCommandFinder::eventFilter(QObject* watched, QEvent* event)
{
    // Up and Down move through the list while the typing stays in the box.
    if (watched == txtFind && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            int row = lstCommands->currentRow();
            const int step = key == Qt::Key_Down ? 1 : -1;
            for (int r = row + step; r >= 0 && r < lstCommands->count(); r += step) {
                if (!lstCommands->item(r)->isHidden()) {
                    lstCommands->setCurrentRow(r);
                    break;
                }
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void runCommandFinder(MDI* main)
{
    auto* finder = new frmCommandFinder(main);
    finder->open();
}

}  // namespace app
