#include "reader/pagestate.h"
