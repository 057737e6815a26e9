#pragma once
// What a benchmark of child windows sets up once its application object exists: the main
// window's working area shown at a fixed size, and message boxes answered at once (a message
// would wait for a user), each one said on stderr.
#include "toolkit/ChildWindow.h"
#include "toolkit/MessageBox.h"

#include <cstdio>

namespace benchsupport {

inline void showWindowArea()
{
    toolkit::mdiArea()->resize(1400, 1000);
    toolkit::mdiArea()->show();
    toolkit::setMsgBoxHandler([](const QString& text, const QString&, toolkit::Buttons, toolkit::Icon) {
        std::fprintf(stderr, "Unexpected message: %s\n", qPrintable(text));
        return toolkit::Answer::Ok;
    });
}

}  // namespace benchsupport
