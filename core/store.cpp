// Placeholder until this part lands.
#include "core/store.h"

namespace memora {

std::string number_text(double, int) { return {}; }
std::optional<double> parse_number(const std::string&) { return {}; }
std::string format_reminder_file(const ReminderTable&, int) { return {}; }
int parse_reminder_file(const std::string&, ReminderTable&) { return 0; }
void LOADREMS(Run&) {}
void SAVEREMS(Run&) {}
void SORTSAVE(Run&) {}
void CLRSLOT(Run&, int) {}
void READACTFILE(Run&) {}
void WRITEACTFILE(Run&, const std::string&, int) {}
void PURGEALL(Run&) {}

}  // namespace memora
