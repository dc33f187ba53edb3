#include "platform/captionbar.h"
