#pragma once
// Inventory adjustments: choose a location, type a signed adjustment for each item whose count
// differs (or load a barcode count), describe it and save; the save adds each adjustment to
// the on-hand quantity stored at that moment, logs it, and prints the adjusted rows on
// request.
#include "inventory/Stock.h"
#include "toolkit/ChildWindow.h"
#include "grid/Fwd.h"

#include <QDate>

#include <functional>

class QPrinter;

namespace inventory {

class frmInventoryAdjustment : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmInventoryAdjustment();

    // Marks the count of that date as loaded; the grid is not touched.
    void SetBCCountLoaded(const QDate& countDate);
    // Applies the loaded count to the grid: each counted item's adjustment becomes its count
    // minus its on-hand quantity (added to what was typed), and its row is coloured. A
    // counted item the grid does not list is named in a message. Writes nothing.
    void LoadBCCount();

    // ---- Printing ----
    // Shows the printer dialog for the printout of the adjusted rows; answers false when the
    // user cancels. Tests replace it; an empty function restores the dialog. Returns the
    // previous one.
    using PrinterDialog = std::function<bool(QPrinter& printer)>;
    static PrinterDialog setPrinterDialog(PrinterDialog dialog);

protected:
    void Form_Load() override;

private:
    void RefreshItemGrid();
    void ResetForm();
    void applyAdjustmentRule(int row);
    void txtSearch_Change();
    void btnSave_Click();
    void btnLoadBCInventoryCount_Click();
    void printAdjustments();

    toolkit::IdCombo* cmbLocation;
    QDateEdit* dtDate;
    QPlainTextEdit* txtAdjDesc;
    QLineEdit* txtSearch;
    grid::FlexGrid* vsfgItems;
    QCheckBox* chkPrint;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QPushButton* btnLoadBCInventoryCount;

    bool m_countLoaded = false;   // a count was loaded and not yet saved
    QDate m_countDate;
    QList<inventory::CountedItem> m_countItems;  // the count's items as last applied to the grid
    qint64 m_gridLocation = 0;    // the location whose items the grid holds; 0: none
    bool m_countApplied = false;  // the loaded count was applied to the grid shown
};

}  // namespace inventory
