// Run-time error messages, shown in the information box.
#pragma once
#include <string>

#include "core/run.h"
#include "model/error_texts.h"

namespace memora {

void ERRREPORT(Run& r, int number);

}  // namespace memora
