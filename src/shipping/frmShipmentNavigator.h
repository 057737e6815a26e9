#pragma once
// The shipment navigator: finds saved shipments by customer, order number, tracking number
// and ship date, shows the lines of the chosen one, previews its packing slip or bill of
// lading, and opens it in the shipment window by a double click.
#include "grid/Fwd.h"
#include "grid/NavigatorWindow.h"

namespace shipping {

class frmShipmentNavigator : public grid::NavigatorWindow {
    Q_OBJECT
public:
    frmShipmentNavigator();

    // Runs the search with the criteria shown and lists the shipments found; empties the
    // lines grid.
    void UpdateGrids() override;

protected:
    void Form_Load() override;
    void Form_Unload() override;

private:
    void LoadSearchLists() override;
    void vsfgShipments_AfterRowColChange(int newRow);
    void vsfgShipments_DblClick();
    void btnClear_Click();
    void printShipmentDocument(bool billOfLading);

    toolkit::IdCombo* cmbCustomer;
    QLineEdit* txtOrderNumber;
    QLineEdit* txtTrackingNo;
    QCheckBox* chkShipDate;
    QDateEdit* dtStartDate;
    QDateEdit* dtEndDate;
    QPushButton* btnPrintPackSlip;
    QPushButton* btnPrintBOL;
    QPushButton* btnFind;
    QPushButton* btnClear;
    QPushButton* btnExit;
    grid::FlexGrid* vsfgShipments;
    grid::FlexGrid* vsfgItems;
};

}  // namespace shipping
