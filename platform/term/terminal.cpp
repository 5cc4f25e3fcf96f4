// Placeholder until this part lands.
#include "platform/term/terminal.h"
#include <stdexcept>

namespace memora::platform::term {

std::unique_ptr<Platform> open_terminal(const std::filesystem::path&) { throw std::runtime_error("no terminal backend yet"); }
void close_terminal() {}

}  // namespace memora::platform::term
