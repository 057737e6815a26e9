/*
 * Builds the title and text of one warning box from the record noun alone.
 */
#include "parties/EntryMessages.h"

#include "toolkit/MessageBox.h"

namespace parties {

void ShowDeletedElsewhere(const QString& noun)
{
    // Only the first letter is raised: "payment term" gives "Payment term Not Found".
    const QString title = noun.left(1).toUpper() + noun.mid(1) + QStringLiteral(" Not Found");
    shell::MsgBox(QStringLiteral("This %1 has been deleted at another workstation, so nothing was saved.\n"
                                 "Save again to add it as a new %1.")
                      .arg(noun),
                  title, shell::Buttons::Ok, shell::Icon::Exclamation);
}

}  // namespace parties
