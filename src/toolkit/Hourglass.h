#pragma once
// The hourglass pointer for the life of a scope; restored however the scope ends.
#include <QApplication>
#include <QCursor>

namespace toolkit {

class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

}  // namespace toolkit
