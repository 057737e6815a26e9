#pragma once
// The window of product categories for container sales: adds and deletes category names.
#include "parties/ReferenceListWindow.h"

namespace parties {

class frmProductCategoryForContainerEntry : public ReferenceListWindow {
    Q_OBJECT
public:
    frmProductCategoryForContainerEntry() : ReferenceListWindow(parties::kContainerCategories) {}
};

}  // namespace parties
