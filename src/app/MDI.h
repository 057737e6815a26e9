#pragma once
// The main window: a maximised frame whose MDI area holds every other window of the system,
// with the logo centred on its grey background and the menu bar that leads to every task.
//
// Every menu entry is a QAction whose objectName is the entry's name (a menu header's QMenu
// carries the name too); Controls() lists all 62 in menu order. Each command is a slot named
// after its entry (`CompanyInfo_Click` for File > Setup); the commands that no menu reaches
// are slots of their own. A menu command that fails is reported in a message box and the
// program goes on (toolkit::RunGuarded).
#include <QList>
#include <QMainWindow>
#include <QMdiArea>

class QAction;
class QMenu;

namespace app {

class MDI : public QMainWindow {
    Q_OBJECT
public:
    // The main window, created on first use (created hidden; start-up shows it).
    static MDI* load();
    // The main window, or nullptr when it does not exist.
    static MDI* instance();

    explicit MDI(QWidget* parent = nullptr);
    ~MDI() override;

    QMdiArea* mdiArea() const { return m_area; }

    // Every menu entry, headers included, in menu order: File first, About last.
    const QList<QAction*>& Controls() const { return m_controls; }
    // The entry of that name, or nullptr.
    QAction* entry(const QString& name) const;
    QAction* File() const { return entry(QStringLiteral("File")); }
    QAction* Exit() const { return entry(QStringLiteral("Exit")); }

    // Logged in: every entry enabled. Logged out: every entry disabled but File and Exit.
    void setLoggedIn(bool loggedIn);

    // One command of the main window by a readable name: the menu path of a menu entry, or
    // the name of a command that no menu reaches. Every command is listed once, with what it
    // opens: a window where records are entered, another window (a navigator, a tool), or a
    // listing or report (the entries of the Reports menu among them).
    struct Command {
        enum class Kind { Entry, Window, Report };
        QString name;
        void (MDI::*slot)();
        Kind kind = Kind::Window;
    };
    static const QList<Command>& commands();
    // Runs a command as its menu entry does: its own permission check, a failure reported.
    void runCommand(const Command& command);
    // The command finder (Ctrl+K while signed in): not part of the menu tree.
    QAction* commandFinderAction() const { return m_finderAction; }

public slots:
    // File
    void CompanyInfo_Click();
    void LogOff_Click();
    void Exit_Click();
    // Orders, Production, Shipments, Accounts Receivable
    void OrderNavigator_Click();
    void OrderEntry_Click();
    void mnuProductionNavigator_Click();
    void ShipmentNavigator_Click();
    void ShipmentEntry_Click();
    void InvoiceNavigator_Click();
    void mnuQBSync_Click();
    // Administrative
    void CustomerEntry_Click();
    void ItemEntry_Click();
    void mnuItemStatusEntry_Click();
    void ShipMethodEntry_Click();
    void StateEntry_Click();
    void TermsEntry_Click();
    void UserEntry_Click();
    // Reports
    void SalesOrder_Click();
    void SalesOrderBO_Click();
    void PickTicket_Click();
    void mnuProductionDetail_Click();
    void PackingSlip_Click();
    void mnuBillofLading_Click();
    void Invoice_Click();
    void OpenInvoices_Click();
    void Statements_Click();
    void POReport_Click();
    void POReceiptReport_Click();
    void ItemPriceList_Click();
    void ItemListing_Click();
    void AvailableInventory_Click();
    void ReorderReport_Click();
    void ItemHistoryReport_Click();
    void InventoryTags_Click();
    void KitBCTags_Click();
    void POBCLabels_Click();
    void ShipmentBCLabels_Click();
    void BoxLabel_Click();
    void SalesByCustomer_Click();
    void SalesByItemOnly_Click();
    void SalesByRep_Click();
    void CustomerListing_Click();
    void CustomerListingActive_Click();
    void CustomerContact_Click();
    void SalesRepListing_Click();
    // Help
    void About_Click();
    // The command finder: a list of every command, filtered as the user types.
    void CommandFinder_Click();

    // The commands that no menu entry reaches.
    void CategoryEntry_Click();
    void CategoryListing_Click();
    void CustomerPriceHistory_Click();
    void DBMaint_Click();
    void ItemHistory_Click();
    void ItemNavigator_Click();
    void KitEntry_Click();
    void LocationListing_Click();
    void RebuildInventoryNumbers_Click();
    void PaymentMethodEntry_Click();
    void ProductCategoryForContainerEntry_Click();
    void PurchaseOrderEntry_Click();
    void PurchaseOrderNavigator_Click();
    void ReceivePayment_Click();
    void SalesByCustomerLocation_Click();
    void SalesByItemMonth_Click();
    void SalesOrderSummary_Click();
    void SalesTypeListing_Click();
    void InventoryAdjustment_Click();
    void SalesByItem_Click();
    void TermsListing_Click();
    void TerritoryEntry_Click();
    void UploadDatabase_Click();
    void UserPrivilegeListing_Click();
    void VendorEntry_Click();
    void VendorListing_Click();
    void ZoneEntry_Click();
    void LocationEntry_Click();

protected:
    // The title-bar close box: every child window closes through its own closing, then the
    // program ends. A child that refuses to close keeps the main window open.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void Form_Resize();
    void buildMenus();

    QMdiArea* m_area = nullptr;
    QWidget* m_background = nullptr;
    QList<QAction*> m_controls;
    QAction* m_finderAction = nullptr;
};

}  // namespace app
