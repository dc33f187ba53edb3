#include "platform/confirmbox.h"
