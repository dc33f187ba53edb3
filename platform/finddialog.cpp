#include "platform/finddialog.h"
