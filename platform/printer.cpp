// Placeholder until this part lands.
#include "platform/printer.h"

#include "platform/errors.h"

namespace memora::platform {

void spool_print_job(const std::string&) { throw RuntimeError{57}; }

}  // namespace memora::platform
