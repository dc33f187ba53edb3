#include "platform/picturebutton.h"
