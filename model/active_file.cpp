// The active-file record.
#include "model/active_file.h"

#include <vector>

#include "model/numbers.h"
#include "platform/errors.h"

namespace memora {

ActiveFile reminder_file_at(int index) {
    // An index such as -1 or 4 falls back to 0 before the table is read, so the lookup below stays
    // inside its four entries.
    if (index < 0 || index >= static_cast<int>(REMINDER_FILES.size())) index = 0;
    return {REMINDER_FILES[index].name, REMINDER_FILES[index].title, index};
}

ActiveFile read_active_file(platform::Files& files) {
    int index = 0;
    try {
        const std::vector<std::string> lines = file_lines(files.read(ACTFILE_NAME));
        // The name on the first line is skipped. With fewer than two lines the index stays 0, the
        // same result as a failed read.
        if (lines.size() >= 2) index = integer_line(lines[1]);
    } catch (const RuntimeError&) {
        index = 0;
    }
    return reminder_file_at(index);
}

// The name and index are not checked against each other; a later read goes by the index alone.
std::string active_file_bytes(const std::string& name, int index) {
    return name + "\r\n" + number_text(index, 7) + "\r\n";
}

void write_active_file(platform::Files& files, const std::string& name, int index) {
    files.replace(ACTFILE_NAME, active_file_bytes(name, index));
}

}  // namespace memora
