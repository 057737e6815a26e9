#pragma once
// Child windows of the main window: one instance per window class, opened inside the main
// window's MDI area. A window class derives from ChildWindow, builds its controls in its
// constructor (each control named by setObjectName), and does what its load does in
// Form_Load, which runs once the window sits in the MDI area and before it is shown.
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

#include <typeindex>

#include <QAbstractButton>

namespace toolkit {

// The MDI area child windows open in. The main window sets it; without one, a plain area is
// made on first use (tests that drive a single window need no main window).
void setMdiArea(QMdiArea* area);
QMdiArea* mdiArea();

// Twips (1/1440 inch) to pixels at the screen's resolution.
int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);

class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);
    ~ChildWindow() override;

    QMdiSubWindow* subWindow() const;

    // Closes the window as its close box would (Form_Unload runs).
    void Unload();

    // Enter presses the default button, Escape the cancel button, as in a dialog.
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton* button) { m_cancelButton = button; }

    // Placement, in twips, relative to the main window's client area.
    void moveToTopLeft();
    void resizeTwips(int width, int height);
    // Height as a fraction of the main window's height (0.9 for the navigators).
    void setHeightFraction(double fraction);
    // Centres the window in the main window's client area.
    void centreInMain();
    // A fixed single border: the window keeps the size its contents give it and has a close
    // box but no minimise or maximise button.
    void setFixedBorder();

signals:
    // The window is closing (after Form_Unload): what still works for it stops, such as a
    // grid's fill.
    void closing();

protected:
    virtual void Form_Load() {}
    // Runs when the window closes; return false to keep it open.
    virtual bool Form_QueryUnload() { return true; }
    virtual void Form_Unload() {}

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Grows the window's frame to the room its contents need: lists filled while loading, boxes
    // that take the width of their texts and a larger font may ask for more than the size the
    // window was given. The frame never shrinks here.
    void fitFrame();

    template <class W>
    friend W* openWindow();
    friend void closeAllWindows();
    void load(std::type_index type);

    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    std::type_index m_type = typeid(void);
    bool m_registered = false;
    bool m_forceClose = false;
};

namespace detail {
ChildWindow* findRegistered(std::type_index type);
}

// The open instance of a window class, or nullptr.
template <class W>
W* findWindow()
{
    return static_cast<W*>(detail::findRegistered(typeid(W)));
}

// Brings an open window forward: shown again when minimised, raised above the others and
// made the active window.
void bringForward(ChildWindow* window);

// Opens the single instance of a window class, or brings it forward and returns it when it is
// open already (no second instance opens, and the open one is not loaded again).
template <class W>
W* openWindow()
{
    if (W* open = findWindow<W>()) {
        bringForward(open);
        return open;
    }
    W* w = new W;
    w->load(typeid(W));
    return w;
}

// Closes every child window without asking (Log Off). Unload handlers still run.
void closeAllWindows();

// The number of open child windows.
int openWindowCount();

}  // namespace toolkit
