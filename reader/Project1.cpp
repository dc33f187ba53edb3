// Мыслетка: a reader of Russian aphorisms and silly laws.

#include "platform/application.h"
#include "reader/Unit1.h"
#include "reader/startup.h"

#include "aboutbox/about.h"

#include <memory>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv);
    prepareApplication(app);
    const ProgramWindows windows = createWindows(app);
    std::unique_ptr<TMysletka> main(windows.main);

    main->show();
    const int status = app.exec();
    Abou = nullptr;
    Mysletka = nullptr;
    return status;
}
