#pragma once

namespace Platform {
class TApplication;
}
class TAbou;
class TMysletka;

// The program's windows, created in order: the main window first (it becomes
// the application's main window), then the hidden about window, which waits
// until the main window's first frame is out (see aboutWindow).
struct ProgramWindows
{
    TMysletka *main = nullptr;
};

// Sets up the application object for the program's windows: Qt's Russian
// texts, design fonts, an orderly exit on termination signals, and no
// settings read or written.
void prepareApplication(Platform::TApplication &app);

// Creates both windows. The caller owns the main window; the about window is
// its child and goes with it. From then on the program ends when, and only
// when, the main window closes.
ProgramWindows createWindows(Platform::TApplication &app);

// The main window's about window, hidden until asked for. Nobody can see it
// before the main window is on the screen, so it is made once the main
// window's first frame is out, or here, when something asks for it sooner.
TAbou *aboutWindow(TMysletka *main);
