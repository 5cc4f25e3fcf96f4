// notify's command line: what belongs to notify, what to the --command program, and the
// mistakes that are usage errors.
#include "cli/notify_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace memora::ical {
namespace {

// Turns a list of words into the argc and argv form a program receives, runs parse_notify_options
// on it and checks how the words were divided. The tests go through this one helper, which also
// copies out the common options when a caller passes a place for them. Good command lines are
// compared field by field, while mistaken ones must end in a UsageError.
NotifyOptions parse(std::vector<std::string> words, CommonOptions* common = nullptr) {
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    // The closing null ends the array as in main's argv. It is not counted, because argc comes
    // from words.size().
    argv.push_back(nullptr);
    CommandArgs args{static_cast<int>(words.size()), argv.data(), {}};
    NotifyOptions options = parse_notify_options(args);
    if (common) *common = args.common;
    return options;
}

TEST(NotifyOptions, EverythingAfterCommandIsTheProgramsOwn) {
    struct Case {
        std::vector<std::string> words;
        bool once;
        std::vector<std::string> command;
    } cases[] = {
        {{"notify"}, false, {}},
        {{"notify", "--once"}, true, {}},
        // The program's options, --once among them, are not notify's.
        {{"notify", "--command", "/bin/echo", "-n", "--once", "-C", "x"},
         false,
         {"/bin/echo", "-n", "--once", "-C", "x"}},
        {{"notify", "--once", "--command=/bin/echo", "a b"}, true, {"/bin/echo", "a b"}},
        // A program looked for on PATH, as it will be started.
        {{"notify", "--command", "sh", "-c"}, false, {"sh", "-c"}},
    };
    for (const Case& c : cases) {
        const NotifyOptions o = parse(c.words);
        EXPECT_EQ(o.once, c.once) << c.words.size();
        EXPECT_EQ(o.command, c.command) << c.words.size();
    }
}

TEST(NotifyOptions, DirectoryAndFileOptionsAreTakenBeforeTheCommand) {
    CommonOptions common;
    // The first --command is used up as the argument of -C, so only the second one starts the
    // program. Business comes out as file number 1.
    const NotifyOptions o =
        parse({"notify", "-C", "--command", "-f", "Business", "--command", "/bin/true"}, &common);
    EXPECT_EQ(common.dir, "--command") << "the word after -C is its argument";
    EXPECT_EQ(common.file, 1);
    EXPECT_EQ(o.command, std::vector<std::string>{"/bin/true"});
}

TEST(NotifyOptions, MistakesAreUsageErrors) {
    const std::vector<std::vector<std::string>> mistakes = {
        {"notify", "--command"},
        {"notify", "--command="},
        {"notify", "--command", "no-such-program-memora-test"},
        {"notify", "--command", "/no/such/program"},
        {"notify", "--bogus"},
        {"notify", "operand"},
        {"notify", "-f", "Nowhere"},
    };
    // Each list is parsed by itself, so one mistake cannot hide behind another.
    for (const auto& words : mistakes) EXPECT_THROW(parse(words), UsageError) << words.back();
}

}  // namespace
}  // namespace memora::ical
