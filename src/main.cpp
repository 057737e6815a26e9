#include "app/Startup.h"

int main(int argc, char** argv)
{
    return MainMod::Run(argc, argv);
}
