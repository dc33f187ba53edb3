// Fallback for systems without POSIX signals: the system ends the program its
// own way.
#include "platform/quitsignals.h"

namespace Platform {

void quitOnTerminationSignals() {}

void ignoreBrokenPipe() {}

} // namespace Platform
