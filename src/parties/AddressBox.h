#pragma once
// The address block of the document windows: the order's bill-to and ship-to pages, the
// shipment's shipping and billing pages and the purchase order's ship address. The box makes
// its controls, names them as the windows and their tests know them (txtBillTo,
// txtBillAddress1, ... cmbBillState, txtBillZip, txtBillContact, ... txtBillEmail for the
// prefix "Bill"), captions and places them, and shows, reads and empties an address (a
// DocumentAddress: the name line, the parties' Address and Contact). Its lines are the fields
// of the address a document keeps (documentAddressFields), each control named after its column
// and captioned as the record windows caption it (AddressControls.h). What differs between the
// windows stays theirs: which boxes stop typing at their columns' widths, select-all on focus,
// the state list and its type-ahead, the tab order around the box.
#include "parties/Address.h"
#include "schema/Schema.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

class QGridLayout;
class QGroupBox;
class QLineEdit;

namespace toolkit {
class IdCombo;
}  // namespace toolkit

namespace parties {

class AddressBox : public QWidget {
    Q_OBJECT
public:
    // The lines of the box: the name, the two street lines, city and state/zip in one column
    // (each control spanning two cells, the state list and the zip box sharing the last row);
    // or those (each control in one cell, the zip box taking what the state list leaves) and
    // beside them the contact, two phones, cell, fax and e-mail.
    enum class Lines { Street, StreetAndContact };
    // The lines by their place; State is the list, the others are text boxes.
    enum Line { Name, Address1, Address2, City, State, Zip, Contact, Phone1, Phone2, Cell, Fax, Email };

    // A box with a text box of its own on the first line, captioned nameCaption. The controls
    // are named after the prefix: txt<prefix>To, txt<prefix>Address1, txt<prefix>Address2,
    // txt<prefix>City, cmb<prefix>State, txt<prefix>Zip, txt<prefix>Contact, txt<prefix>Phone1,
    // txt<prefix>Phone2, txt<prefix>Cell, txt<prefix>Fax, txt<prefix>Email.
    AddressBox(Lines lines, const QString& prefix, const QString& nameCaption, QWidget* parent = nullptr);
    // A box whose first line shows a control of the window's (the purchase order's location
    // list) in place of a name box; the box neither shows nor reads it.
    AddressBox(Lines lines, const QString& prefix, const QString& nameCaption, QWidget* nameControl, QWidget* parent);

    // The text box of a line; nullptr for State, for the name line of a box showing the
    // window's control, and for a line the box does not have.
    QLineEdit* box(Line line) const;
    toolkit::IdCombo* state() const { return m_state; }
    // The box's own text boxes, in their order.
    QList<QLineEdit*> boxes() const;
    // Every control of the box, the first line's included, in the tab order of the lines.
    QList<QWidget*> controls() const;

    // A box taller than its lines (a page beside a taller one) keeps them at its top.
    void keepLinesAtTop();
    // Puts the box into a captioned frame made where the box is, as the frame's only content
    // (the frame's margins around the lines); returns the frame for the window's layout.
    QGroupBox* inFrame(const QString& title);

    // How show treats an empty text: it empties its box, or leaves the box as it is.
    enum class EmptyText { Shown, Kept };
    // How show chooses the state: the list's entry of that text (none when the list has no
    // such entry), or the same but an empty state leaves the choice as it is; or either of
    // those with a state the list lacks added to it first, so that a stored state is shown and
    // saved as it is (an empty state is never added: it chooses none, or leaves the choice).
    enum class StateChoice { Listed, ListedUnlessEmpty, Added, AddedUnlessEmpty };
    void show(const DocumentAddress& address, EmptyText empty, StateChoice state);
    // The texts of the box's lines and the state chosen; empty for lines the box does not have.
    DocumentAddress address() const;
    // Every text box emptied, no state chosen.
    void clear();

    // The boxes of the lines (every text box of the box when none are named) stop typing at the
    // widths of their columns of the table, named as for labels: the name line as
    // columnPrefix, the others as columnPrefix + Address1, Address2, City, ...
    void setTypingLimits(const QString& table, const QString& columnPrefix, const QList<Line>& lines = {});

    // The lines by column, for the width check of a save: the name line as columnPrefix
    // (captioned as on the box), the others as columnPrefix + Address1, Address2, City, State,
    // Zip, Contact, Phone1, ... captioned captionPrefix + "Address 1", "Address 2", "City",
    // "State", "Zip", "Contact", "Phone 1", ...; the name line only when the box has its box.
    QHash<QString, QString> labels(const QString& columnPrefix, const QString& captionPrefix) const;
    // The texts of those columns, in the order of the lines.
    QList<schema::FieldValue> columnValues(const QString& columnPrefix) const;

private:
    void build(Lines lines, const QString& prefix, const QString& nameCaption, QWidget* nameControl);
    QString text(Line line) const;

    int m_lineCount = 0;
    QString m_nameCaption;
    QWidget* m_first = nullptr;       // the first line's control: the name box or the window's
    QLineEdit* m_boxes[Email + 1] = {};  // by Line; none for State
    toolkit::IdCombo* m_state = nullptr;
    QGridLayout* m_grid = nullptr;
};

}  // namespace parties
