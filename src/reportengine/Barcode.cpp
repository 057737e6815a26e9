/*
 * Has zint lay a text out as a barcode in memory, then copies the bars into a BarcodeVector of its
 * own, so the zint symbol can be freed on return.
 */
#include "reportengine/Barcode.h"

#include "reportengine/ReportDefinition.h"

#include <zint.h>

namespace reportengine {

std::shared_ptr<const BarcodeVector> encodeBarcode(const QString& data, int symbology)
{
    // Frees the symbol on every way out, the throws included.
    struct SymbolGuard {
        zint_symbol* s = ZBarcode_Create();
        ~SymbolGuard() { ZBarcode_Delete(s); }
    } guard;
    zint_symbol* symbol = guard.s;
    if (!symbol)
        throw ReportError(QStringLiteral("The barcode engine could not be started."));
    symbol->symbology = symbology > 0 ? symbology : kDefaultSymbology;
    symbol->show_hrt = 0;  // the layout writes the text itself where it wants it
    symbol->input_mode = UNICODE_MODE;
    const QByteArray bytes = data.toUtf8();
    int rc = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()));
    // Codes below ZINT_ERROR are success or warnings: the symbol is still usable, so a warning
    // does not stop the barcode.
    if (rc < ZINT_ERROR)
        rc = ZBarcode_Buffer_Vector(symbol, 0);
    if (rc >= ZINT_ERROR || !symbol->vector)
        throw ReportError(QStringLiteral("The barcode for \"%1\" could not be made: %2")
                              .arg(data, QString::fromLatin1(symbol->errtxt)));
    auto out = std::make_shared<BarcodeVector>();
    out->size = QSizeF(symbol->vector->width, symbol->vector->height);
    // zint keeps the rectangles as a linked list that goes with the symbol, hence the copy.
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next) {
        if (r->colour == -1 || r->colour == 7)  // foreground or black
            out->bars.append(QRectF(r->x, r->y, r->width, r->height));
    }
    return out;
}

}  // namespace reportengine
