#include "reader/findstep.h"
