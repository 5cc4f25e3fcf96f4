// Run-time error messages, shown in the information box.
#pragma once
#include <string>

#include "core/run.h"

namespace memora {

std::string error_message(int number);
void ERRREPORT(Run& r, int number);

}  // namespace memora
