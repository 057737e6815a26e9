#pragma once
// The report request dialogs: small child windows that collect what one report or label
// operation needs, call it and close. A dialog builds its controls with the kit below in its
// constructor; its lists are filled when it loads; OK asks the permission (when the dialog
// has one), checks that each required choice is made, shows the hourglass, calls the
// operation and closes. A refused permission or a missing choice leaves the dialog open with
// its choices, and so does a run that fails; an operation's own refusal closes it as a run
// does.
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

#include <QString>
#include <QStringList>

#include <functional>

class QGridLayout;

namespace reports {

class ReportDialog : public toolkit::ChildWindow {
    Q_OBJECT
public:
    QPushButton* btnOK() const { return m_ok; }
    QPushButton* btnCancel() const { return m_cancel; }

    // OK as the user presses it (also the button's click).
    void btnOK_Click();
    void btnCancel_Click();

protected:
    explicit ReportDialog(const QString& caption);

    // ---- Lists, each filled from its statement when the dialog loads ----
    // A list of names (statement: ID, then name) with the ID twin; with an all-entry first,
    // whose ID is empty and which is shown when the dialog opens.
    toolkit::IdCombo* addNameList(const QString& label, const QString& name, const QString& sql,
                                const QString& allEntry = QString(), bool typeAhead = true);
    // A list of names alone (statement: the name), with an optional all-entry shown first.
    toolkit::IdCombo* addNameOnlyList(const QString& label, const QString& name, const QString& sql,
                                    const QString& allEntry = QString(), bool typeAhead = true);
    // A list of record IDs (statement: the ID), newest first as the statement orders them;
    // the list's text is the ID passed on. Hidden twins named here receive the same IDs.
    toolkit::IdCombo* addIdList(const QString& label, const QString& name, const QString& sql, bool typeAhead = true,
                              const QStringList& twins = {});
    // A list of check boxes (lstItem) with its ID twin (lstID) (statement: ID, then name), and
    // the Select All / Select None buttons unless left out.
    toolkit::CheckList* addMultiList(const QString& label, const QString& sql, bool selectButtons = true);
    // A list of record IDs (as addIdList) in which OK requires a choice, refused with the
    // message.
    toolkit::IdCombo* addRecordChoice(const QString& label, const QString& name, const QString& sql,
                                    const QString& message, const QStringList& twins = {});
    // A date picker at today.
    toolkit::DatePicker* addDate(const QString& label, const QString& name);
    // A period: "Begin Date" (dtStart) and "End Date" (dtEnd), both at today.
    struct Period {
        toolkit::DatePicker* start;
        toolkit::DatePicker* end;
    };
    Period addPeriod();
    QCheckBox* addCheck(const QString& name, const QString& caption);
    QRadioButton* addOption(const QString& name, const QString& caption);
    // A control of the dialog's own, with its label, in the next row.
    void addRow(const QString& label, QWidget* control);
    // A hidden list (the twins the dialog fills itself).
    QComboBox* addHiddenList(const QString& name);

    // ---- OK ----
    // The permission OK asks first; refusal "You do not have permission to run this report.".
    void setPermission(const QString& permission) { m_permission = permission; }
    // A choice OK requires, in the order added: when filled() is false, message under
    // "Invalid Selection" and the dialog stays open.
    void require(std::function<bool()> filled, const QString& message);
    // Requires a chosen entry in the list.
    void requireChoice(QComboBox* list, const QString& message);
    // The operation OK calls, reading its values from the controls.
    void setOperation(std::function<void()> operation) { m_operation = std::move(operation); }
    // Calls the operation (a dialog may call its operation here instead).
    virtual void run() { m_operation(); }
    // Fills the dialog's own lists after the kit's (the statements of addXxx run first).
    virtual void fillLists() {}

    void Form_Load() override;

private:
    struct ListFill {
        QComboBox* list = nullptr;
        QString sql;
        enum Kind { Names, NamesOnly, Ids } kind = Names;
        QString allEntry;
        QList<QComboBox*> twins;
    };

    QLabel* label(const QString& text);

    QGridLayout* m_grid;
    int m_row = 0;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    QString m_permission;
    std::function<void()> m_operation;
    QList<ListFill> m_fills;
    toolkit::CheckList* m_multi = nullptr;
    QString m_multiSql;
    QList<std::pair<std::function<bool()>, QString>> m_requirements;
};

}  // namespace reports
