#include "platform/textview.h"
