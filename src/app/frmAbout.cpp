/*
 * The constructor builds the controls and fills in the contact lines, and loading the form then
 * sets version and title and settles the window's size. The contact lines and the path of the
 * system information program both come from the installation settings through one reader, which
 * the two callers use differently: a missing line is simply shown empty, while a missing path
 * leads to a message.
 */
#include "app/frmAbout.h"

#include "session/Installation.h"
#include "session/MainMod.h"
#include "toolkit/EntryWindow.h"
#include "toolkit/MessageBox.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QVBoxLayout>

namespace app {

frmAbout::frmAbout()
{
    setWindowTitle(QStringLiteral("About Screen"));

    lblTitle = toolkit::namedControl<QLabel>(this, "lblTitle");
    QFont titleFont = lblTitle->font();
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblVersion = toolkit::namedControl<QLabel>(this, "lblVersion");
    lblDescription = toolkit::namedControl<QLabel>(this, "lblDescription");
    lblDescription->setText(QStringLiteral("Designed and Written By:"));
    // Pointers to the members themselves, so the loop can assign each label and the layout code
    // below can walk the same five in order.
    QLabel** lines[] = {&Label1, &Label2, &Label3, &Label4, &Label5};
    for (int i = 0; i < 5; ++i) {
        const QByteArray name = "Label" + QByteArray::number(i + 1);
        *lines[i] = toolkit::namedControl<QLabel>(this, name.constData());
        QString text;
        // The answer is ignored because an absent key already leaves the text empty. Index 0 reads
        // Line1 into Label1. Plain text format keeps any markup in a setting from being rendered.
        GetKeyValue(QStringLiteral("About"), QStringLiteral("Line%1").arg(i + 1), text);
        (*lines[i])->setText(text);
        (*lines[i])->setTextFormat(Qt::PlainText);
    }
    Image1 = toolkit::namedControl<QLabel>(this, "Image1");
    Image1->setPixmap(QPixmap(QStringLiteral(":/session/logo.png")));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    cmdOK = toolkit::commandButton(this, "OK", "cmdOK");
    cmdSysInfo = toolkit::commandButton(this, "&System Info...", "cmdSysInfo");

    auto* texts = new QVBoxLayout;
    texts->addWidget(lblTitle);
    texts->addWidget(lblVersion);
    texts->addSpacing(12);
    texts->addWidget(lblDescription);
    for (QLabel** line : lines)
        texts->addWidget(*line);
    texts->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(12);
    top->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    toolkit::setTabOrder({cmdOK, cmdSysInfo});
    // OK is both the default and the cancel button, since closing is the only way to answer this
    // window.
    setDefaultButton(cmdOK);
    setCancelButton(cmdOK);

    connect(cmdOK, &QPushButton::clicked, this, [this] { Unload(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });
}

QString frmAbout::ProgramTitle()
{
    return QStringLiteral("Order Management Software");
}

void frmAbout::Form_Load()
{
    // The order matters here: the texts must be in place before the size is adjusted, and the size
    // must be settled before the border is fixed.
    moveToTopLeft();
    setWindowTitle(QStringLiteral("About Screen"));
    lblVersion->setText(QStringLiteral("Version 1.0 5/24/11"));
    lblTitle->setText(ProgramTitle());
    // The window takes the size its texts and picture need.
    adjustSize();
    setFixedBorder();
    cmdOK->setFocus();
}

bool frmAbout::GetKeyValue(const QString& group, const QString& key, QString& value)
{
    // Group "About" and key "Line1" read "About/Line1". The answer tells whether the key exists,
    // not whether it holds text: a key with an empty value gives true and "". That is why a caller
    // needing a real value must test for blanks as well.
    const QVariant read = session::installationSetting(group + QLatin1Char('/') + key);
    if (!read.isValid()) {
        value.clear();
        return false;
    }
    value = read.toString();
    return true;
}

void frmAbout::StartSysInfo()
{
    // The path names one program, started by itself: no shell, no arguments, so nothing in
    // the path is read as anything but a file name.
    QString path;
    // Stays false on every path that fails, so one message at the end covers a missing setting, an
    // unusable file and a failed start.
    bool started = false;
    if (GetKeyValue(QStringLiteral("About"), QStringLiteral("SystemInfo"), path) && !path.trimmed().isEmpty()) {
        // A relative path is resolved against the program folder, not the current directory: with
        // the folder /opt/app, "tools/info" becomes /opt/app/tools/info. An absolute path is kept
        // as it is.
        const QFileInfo program(QDir(MainMod::ProgramFolder()).absoluteFilePath(path.trimmed()));
        // Both tests are needed, because a directory usually carries the execute permission too.
        // The program starts with its own folder as working directory.
        if (program.isFile() && program.isExecutable())
            started = QProcess::startDetached(program.absoluteFilePath(), {}, program.absolutePath());
    }
    if (!started)
        toolkit::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), ProgramTitle(), toolkit::Buttons::Ok,
                      toolkit::Icon::None);
}

}  // namespace app
