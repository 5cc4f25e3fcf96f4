// memora-ical's command line: the options every command takes (-C DIR, -f NAME, --help)
// and the mistakes made on it.
//
// Exit status: 0 success, 1 a failure (Failure), 2 a usage error (UsageError). Every
// message goes to standard error as "memora-ical: ...".
#pragma once
#include <getopt.h>

#include <functional>
#include <string>
#include <vector>

#include "ical/data_dir.h"

namespace memora::ical {

// A mistake on the command line: the message, then a pointer to --help; status 2.
struct UsageError {
    std::string message;
};

// One command's arguments after the command word, argv[0] being the command itself.
struct CommandArgs {
    int argc = 0;
    char** argv = nullptr;
    CommonOptions common;
};

// A command's own options for parse_command_line: getopt_long's table entries and the
// short-option letters (without -C, -f and -h, which are added).
struct OptionTable {
    std::string shortopts;
    std::vector<option> longopts;  // without the terminating zero entry
};

// Parses a command's options: -C, -f and --help are handled here (--help prints `usage`
// and exits 0), every other option goes to `on_option(code, optarg)`. Returns the
// operands. An unknown option or a missing argument is a UsageError.
std::vector<std::string> parse_command_line(CommandArgs& args, const OptionTable& table,
                                            const char* usage,
                                            const std::function<void(int, const char*)>& on_option);

// -f NAME: "Personal", "Business", "Misc" (or "Miscellaneous"), "Demo", with or without
// ".Dat", any case; UsageError for any other name.
int reminder_file_index(const std::string& name);

// A whole number option between lo and hi; UsageError naming the option otherwise.
int number_option(const char* option, const char* text, int lo, int hi);

}  // namespace memora::ical
