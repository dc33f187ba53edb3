#pragma once

namespace Platform {
class TApplication;
}
class TAbou;
class TMysletka;

// The program's windows, created in order: the main window first (it becomes
// the application's main window), then the hidden about window.
struct ProgramWindows
{
    TMysletka *main = nullptr;
    TAbou *about = nullptr;
};

// Sets up the application object for the program's windows: Qt's Russian
// texts, design fonts, an orderly exit on termination signals, and no
// settings read or written.
void prepareApplication(Platform::TApplication &app);

// Creates both windows. The caller owns the main window; the about window is
// its child and goes with it. From then on the program ends when, and only
// when, the main window closes.
ProgramWindows createWindows(Platform::TApplication &app);
