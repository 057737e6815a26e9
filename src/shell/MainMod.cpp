#include "shell/MainMod.h"

#include <QApplication>

namespace MainMod {

QSqlDatabase g_Connection;

int Run(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

}  // namespace MainMod
