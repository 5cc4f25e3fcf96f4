// Run-time error messages, shown in the information box.
#pragma once
#include <string>

#include "model/error_texts.h"

namespace memora {

struct Run;

void ERRREPORT(Run& r, int number);

}  // namespace memora
