#include "reader/Unit1.h"
