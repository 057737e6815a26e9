#include "app/frmCommandFinder.h"

#include "app/MDI.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace shell {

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

void frmCommandFinder::filter(const QString& text)
{
    const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    const auto holdsEvery = [&words](const QString& name) {
        return std::all_of(words.cbegin(), words.cend(),
                           [&name](const QString& w) { return name.contains(w, Qt::CaseInsensitive); });
    };
    // The commands whose own caption (the last part of a menu path) holds every word come
    // first, then those that hold a word only in their menu path; each group in menu order.
    enum Rank { OwnCaption, MenuPath, NotShown };
    struct Entry {
        Rank rank;
        int order;
        QListWidgetItem* item;
    };
    QList<Entry> entries;
    while (lstCommands->count() > 0) {
        QListWidgetItem* item = lstCommands->takeItem(0);
        const QString name = item->text();
        const qsizetype cut = name.lastIndexOf(QLatin1String(" > "));
        const QString caption = cut < 0 ? name : name.mid(cut + 3);
        const Rank rank = !holdsEvery(name) ? NotShown : holdsEvery(caption) ? OwnCaption : MenuPath;
        entries.append({rank, item->data(Qt::UserRole).toInt(), item});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.order < b.order;
    });
    for (const Entry& e : entries) {
        lstCommands->addItem(e.item);
        e.item->setHidden(e.rank == NotShown);
    }
    lstCommands->setCurrentItem(!entries.isEmpty() && entries.first().rank != NotShown ? entries.first().item : nullptr);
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

}  // namespace shell
