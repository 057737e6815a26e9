#pragma once
// Barcodes through libzint, kept as vector bars so they print sharp at any resolution.
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

namespace reportengine {

// The bars of one symbol, in the symbol's own units (size is the whole symbol).
struct BarcodeVector {
    QSizeF size;
    QList<QRectF> bars;
};

// Code 128, unless a report asks for another zint symbology.
constexpr int kDefaultSymbology = 20;  // BARCODE_CODE128

// Encodes data; throws ReportError with zint's reason when the data cannot be encoded.
std::shared_ptr<const BarcodeVector> encodeBarcode(const QString& data, int symbology = kDefaultSymbology);

}  // namespace reportengine
