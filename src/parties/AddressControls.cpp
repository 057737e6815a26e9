/*
 * Describes the address and contact controls once and shares them by reference. AddressBox looks
 * captions up by column, so the columns here must stay those of addressFields and contactFields.
 */
#include "parties/AddressControls.h"

#include "text/Numbers.h"

namespace parties {

const toolkit::ControlTable& addressControls()
{
    static const toolkit::ControlTable controls({
        toolkit::textBox("Address 1", "txtAddress1").column("Address1"),
        toolkit::textBox("Address 2", "txtAddress2").column("Address2"),
        toolkit::textBox("City", "txtCity").column("City"),
        toolkit::listBox("State", "cmbState").column("State"),
        toolkit::textBox("Zip", "txtZip").column("Zip"),
    });
    return controls;
}

// AddressBox asks the address table for a caption first and comes here only when that one is
// empty, so a column name used in both tables would get the address's caption.
const toolkit::ControlTable& contactControls()
{
    using text::formats::Phone;
    static const toolkit::ControlTable controls({
        toolkit::textBox("Contact", "txtContact").column("Contact"),
        toolkit::formattedBox("Phone 1", "txtPhone1", Phone).column("Phone1"),
        toolkit::formattedBox("Phone 2", "txtPhone2", Phone).column("Phone2"),
        toolkit::formattedBox("Cell", "txtCell", Phone).column("Cell"),
        toolkit::formattedBox("Fax", "txtFax", Phone).column("Fax"),
        toolkit::textBox("Email", "txtEmail").column("Email"),
    });
    return controls;
}

}  // namespace parties
