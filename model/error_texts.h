// The run-time's error messages: an error number looked up in the message table, as the
// information box shows it (" INPUT PAST END ").
#pragma once
#include <string>

namespace memora {

std::string error_message(int number);

}  // namespace memora
