#pragma once
// The purchase order window open over the purchasing fixture, with helpers that drive its
// controls as a user does.
#include "PurchaseFixture.h"

#include <QApplication>

namespace purchasetest {

class EntryFixture : public PurchaseFixture {
protected:
    void SetUp() override
    {
        PurchaseFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(toolkit::mdiArea()));
        w = toolkit::openWindow<purchasing::frmPurchaseOrderEntry>();
        ASSERT_TRUE(w);
    }

    purchasing::frmPurchaseOrderEntry* window() const { return toolkit::findWindow<purchasing::frmPurchaseOrderEntry>(); }

    template <class T>
    T* control(const char* name) const
    {
        T* found = window() ? window()->findChild<T*>(QLatin1String(name)) : nullptr;
        EXPECT_TRUE(found) << name;
        return found;
    }
    QLineEdit* box(const char* name) const { return control<QLineEdit>(name); }
    toolkit::IdCombo* list(const char* name) const { return control<toolkit::IdCombo>(name); }
    grid::FlexGrid* grid(const char* name = "vsfgItems") const { return control<grid::FlexGrid>(name); }
    QString text(const char* name) const { return box(name)->text(); }
    QString status() const { return control<QLabel>("lblStatus")->text(); }
    QString lineNumber() const { return control<QLabel>("lblItem")->text(); }
    QStringList entries(const char* name) const
    {
        QStringList texts;
        for (int i = 0; i < list(name)->ListCount(); ++i)
            texts << list(name)->List(i);
        return texts;
    }
    void click(const char* button) const { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Moves the focus into the control and out of it again, as the user's Tab does.
    void visitAndLeave(QWidget* control, QWidget* next) const
    {
        control->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        next->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    void pickVendor(const QString& name) const { ASSERT_TRUE(list("cmbVendor")->selectText(name)); }
    void pickLocation(const QString& name) const { ASSERT_TRUE(list("cmbLocation")->selectText(name)); }
    // Chooses the item and leaves the list, which fills the editor.
    void chooseItem(const QString& name) const
    {
        ASSERT_TRUE(list("cmbItem")->selectText(name));
        visitAndLeave(list("cmbItem"), box("txtQty"));
    }
    // Enters one new line: item, quantity, and the price when given, then Insert.
    void enterLine(const QString& item, const QString& qty, const QString& price = QString()) const
    {
        chooseItem(item);
        box("txtQty")->setText(qty);
        if (!price.isNull())
            box("txtPriceEach")->setText(price);
        click("btnInsert");
    }
    // Row texts of a grid: the given columns joined by blanks.
    QStringList rows(const char* name, QList<int> cols, int firstRow = 1) const
    {
        QStringList result;
        grid::FlexGrid* g = grid(name);
        for (int r = firstRow; r < g->Rows(); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << g->TextMatrix(r, c);
            result << cells.join(s(" "));
        }
        return result;
    }
    // The grid's cell editor now shown, or nullptr.
    QLineEdit* shownEditor() const
    {
        for (QLineEdit* e : grid()->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Types a text into a cell of the line grid and commits it.
    void typeIntoCell(int row, int col, const QString& typed) const
    {
        grid::FlexGrid* g = grid();
        g->setRow(row);
        g->setCol(col);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* editor = shownEditor();
        ASSERT_TRUE(editor) << "no editor for " << row << "," << col;
        editor->setText(typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    bool editorOpens(int row, int col) const
    {
        grid::FlexGrid* g = grid();
        g->setRow(row);
        g->setCol(col);
        QTest::keyClick(g, Qt::Key_F2);
        QLineEdit* editor = shownEditor();
        const bool opened = editor != nullptr;
        if (editor)
            QTest::keyClick(editor, Qt::Key_Escape);
        QApplication::processEvents();
        return opened;
    }

    purchasing::frmPurchaseOrderEntry* w = nullptr;
};

}  // namespace purchasetest
