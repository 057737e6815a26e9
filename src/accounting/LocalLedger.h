#pragma once
// The local ledger: a small accounting book of our own that stands in for the accounting
// package behind the three controls. It keeps customers, invoices and credit memos with their
// lines in its own SQLite file, on its own connection, and checks what the package checks:
//
//  - references are opaque texts it hands out at add; Get of an unknown, deleted or
//    other-kind reference fails with 20703;
//  - add refuses a document whose customer it does not hold, a line below the line count that
//    was never set, a tax code other than "TAX" and "NON", a PO number over 25 characters, and
//    a customer whose addresses are not well-formed tagged text or whose name it holds;
//  - save after Get writes the members set since the Reset and, when a line count was set,
//    replaces every line;
//  - the look-up by document number and customer (names compared without regard to case)
//    lists the references of its kind, oldest first, and nothing on a file not created yet;
//  - each add, save and delete is one transaction of the file.
//
// The first add creates the file; any other call on a missing file fails with LedgerMissing,
// never 20703, so a wrong path cannot pass for documents deleted in the ledger.
#include "accounting/AccountingControls.h"

#include <QString>

namespace accounting {

// The ledger file: settings.ini [Accounting] Ledger (relative to the program folder, or
// absolute); without it, ledger.db in the data folder of config.txt (the program folder when
// that is empty).
QString LedgerPath();

// Three controls over one ledger file, sharing one connection.
AccountingControls openLedger(const QString& path);

// Is the text well-formed tagged address text: elements <Tag>value</Tag> one after another,
// each tag one of Addr1 .. Addr4, City, State, PostalCode, Country, values without "<" and
// with "&" only in &amp; &lt; &gt; &quot; &apos;. The empty text is well-formed.
bool isTaggedAddress(const QString& text);

}  // namespace accounting
