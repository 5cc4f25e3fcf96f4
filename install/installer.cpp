// Placeholder until the installer lands.
#include "install/installer.h"
