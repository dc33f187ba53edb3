#include "reader/startup.h"
