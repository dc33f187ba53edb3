#include "aboutbox/about.h"
