// The print spooler hand-off, against stand-in `lp` commands put first on PATH: the
// bytes arrive whole as one job, and every way the spooler can fail becomes its number.
#include "platform/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/errors.h"

namespace memora {
namespace {

namespace fs = std::filesystem;

struct Printer : ::testing::Test {
    fs::path dir, bin;
    std::string oldPath;

    void SetUp() override {
        std::string tmpl = (fs::temp_directory_path() / "memora-lp-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        bin = dir / "bin";
        fs::create_directory(bin);
        const char* p = ::getenv("PATH");
        oldPath = p ? p : "";
        ::setenv("PATH", bin.c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }

    // A stand-in spooler: a shell script run as `lp`, with $D naming the test folder.
    void fake_lp(const std::string& body) {
        fs::path lp = bin / "lp";
        std::ofstream(lp) << "#!/bin/sh\nPATH=/usr/bin:/bin\nD='" << dir.string() << "'\n"
                          << body << "\n";
        ::chmod(lp.c_str(), 0755);
    }
    std::string file(const std::string& name) {
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    int error_of(const std::string& bytes) {
        try {
            platform::spool_print_job(bytes);
        } catch (const RuntimeError& e) {
            return e.number;
        }
        return 0;
    }
};

TEST_F(Printer, TheReportGoesAsOneUtf8TextJobForTheDefaultPrinter) {
    fake_lp("echo \"$@\" >> \"$D/calls\"; cat > \"$D/job\"");
    const std::string report =
        "\r\n Day     Date\r\n ====\r\n\f\r\n Caf\x82 \x9c"
        "5\r\n\f";
    EXPECT_EQ(error_of(report), 0);
    EXPECT_EQ(file("job"), "\r\n Day     Date\r\n ====\r\n\f\r\n Caf\u00e9 \u00a35\r\n\f");
    // One call, naming no printer: the spooler's default destination takes it, told
    // what the text is.
    EXPECT_EQ(file("calls"),
              "-s -t Memora reminders -o document-format=text/plain;charset=utf-8\n");
}

// Code page 437 letters, lines and signs become the terminal's glyphs; ASCII, the line
// ends and the form feeds pass as they are.
TEST(SpoolText, LettersFrom128UpBecomeUtf8AndAsciiStays) {
    const struct {
        std::string cp437, utf8;
    } cases[] = {
        {"Caf\x82 M\x81ller \x9c"
         "3",
         "Caf\u00e9 M\u00fcller \u00a33"},
        {"\xc9\xcd\xbb\xb0\xdb", "\u2554\u2550\u2557\u2591\u2588"},
        {"\r\n\f \x7e", "\r\n\f ~"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cp437);
        EXPECT_EQ(platform::spool_text(c.cp437), c.utf8);
    }
}

TEST_F(Printer, ALargeJobArrivesWhole) {
    fake_lp("cat > \"$D/job\"");
    std::string bytes;
    for (int i = 0; bytes.size() < 3'000'000; ++i) bytes += " line " + std::to_string(i) + "\r\n";
    EXPECT_EQ(error_of(bytes), 0);
    EXPECT_EQ(file("job"), bytes);
}

TEST_F(Printer, TheSpoolersOwnOutputStaysOffTheScreen) {
    fake_lp("cat > /dev/null; echo 'request id is x-1 (1 file(s))'");
    ::testing::internal::CaptureStdout();
    int err = error_of("text\r\n\f");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(err, 0);
}

TEST_F(Printer, FailuresBecomeTheirErrorNumbers) {
    struct Case {
        const char* what;
        std::string lp;
        int error;
    };
    const Case cases[] = {
        {"no default printer",
         "cat > /dev/null; echo 'lp: Error - No default destination.' >&2; exit 1", 27},
        {"refused before reading", "echo 'lp: Error - No default destination.' >&2; exit 1", 27},
        {"refused job", "cat > /dev/null; echo 'lp: Error - Forbidden' >&2; exit 1", 57},
        {"killed", "kill -9 $$", 57},
        // It claims success but never took the report: the job is not printed.
        {"input not taken", "exit 0", 57},
    };
    std::string big(1'000'000, 'x');
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake_lp(c.lp);
        EXPECT_EQ(error_of(big), c.error);
    }
}

TEST_F(Printer, NoSpoolerInstalledIsADeviceTimeOut) {
    EXPECT_EQ(error_of("text\r\n\f"), 24);
    fake_lp("exit 0");
    ::chmod((bin / "lp").c_str(), 0644);  // there, but not a program
    EXPECT_EQ(error_of("text\r\n\f"), 24);
}

}  // namespace
}  // namespace memora
