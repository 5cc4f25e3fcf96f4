/*
 * Tells data files by upper-cased name: two fixed names, or a .DAT ending with something before
 * it, unlike a bare ".dat".
 */
#include "model/data_files.h"

#include "model/active_file.h"
#include "model/config_file.h"
#include "platform/cp437.h"

namespace memora {

bool is_data_file_name(const std::string& name) {
    using platform::ascii_upper;
    const std::string n = ascii_upper(name);
    return n == ascii_upper(CFG_NAME) || n == ascii_upper(ACTFILE_NAME) ||
           (n.size() > 4 && n.compare(n.size() - 4, 4, ".DAT") == 0);
}

}  // namespace memora
