#include "platform/colortaglabel.h"
