#include "model/data_files.h"

#include "model/active_file.h"
#include "model/config_file.h"

namespace memora {

namespace {

std::string upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

}  // namespace

bool is_data_file_name(const std::string& name) {
    const std::string n = upper(name);
    return n == upper(CFG_NAME) || n == upper(ACTFILE_NAME) ||
           (n.size() > 4 && n.compare(n.size() - 4, 4, ".DAT") == 0);
}

}  // namespace memora
