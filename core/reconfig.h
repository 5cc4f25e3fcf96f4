// The six Reconfigure screens.
#pragma once

#include "core/run.h"

namespace memora {

void RECONFIG(Run& r);
// 1 Y, 2 N, 3 Enter, 4 Up.
int CFGYESNO(Run& r);

}  // namespace memora
