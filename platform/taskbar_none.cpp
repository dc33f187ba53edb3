// Fallback for windowing systems without a taskbar hint we know: the wish is
// only stored (taskbar.cpp).
#include "platform/taskbar.h"

namespace Platform::TaskbarBackend {

void follow(QWidget *) {}

} // namespace Platform::TaskbarBackend
