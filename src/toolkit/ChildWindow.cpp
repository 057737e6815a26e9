#include "toolkit/ChildWindow.h"


#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QScreen>

#include <utility>

namespace toolkit {

namespace {

QPointer<QMdiArea>& areaRef()
{
    static QPointer<QMdiArea> area;
    return area;
}

QHash<std::type_index, QPointer<ChildWindow>>& registry()
{
    static QHash<std::type_index, QPointer<ChildWindow>> r;
    return r;
}

double dpiX()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->logicalDotsPerInchY() : 96.0;
}

// True when a window can fill the MDI area: it has a maximise button and may grow that large.
// A window of a fixed size cannot: maximised, it would sit in the corner without its title
// bar, other windows showing around it, and could not be moved.
bool canBeMaximised(const QMdiSubWindow* sub)
{
    const Qt::WindowFlags flags = sub->windowFlags();
    if ((flags & Qt::CustomizeWindowHint) && !(flags & Qt::WindowMaximizeButtonHint))
        return false;
    const QMdiArea* area = sub->mdiArea();
    const QSize room = area ? area->viewport()->size() : QSize();
    return sub->maximumWidth() >= room.width() && sub->maximumHeight() >= room.height();
}

// The maximised state of an area's windows, as in other MDI programs: a window made active
// while the one active before it is maximised (one opened, brought forward or chosen) is
// maximised too, when it can be. One that cannot opens or comes forward as a normal window, with
// its title bar, where it was; and the maximised one stays as the user left it beneath it (not
// restored, as the area's own rule would, which then maximises the new one whatever its size),
// so that closing the other window goes back to it as it was.
class MaximisedState : public QObject {
public:
    explicit MaximisedState(QMdiArea* area) : QObject(area)
    {
        area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
        connect(area, &QMdiArea::subWindowActivated, this, &MaximisedState::activated);
    }

private:
    void activated(QMdiSubWindow* now)
    {
        if (!now)
            return;  // the main window lost the focus: the same window comes back with it
        const QPointer<QMdiSubWindow> before = std::exchange(m_active, now);
        if (before && before != now && before->isVisible() && before->isMaximized() && !now->isMaximized() &&
            !now->isMinimized() && canBeMaximised(now))
            now->showMaximized();
    }

    QPointer<QMdiSubWindow> m_active;
};

void keepMaximisedState(QMdiArea* area)
{
    static const char* const kKept = "keepsMaximisedState";
    if (area && !area->property(kKept).toBool()) {
        new MaximisedState(area);
        area->setProperty(kKept, true);
    }
}

}  // namespace

void setMdiArea(QMdiArea* area)
{
    keepMaximisedState(area);
    areaRef() = area;
}

QMdiArea* mdiArea()
{
    if (!areaRef()) {
        auto* area = new QMdiArea;
        area->resize(1280, 900);
        keepMaximisedState(area);
        areaRef() = area;
    }
    return areaRef();
}

int twipsToPixelsX(int twips)
{
    return qRound(twips * dpiX() / 1440.0);
}

int twipsToPixelsY(int twips)
{
    return qRound(twips * dpiY() / 1440.0);
}

ChildWindow::ChildWindow(QWidget* parent) : QWidget(parent) {}

ChildWindow::~ChildWindow()
{
    if (m_registered) {
        auto it = registry().find(m_type);
        if (it != registry().end() && (it.value().isNull() || it.value() == this))
            registry().erase(it);
    }
}

QMdiSubWindow* ChildWindow::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

void ChildWindow::load(std::type_index type)
{
    m_type = type;
    m_registered = true;
    registry().insert(type, this);
    QMdiSubWindow* sub = mdiArea()->addSubWindow(this);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowTitle(windowTitle());
    // The program's icon (the main window's) rather than the toolkit's default.
    if (const QIcon icon = mdiArea()->window()->windowIcon(); !icon.isNull())
        sub->setWindowIcon(icon);
    sub->adjustSize();
    try {
        Form_Load();
    } catch (...) {
        // A window whose load failed is not left behind: its command opens it afresh.
        if (registry().value(type) == this)
            registry().remove(type);
        m_registered = false;
        sub->deleteLater();
        throw;
    }
    if (registry().value(type) == this && !m_forceClose) {
        fitFrame();
        sub->show();
        activateWindow();
    }
}

