#pragma once

namespace Platform {

// Makes SIGTERM and SIGINT end the program through its event loop, as a normal
// exit does: the windows close, the loop returns and destructors run (so the
// notification-area icon goes away). Call once the application object exists;
// later calls change nothing.
void quitOnTerminationSignals();

// A write to a pipe whose reader has gone fails with an error instead of
// ending the program by a signal, so that it can end with a status of its own.
void ignoreBrokenPipe();

} // namespace Platform
