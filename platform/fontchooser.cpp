#include "platform/fontchooser.h"
