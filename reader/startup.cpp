#include "reader/startup.h"

#include "config-mysletka.h"

#include "aboutbox/about.h"
#include "platform/quitsignals.h"
#include "reader/Unit1.h"
#include "runtime/application.h"
#include "runtime/fonts.h"
#include "runtime/nosettings.h"
#include "runtime/qttranslation.h"
#include "widgets/firstframe.h"
#include "widgets/placement.h"

#include <QGuiApplication>

void prepareApplication(Platform::TApplication &app)
{
    Platform::installQtTranslation(app);
    // Wayland's app id, and the entry docks match the windows to (on X11 the
    // entry's StartupWMClass names the class of our windows instead).
    QGuiApplication::setDesktopFileName(QStringLiteral(MYSLETKA_APP_ID));
    Platform::installFontSubstitutions(aboutLabelTexts());
    // Windows, views and choosers all start from the design font.
    app.setFont(Platform::windowFont());
    Platform::quitOnTerminationSignals();
    Platform::keepNoSettings();
    // Dialogs, choosers and message boxes open inside the screen's free area.
    keepWindowsOnScreen(app);
}

ProgramWindows createWindows(Platform::TApplication &app)
{
    ProgramWindows windows;
    windows.main = new TMysletka;
    app.registerForm(windows.main);

    TMysletka *const main = windows.main;
    QObject::connect(main, &TMysletka::aboutRequested, main,
                     [main] { aboutWindow(main)->showInFront(); });
    afterFirstFrame(main, main, [main] { aboutWindow(main); });

    // Closing the main window ends the program, and nothing else does. Left to
    // Qt, closing the last window that counts would end it too: a dialog closed
    // while the main window is hidden in the tray.
    app.setQuitOnLastWindowClosed(false);
    QObject::connect(windows.main, &FramedWindow::closed, &app, [] { QCoreApplication::exit(0); });
    return windows;
}

TAbou *aboutWindow(TMysletka *main)
{
    if (auto *about = main->findChild<TAbou *>(QString(), Qt::FindDirectChildrenOnly))
        return about;
    return new TAbou(main);
}
