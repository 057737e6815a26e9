#pragma once
// The picture control: shows one picture read from a file through Qt's image readers (BMP,
// JPEG, PNG, GIF, and TIFF and WBMP where the image-format plug-ins are installed), at a zoom
// of 100 percent, and can resize it. Pictures larger than the control can be scrolled.
#include <QImage>
#include <QScrollArea>

class QLabel;

namespace toolkit {

class ImageBox : public QScrollArea {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    // Reads the picture of the file. Answers false, showing nothing, when the file cannot be
    // read as a picture.
    bool LoadImage(const QString& path);
    // Shows the picture at its own size.
    void setZoom100();
    bool hasImage() const { return !m_image.isNull(); }
    // The picture's size in pixels (0 when none).
    int ImageWidth() const { return m_image.width(); }
    int ImageHeight() const { return m_image.height(); }
    // Resizes the picture; 0 for one side keeps the aspect ratio from the other.
    void Resize(int width, int height);
    void Clear();

private:
    void show();
    QLabel* m_label;
    QImage m_image;
};

}  // namespace toolkit
