// The tables of the system. One line per column: name and kind; text columns carry their
// width in parentheses, "text" alone fixes no width. A number column may declare after its
// kind the range its values must lie in ("[0,100]": 0 to 100; "[0,1)": 0 up to but not
// including 1), which the saves check (schema::firstOutOfRange) and no engine enforces. A
// "key" line names the columns of the table's primary key (tables keyed by an identity column
// need none); "index" lines name the columns of an index on the table above them. Columns
// named by the older statements (Orders.Customer, OrderItems.Item, PurchaseOrder.PO and the
// like) stay here because other programs that share the database may still use them.
namespace schema::detail {

// Holds the definitions of the tables as two text constants, one for the permanent tables and one
// for the per-connection work tables. The table lists, the DDL of both engines and the width and
// range checks declared in Schema.h draw on them, so one edited line changes what is created and
// what a save accepts. Tables are created in the order they stand here. The extern declarations
// are needed because a const at namespace scope is otherwise private to its source file, and the
// code that reads the texts could not link to them.
extern const char* const kSchemaText;
// Neither work table has a key or an index, so the same row can be stored twice. ensureWorkTable
// may hand back a copy that still holds an earlier run's rows, so a run has to clear it before
// filling it. Some kinds differ from the permanent tables: Height, Width and Depth are numbers
// here but text in Item, and ItemID is text here but a whole number there, so the values need
// converting on the way in.
extern const char* const kWorkTablesText;

// Everything between the opening and closing marks of this literal is data, even a line that
// starts with two slashes, so notes on a table belong up here. A new or changed table, key or
// index reaches an existing database only through upgradeSchema, and so goes together with a
// higher kVersion. Nothing in the text declares a foreign key: columns such as CustomerID or
// TermsID are plain whole numbers, and the code that writes or deletes rows has to keep them
// matched.
const char* const kSchemaText = R"(
table State
  State text(20)
  index State

table Term
  ID id
  Name text(50)
  Description text(255)
  DueDays int
  DiscountDays int
  Discount num [0,100]

table ShipMethod
  Name text(50)

table PaymentType
  PaymentType text(50)

table Zone
  Name text(50)

table Territory
  Name text(50)

table ProductCategoryForContainer
  ProductCategory text(50)

table SalesType
  key ID
  ID int
  Name text(50)
  Description text(255)

table ItemCategory
  ID id
  Name text(50)

table ItemStatus
  ID id
  Name text(50)

table Location
  ID id
  Name text(50)
  Address1 text(50)
  Address2 text(50)
  City text(50)
  State text(50)
  Zip text(50)

table UserType
  Name text(50)

table Permission
  key ID
  ID int
  Name text(50)
  index Name

table User
  ID id
  Name text(50)
  Address1 text(50)
  Address2 text(50)
  City text(50)
  State text(50)
  Zip text(50)
  Phone text(64)
  Fax text(64)
  Email text(50)
  Type text(50)
  Username text(50)
  Password text(255)
  SalesRep flag
  Inactive flag
  SalesOrderPrintQty int [1,32767]
  InvoicePrintQty int [1,32767]
  PackingSlipPrintQty int [1,32767]
  PickTicketPrintQty int [1,32767]
  EnteredDate datetime
  EnteredBy text(50)
  index Username

table UserPermission
  key UserID PermissionID
  UserID int
  PermissionID int
  index UserID PermissionID

table Company
  Name text(50)
  Address1 text(50)
  Address2 text(50)
  City text(50)
  State text(50)
  Zip text(50)
  Phone text(64)
  Fax text(64)
  Email text(50)
  Website text(50)
  TaxID text(50)
  KeyPressDelay num
  SalesOrderFooter text(250)
  InvoiceFooter text(250)
  PackingSlipFooter text(250)
  AcknowledgementFooter text(250)
  SalesOrderPrintQty int [1,32767]
  InvoicePrintQty int [1,32767]
  PackingSlipPrintQty int [1,32767]
  PickTicketPrintQty int [1,32767]
  DistributorMarkup num [0,1]
  WholesaleMarkup num [0,1]
  RetailMarkup num [0,1]
  TaxRate num [0,1)
  DefaultLocationID int
  ID id

table Customer
  ID id
  Name text(50)
  Address1 text(50)
  Address2 text(50)
  City text(50)
  State text(50)
  Zip text(50)
  Contact text(50)
  Phone1 text(50)
  Phone2 text(50)
  Cell text(50)
  Fax text(50)
  Email text(100)
  ShipTo text(50)
  ShipAddress1 text(50)
  ShipAddress2 text(50)
  ShipCity text(50)
  ShipState text(50)
  ShipZip text(50)
  ShipContact text(50)
  ShipPhone1 text(50)
  ShipPhone2 text(50)
  ShipCell text(50)
  ShipFax text(50)
  ShipEmail text(50)
  TaxID text(50)
  TermsID int
  SalesRepID int
  Taxable flag
  Inactive flag
  Notes text(255)
  EnteredDate datetime
  EnteredBy text(50)
  RetainItemPrice flag
  index Name
  index SalesRepID
  index LOWER(Name) ID Name

table Vendor
  ID id
  Name text(50)
  Address1 text(50)
  Address2 text(50)
  City text(50)
  State text(50)
  Zip text(50)
  Country text(50)
  Contact text(50)
  Phone1 text(50)
  Phone2 text(50)
  Cell text(50)
  Fax text(50)
  Email text(50)
  Website text(50)
  TermsID int
  Notes text(255)
  Inactive flag
  EnteredDate datetime
  EnteredBy text(50)
  index Name
  index LOWER(Name) ID

table CustomerPriceHistory
  Customer text(50)
  ItemID int
  WarehousePrice money
  FOBPrice money
  Modified datetime
  index Customer ItemID

table Item
  ID id
  Name text(50)
  Description text(500)
  Price money
  Inactive flag
  EnteredDate date
  EnteredBy text(50)
  CategoryID int
  LandedCost money
  LandedCostPrev money
  DistributorPrice money
  WholesalePrice money
  RetailPrice money
  WarehousePrice money
  FOBPrice money
  Weight num
  Cubes num
  Height text(50)
  Width text(50)
  Depth text(50)
  ReorderPoint int
  BinLocation text(100)
  Image text(50)
  ImageBlob bytes
  FactoryCost money
  VendorPartNumber text(50)
  Vendor text(50)
  index Name
  index CategoryID
  index LOWER(Name) ID

table ItemLocation
  key ItemID LocationID
  ItemID int
  LocationID int
  Quantity qty
  SpokenFor qty
  OnOrder qty
  Item int
  Location text(50)
  index ItemID LocationID
  index LocationID

table Adjustments
  ID id
  EnteredDate date
  ItemID int
  LocationID int
  AdjQty qty
  AdjOrder qty
  AdjAcFor qty
  Notes text(255)
  EnteredBy text(50)
  index ItemID LocationID

table Kit
  KitID id
  KitName text(50)
  DateAdded date
  Status text(50)
  EnteredDate datetime
  EnteredBy text(50)
  index KitName

table KitItems
  KitName text(50)
  ItemID int
  index KitName

table ItemVendor
  key ItemID VendorID
  ItemID int
  VendorID int
  VendorPartNumber text(50)
  Cost money
  Preferred flag
  index ItemID
  index VendorID

table ItemCrossSale
  key ItemID CrossSaleItemID
  ItemID int
  CrossSaleItemID int
  index ItemID

table Orders
  ID id
  OrderNumber text(50)
  OrderDate date
  RequestedShipDate date
  CustomerID int
  TermsID int
  SalesRepID int
  ShipMethod text(50)
  Status text(50)
  BillTo text(50)
  BillToAddress1 text(50)
  BillToAddress2 text(50)
  BillToCity text(50)
  BillToState text(50)
  BillToZip text(50)
  BillToContact text(50)
  BillToPhone1 text(50)
  BillToPhone2 text(50)
  BillToCell text(50)
  BillToFax text(50)
  BillToEmail text(50)
  ShipTo text(50)
  ShipToAddress1 text(50)
  ShipToAddress2 text(50)
  ShipToCity text(50)
  ShipToState text(50)
  ShipToZip text(50)
  ShipToContact text(50)
  ShipToPhone1 text(50)
  ShipToPhone2 text(50)
  ShipToCell text(50)
  ShipToFax text(50)
  ShipToEmail text(50)
  Taxable flag
  Freight money
  Miscellaneous money
  Tax money
  SubTotal money
  Total money
  Memo text(254)
  EnteredBy text(50)
  EnteredDate datetime
  EditedBy text(50)
  EditedDate datetime
  FOB text(50)
  SalesType text(50)
  ShipDate text(50)
  ETA text(50)
  LocationID int
  TotalCost money
  Customer text(50)
  Location text(50)
  index CustomerID
  index SalesRepID
  index Status
  index OrderDate
  index CustomerID OrderNumber ID OrderDate RequestedShipDate Status Total EnteredBy EnteredDate EditedBy EditedDate SalesRepID
  index CustomerID ID OrderNumber

table OrderItems
  key OrderID Row
  OrderID int
  Row int
  ItemName text(250)
  ItemDescription text(250)
  Quantity qty
  Shipped qty
  PriceEach money
  PriceExt money
  Status text(50)
  PONumber text(250)
  JobNumber text(250)
  ItemID int
  CostEach money
  CostExt money
  WeightEach num
  WeightExt num
  CubesEach num
  CubesExt num
  Item int
  ItemNumber int
  index OrderID Row
  index ItemID

table SODownPayment
  key OrderID
  OrderID int
  Amount money
  index OrderID

table OrderReqItems
  Item int
  ItemName text(250)
  index Item

table OrderItemBC
  ItemID int
  ItemName text(250)
  index ItemID

table Shipment
  ID id
  OrderID int
  CustomerID int
  ShipDate date
  ShipMethod text(50)
  ShipTo text(50)
  ShipToAddress1 text(50)
  ShipToAddress2 text(50)
  ShipToCity text(50)
  ShipToState text(50)
  ShipToZip text(50)
  BillTo text(50)
  BillToAddress1 text(50)
  BillToAddress2 text(50)
  BillToCity text(50)
  BillToState text(50)
  BillToZip text(50)
  TrackNumber text(50)
  Memo text(255)
  Freight money
  Miscellaneous money
  Tax money
  SubTotal money
  Total money
  Revision int
  Invoiced flag
  InvoiceDate date
  EnteredBy text(50)
  EnteredDate datetime
  EditedBy text(50)
  EditedDate datetime
  LocationID int
  Customer text(50)
  Location text(50)
  index OrderID
  index CustomerID
  index ShipDate
  index CustomerID ID OrderID ShipDate ShipTo ShipToAddress1 ShipToAddress2 ShipToCity ShipToState ShipToZip TrackNumber Invoiced

table ShipmentItems
  key ShipmentID OrderID Row
  ShipmentID int
  OrderID int
  Row int
  Qty qty
  ItemName text(250)
  ItemDescription text(250)
  PONumber text(250)
  JobNumber text(250)
  ItemID int
  Item int
  index ShipmentID
  index OrderID Row
  index ItemID

table Invoice
  ID id
  ShipmentID int
  OrderID int
  CustomerID int
  InvoiceDate date
  DueDate date
  Freight money
  Miscellaneous money
  Tax money
  Subtotal money
  Total money
  TermsName text(50)
  TermDueDays int
  TermDiscountDays int
  TermDiscount num
  MemoField text(255)
  Revision int
  NeedsUpdated text(10)
  QBID text(50)
  TotalCost money
  Customer text(50)
  index ShipmentID
  index OrderID
  index CustomerID
  index InvoiceDate
  index CustomerID ID InvoiceDate DueDate Subtotal Freight Miscellaneous Tax Total TermsName ShipmentID OrderID MemoField

table Payments
  ID id
  InvoiceID int
  CustomerID int
  EnteredDate date
  Amount money
  Adjustment money
  Method text(50)
  CheckNum text(50)
  EnteredBy text(50)
  Customer text(50)
  index InvoiceID
  index CustomerID

table QBInvoicesToBeDeleted
  InvoiceID int
  QBID text(50)
  index InvoiceID

table PurchaseOrder
  ID id
  VendorID int
  Status text(50)
  PODate date
  ShipDate date
  ETA text(50)
  TrackNumber text(20)
  ShipToLocationID int
  ShipToAddress1 text(50)
  ShipToAddress2 text(50)
  ShipToCity text(50)
  ShipToState text(50)
  ShipToZip text(50)
  Freight money
  Misc money
  SubTotal money
  Total money
  TotalCubes num
  TotalWeight num
  Memo text(250)
  EnteredDate date
  EnteredBy text(50)
  PO int
  ShipToLocation text(50)
  index VendorID
  index Status

table PurchaseOrderItems
  key POID Row
  POID int
  Row int
  ItemID int
  ItemName text(50)
  VendorPartNumber text(50)
  Quantity qty
  Received qty
  PriceEach money
  PriceExt money
  CubesEach num
  CubesExt num
  WeightEach num
  WeightExt num
  PO int
  Item int
  ItemNumber int
  index POID Row
  index ItemID

table PurchaseOrderReceiptHistory
  key POID ReceiptDate PODateCount Row
  POID int
  ReceiptDate date
  PODateCount int
  Row int
  ItemID int
  ItemName text(50)
  VendorPartNumber text(50)
  Received qty
  PriceEach money
  PriceExt money
  CubesEach num
  CubesExt num
  WeightEach num
  WeightExt num
  index POID ReceiptDate

table PurchaseOrderItemsBC
  POID int
  ItemNumber int
  Item int
  Received qty
  index POID

table InventoryCountBC
  CountDate date
  ItemID int
  ItemName text(50)
  Qty qty
  index CountDate
)";

