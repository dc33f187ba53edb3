#include "platform/framedwindow.h"
