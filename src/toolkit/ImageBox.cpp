/*
 * Holds one picture in m_image and mirrors it into a label inside the scroll area; loading,
 * resizing and clearing change m_image first, then call the private show() to refresh the label.
 */
#include "toolkit/ImageBox.h"

#include <QImageReader>
#include <QLabel>
#include <QPixmap>

namespace toolkit {

ImageBox::ImageBox(QWidget* parent) : QScrollArea(parent), m_label(new QLabel)
{
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_label);
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);
}

bool ImageBox::LoadImage(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    m_image = reader.read();
    show();
    return !m_image.isNull();
}

void ImageBox::setZoom100()
{
    show();
}

// The scaled copy replaces m_image, so a later call starts from the new size: 800 x 600 with
// Resize(400, 0) becomes 400 x 300.
void ImageBox::Resize(int width, int height)
{
    if (m_image.isNull() || (width <= 0 && height <= 0))
        return;
    if (width <= 0)
        width = qMax(1, qRound(double(m_image.width()) * height / m_image.height()));
    if (height <= 0)
        height = qMax(1, qRound(double(m_image.height()) * width / m_image.width()));
    m_image = m_image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    show();
}

void ImageBox::Clear()
{
    m_image = QImage();
    show();
}

void ImageBox::show()
{
    m_label->setPixmap(m_image.isNull() ? QPixmap() : QPixmap::fromImage(m_image));
    // The scroll area does not resize its widget, so the label must take the picture's size
    // itself.
    m_label->adjustSize();
}

}  // namespace toolkit