void bringForward(ChildWindow* window)
{
    QMdiSubWindow* sub = window->subWindow();
    if (!sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    sub->raise();
    if (QMdiArea* area = sub->mdiArea())
        area->setActiveSubWindow(sub);
}

void ChildWindow::Unload()
{
    if (QMdiSubWindow* sub = subWindow())
        sub->close();
    else
        close();
}

void ChildWindow::moveToTopLeft()
{
    if (QMdiSubWindow* sub = subWindow())
        sub->move(0, 0);
}

void ChildWindow::resizeTwips(int width, int height)
{
    if (QMdiSubWindow* sub = subWindow())
        sub->resize(twipsToPixelsX(width), twipsToPixelsY(height));
}

void ChildWindow::setHeightFraction(double fraction)
{
    QWidget* main = mdiArea()->window();
    if (QMdiSubWindow* sub = subWindow())
        sub->resize(sub->width(), qRound(main->height() * fraction));
}

void ChildWindow::centreInMain()
{
    QMdiSubWindow* sub = subWindow();
    if (!sub)
        return;
    const QSize area = mdiArea()->viewport()->size();
    sub->move(qMax(0, (area.width() - sub->width()) / 2), qMax(0, (area.height() - sub->height()) / 2));
}

void ChildWindow::setFixedBorder()
{
    QMdiSubWindow* sub = subWindow();
    if (!sub)
        return;
    sub->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint);
    sub->adjustSize();
    sub->setFixedSize(sub->size());
}

bool ChildWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The window's layout has just taken its new measure (a list refilled, a box grown).
    if (event->type() == QEvent::LayoutRequest)
        fitFrame();
    return handled;
}

void ChildWindow::fitFrame()
{
    QMdiSubWindow* sub = subWindow();
    if (!sub || sub->isMinimized() || sub->isMaximized())
        return;
    // The measure is taken without laying the window out: a window not shown yet keeps its
    // layout for the size it is shown at.
    ensurePolished();
    if (QLayout* frame = sub->layout())
        frame->invalidate();
    const QSize need = sub->minimumSizeHint();
    if (sub->width() >= need.width() && sub->height() >= need.height())
        return;
    const QSize size = sub->size().expandedTo(need);
    if (sub->minimumSize() == sub->maximumSize())
        sub->setFixedSize(size);
    else
        sub->resize(size);
}

void ChildWindow::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_defaultButton &&
        m_defaultButton->isEnabled() && m_defaultButton->isVisible()) {
        m_defaultButton->click();
        return;
    }
    if (event->key() == Qt::Key_Escape && m_cancelButton && m_cancelButton->isEnabled() &&
        m_cancelButton->isVisible()) {
        m_cancelButton->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ChildWindow::closeEvent(QCloseEvent* event)
{
    if (!m_forceClose && !Form_QueryUnload()) {
        event->ignore();
        return;
    }
    Form_Unload();
    // A closed window reads nothing more: its grids' fills stop.
    emit closing();
    if (m_registered && registry().value(m_type) == this)
        registry().remove(m_type);
    event->accept();
}

namespace detail {
ChildWindow* findRegistered(std::type_index type)
{
    return registry().value(type).data();
}
}  // namespace detail

void closeAllWindows()
{
    const auto windows = registry().values();
    for (const QPointer<ChildWindow>& w : windows) {
        if (!w)
            continue;
        w->m_forceClose = true;
        w->Unload();
    }
    registry().clear();
}

int openWindowCount()
{
    int n = 0;
    for (const QPointer<ChildWindow>& w : registry())
        if (w)
            ++n;
    return n;
}

}  // namespace toolkit
