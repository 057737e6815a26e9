#pragma once
// The command finder: every command of the main window by a readable name, filtered as the
// user types; Enter runs the chosen one exactly as its menu entry would. Ctrl+K opens it
// while a user is signed in.
#include <QDialog>

class QLineEdit;
class QListWidget;

namespace app {

class MDI;

class frmCommandFinder : public QDialog {
    Q_OBJECT
public:
    explicit frmCommandFinder(MDI* main);

    // Shows the commands whose name holds every word of the text, in any case, a word of four
    // letters or more also with one slip (a letter missing, one too many, a wrong one, or two
    // swapped): those that hold the words as typed first. Among them, those whose own caption
    // holds the words come first (a caption that starts with them, then entry windows, other
    // windows, listings and reports, then the shorter caption), then those that hold a word
    // only in their menu path, in menu order.
    void filter(const QString& text);
    // Runs the highlighted command, after the finder has closed.
    void runChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MDI* m_main;
    QLineEdit* txtFind;
    QListWidget* lstCommands;
};

// Opens the finder over the main window and returns at once.
void runCommandFinder(MDI* main);

}  // namespace app
