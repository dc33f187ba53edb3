#include "tray/dcMinTray.h"
