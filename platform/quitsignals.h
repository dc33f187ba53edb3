#pragma once

namespace Platform {

// Makes SIGTERM and SIGINT end the program through its event loop, as a normal
// exit does: the windows close, the loop returns and destructors run (so the
// notification-area icon goes away). Call once the application object exists;
// later calls change nothing.
void quitOnTerminationSignals();

} // namespace Platform
