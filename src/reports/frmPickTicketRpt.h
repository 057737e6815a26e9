#pragma once
// "Pick Ticket Report": asks for an order and previews its pick ticket. The visible list and its hidden
// twin both hold the order IDs; OK passes the twin's entry at the index chosen.
#include "reports/ReportDialog.h"

namespace reports {

class frmPickTicketRpt : public reports::ReportDialog {
    Q_OBJECT
public:
    frmPickTicketRpt();
};

}  // namespace reports
