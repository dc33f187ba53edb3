// Мыслетка: a reader of Russian aphorisms and silly laws.

#include "platform/application.h"
#include "platform/singleinstance.h"
#include "reader/Unit1.h"
#include "reader/startup.h"

#include "aboutbox/about.h"

#include <memory>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    prepareApplication(app);
    // A second start in the same session only brings the running one back.
    Platform::SingleInstance instance(QStringLiteral(MYSLETKA_APP_ID));
    if (instance.activateRunning())
        return 0;
    const ProgramWindows windows = createWindows(app);
    std::unique_ptr<TMysletka> main(windows.main);
    instance.setActivationHandler([window = main.get()] { window->bringBack(); });

    main->show();
    const int status = app.exec();
    Abou = nullptr;
    Mysletka = nullptr;
    return status;
}
