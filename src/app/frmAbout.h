#pragma once
// The About box: the program's title and version, the maker's contact lines and the logo, and
// a button that starts the system information program the installation names.
//
// settings.ini:
//   [About]
//   Line1=...  to  Line5=...      ; the five contact lines under "Designed and Written By:"
//   SystemInfo=/usr/bin/hardinfo  ; the system information program, absolute or relative to
//                                 ; the program folder; started alone, without arguments
#include "toolkit/ChildWindow.h"

#include <QString>

class QLabel;
class QPushButton;

namespace app {

class frmAbout : public toolkit::ChildWindow {
    Q_OBJECT
public:
    frmAbout();

    // The program's own name: the About box's title and the title of its message.
    static QString ProgramTitle();

    // Starts the system information program of the installation settings, detached, and
    // returns at once; says "System Information Is Unavailable At This Time" when no program is
    // set, the file is missing or cannot be run, or it does not start.
    void StartSysInfo();

    // Reads "group/key" of the installation settings into value. Absent: value becomes "" and
    // the answer is false.
    static bool GetKeyValue(const QString& group, const QString& key, QString& value);

    QLabel* lblTitle;
    QLabel* lblVersion;
    QLabel* lblDescription;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Image1;
    QPushButton* cmdOK;
    QPushButton* cmdSysInfo;

protected:
    void Form_Load() override;
};

}  // namespace app
