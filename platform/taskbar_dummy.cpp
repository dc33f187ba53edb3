#include "platform/taskbar.h"
