/*
 * Hands the command line to schema::run and exits with its result.
 */
#include "schema/Setup.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return schema::run(app.arguments());
}
