// Мыслетка: a reader of Russian aphorisms and silly laws.

#include "config-mysletka.h"

#include "platform/application.h"
#include "platform/displayguard.h"
#include "platform/singleinstance.h"
#include "reader/Unit1.h"
#include "reader/commandline.h"
#include "reader/startup.h"

#include "aboutbox/about.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

int main(int argc, char *argv[])
{
    // --help and --version work without a display: answered before Qt starts.
    // A failed write (a closed pipe, a full disk) is an error, as in other tools.
    const auto print = [](const std::string &text) {
        return std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 1;
    };
    switch (commandLineAction(argc, argv)) {
    case CommandLineAction::Help:
        return print(helpText());
    case CommandLineAction::Version:
        return print(versionText());
    case CommandLineAction::Run:
        break;
    }

    std::optional<Platform::DisplayGuard> displayGuard(std::in_place);
    Platform::TApplication app(argc, argv);
    displayGuard.reset();

    prepareApplication(app);
    // A second start in the same session only brings the running one back.
    Platform::SingleInstance instance(QStringLiteral(MYSLETKA_APP_ID));
    if (instance.activateRunning())
        return 0;
    const ProgramWindows windows = createWindows(app);
    std::unique_ptr<TMysletka> main(windows.main);
    instance.setActivationHandler([window = main.get()] { window->bringBack(); });

    main->show();
    return app.exec();
}
