#pragma once
// The stock counter rebuild: recomputes, in one run, the shipped quantity of every recent
// order line and the spoken-for and on-order counters of every item at every location, and
// turns empty counters into 0.
#include "session/MainMod.h"

#include <QDate>
#include <QSqlDatabase>

namespace inventory {

// Orders dated before this day keep their shipped quantities and count towards no
// spoken-for counter. The purchase side has no date limit.
QDate InventoryRebuildCutOff();

// Recomputes the derived stock figures, all in one transaction:
//  - empty OrderItems.Shipped become 0;
//  - the lines of orders dated on or after the cut-off (every status, "Void" included) get
//    Shipped = the sum of their shipment lines' Qty, 0 when there are none;
//  - every ItemLocation row gets SpokenFor = the sum of Quantity less Shipped over the lines
//    of orders not "Void" (an empty status counts as "Void") dated on or after the cut-off,
//    per the order's LocationID and the line's ItemID, 0 when there are none;
//  - every ItemLocation row gets OnOrder = the sum of Quantity less Received over the lines
//    of purchase orders not "Void" (an empty status counts as "Void"), per the purchase
//    order's ShipToLocationID and the line's ItemID, 0 when there are none;
//  - empty ItemLocation.Quantity become 0 (on hand is never recomputed).
// Empty quantities count as 0; negative sums are written as they come. No ItemLocation row is
// created for a pair that has none. Set-based: a fixed number of statements whatever the
// amount of data, through the temporary tables tmpRebuildShipped and tmpRebuildOpen; only
// figures that change are written, each order line at most once. On PostgreSQL the tables
// are made from their queries (CREATE TABLE ... AS, which the server may share out among its
// parallel workers, as the bare queries) and dropped after use; on SQLite they stay with the
// connection, emptied, and the planner's statistics are refreshed afterwards (PRAGMA
// optimize). Shows nothing. Throws db::DbError, having changed nothing.
void RebuildInventoryNumbers(const QSqlDatabase& database = MainMod::g_Connection);

// The main window's command: the permission check "Rebuild Inventory Numbers" (refused with
// the screen refusal), the Yes/No question titled "Confirmation", and on Yes the rebuild on
// the shared connection under the hourglass pointer. A database failure passes to the caller.
void RebuildInventoryNumbersCommand();

}  // namespace inventory
