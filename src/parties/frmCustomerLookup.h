#pragma once
// Looks for active customers as the user types: the text is searched for anywhere in thirteen
// of their columns and the matches are listed with their addresses, phones and notes. Select,
// a double click and Cancel close the window; nothing is handed on.
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

#include <QString>

namespace parties {

class frmCustomerLookup : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmCustomerLookup();

    // Searches for the name: puts it into the search box and lists the matches. An empty name
    // does nothing.
    void LoadCustomer(const QString& name);

    QSize sizeHint() const override;

protected:
    void Form_Load() override;

private:
    void txtSearch_Change();
    void RefreshGrid();

    QLineEdit* txtSearch;
    grid::FlexGrid* vsfgCustomers;
    QPushButton* btnSelectItem;
    QPushButton* btnExit;
};

}  // namespace parties