// Work tables: filled by a report run just before the report reads them. Each connection
// has its own (temporary) copy, so two workstations never see each other's rows. Their
// text columns take any length: they are filled from wider columns of the permanent tables.
const char* const kWorkTablesText = R"(
table tmpCustomerStatement
  BeginInvoiced money
  BeginPaid money
  Customer text(100)
  Address1 text(100)
  Address2 text(100)
  City text(100)
  State text(100)
  Zip text(100)
  Phone text(100)
  Contact text(100)
  ID text(100)
  OrderNumber text(100)
  Date date
  Due date
  Term text(100)
  Total money
  Memo text(255)

table tmpItemBoxLabelRptShip
  OrderID int
  OrderLineNumber int
  OrderDate date
  CustOrderNumber text(30)
  CustomerName text(60)
  ShipTo text(250)
  ShipToAddress1 text(250)
  ShipToCity text(250)
  ShipToState text(50)
  ShipToZip text(50)
  ItemID text(10)
  ItemName text(30)
  ItemDescription text(255)
  Height num
  Width num
  Depth num
  Cubes num
  Weight num

table tmpItemBoxLabelRptPO
  PONumber int
  POLineNumber int
  PODate date
  ItemID text(30)
  ItemName text(30)
  ItemDescription text(255)
  VendorPartNumber text(30)
  Height num
  Width num
  Depth num
  Cubes num
  Weight num
)";

}  // namespace schema::detail
