#pragma once
// The settings of one installation that config.txt does not hold: settings.ini beside
// config.txt in the program folder, in INI form. Every value has a default, so the file may be
// missing; the program only reads it.
//
//   [MainWindow]
//   Caption=Order Management     ; the main window's caption: the name of the business
//   Logo=logo.png                ; the picture on the main window's background, relative to
//                                ; the program folder; empty for none. Without the key, the
//                                ; picture that comes with the program.
#include <QPixmap>
#include <QString>
#include <QVariant>

namespace session {

// The path of settings.ini.
QString installationSettingsPath();

// One value of settings.ini ("Group/Key"), or the default when the file or the key is absent.
QVariant installationSetting(const QString& key, const QVariant& defaultValue = {});

// The main window's caption.
QString mainWindowCaption();

// The logo picture; a null picture when none is set or the file cannot be read.
QPixmap logoPicture();

// The logo file that settings.ini names, as an absolute path; empty when it names none (the
// picture that comes with the program is the main window's alone).
QString namedLogoFile();

}  // namespace session
