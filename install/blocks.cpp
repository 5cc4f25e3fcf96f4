// The installer's screen pieces: the title block, its centred text groups, the yes/no
// prompt and the two error lines of the bottom row.
#include <cmath>

#include "install/installer.h"
#include "platform/cp437.h"
#include "screen/editors.h"

namespace memora::install {

namespace {

// A count of zero or less gives an empty string; passed straight to std::string, a negative int
// would turn into a huge size. MKBLK relies on this when a title leaves no room for its rules.
std::string repeat(int n, unsigned char c) {
    return n > 0 ? std::string(n, static_cast<char>(c)) : "";
}

// Rounds halves to the even column under the default rounding mode: 30.5 and 29.5 both give 30.
int col_of(double column) { return static_cast<int>(std::nearbyint(column)); }

}  // namespace

int centre_column(int length) { return col_of((80.0 - length) / 2.0); }

void MKBLK(InstallRun& r) {
    auto& io = r.io;
    io.cls();
    io.color(r.FGND, r.BKGND);
    // Width and title length must agree in parity, or the two equal rules beside the title could
    // not fill the row. A width of 64 with a 19-character title becomes 65, so callers set W again
    // before each block.
    if ((r.W + static_cast<int>(r.TITLE.size())) % 2 != 0) ++r.W;
    // With T = 20 the top edge is row 2, the title row 3, and RW and RL start at 5.
    r.RO = (24 - r.T) / 2;
    r.RW = 3 + r.RO;
    r.RL = r.RW;
    r.N = 1;
    r.LFTEDGE = (80.0 - r.W) / 2.0;
    const int left = col_of(r.LFTEDGE);
    const std::string blocks = repeat(2, 219), shade = repeat(2, 177);
    io.locate(r.RO, left);
    io.print(repeat(r.W, 219));
    // For W = 65 and a 19-character title, k is 19: 2+1+19+1+19+1+19+1+2 = 65.
    const int k = (r.W - (static_cast<int>(r.TITLE.size()) + 2)) / 2 - 3;
    for (int i = 1; i <= r.T; ++i) {
        io.locate(r.RO + i, left);
        if (i == 1) {
            io.print(blocks + " " + repeat(k, 205) + " " + r.TITLE + " " + repeat(k, 205) + " " +
                     blocks + shade);
        } else if (i == r.T) {
            io.print(repeat(r.W, 219) + shade);
        } else {
            io.print(blocks + std::string(r.W - 4, ' ') + blocks + shade);
        }
    }
    // Adding an even 2 keeps the rounding in step with the left edge: 7.5 gives 8, 9.5 gives 10.
    io.locate(r.RO + r.T + 1, col_of(r.LFTEDGE + 2));
    io.print(repeat(r.W, 177));
}

// Shows the LINETXT group starting at N and leaves N just past its "***". RL stays on the row
// after the last line, so the increment here puts one blank row between groups. Callers place
// input fields from the cursor as it stands on return, so print nothing after the last line.
void PRNTTXT(InstallRun& r) {
    r.RL += 1;
    for (int i = r.N;; ++i) {
        if (i > 18) {  // a group without its end mark ends with the table
            r.N = 1;
            return;
        }
        const std::string& line = r.LINETXT[i];
        if (line == "***") {
            r.N = i + 1;
            return;
        }
        r.io.locate(r.RL, centre_column(static_cast<int>(line.size())));
        r.io.print(line);
        r.RL += 1;
    }
}

// Leaves RL alone: callers set it back to RW before showing text again.
void CLRBLK(InstallRun& r) {
    // Rows 4 to T, as the block has always been cleared: its last text row keeps its text.
    for (int row = 4; row <= r.T; ++row) {
        r.io.locate(row, col_of(r.LFTEDGE + 2));
        r.io.print(std::string(r.W - 4, ' '));
    }
}

void WARNING(InstallRun& r) {
    r.W = 64;
    r.T = 20;
    r.FGND = 14;
    r.BKGND = 0;
    r.TITLE = "MEMORA Installation";
    r.SUBDR = "MEMORA";
    MKBLK(r);
    r.io.color(12, 0);
    const char* lines[] = {" -:-: WARNING!! :-:- ",
                           "",
                           " INSTALL may overwrite existing ",
                           "",
                           " data files in the sub-directory ",
                           "",
                           " used for MEMORA! ",
                           "",
                           " Make sure they are backed up! "};
    int i = 1;
    for (const char* l : lines) r.LINETXT[i++] = l;
    // The nine lines fill entries 1 to 9, so the end mark lands in entry 10.
    r.LINETXT[i] = "***";
    r.N = 1;
    PRNTTXT(r);
    r.io.pause(7);
}

// Answers through RET, 1 for yes and 2 for no; any other key asks again. The blanks that follow
// match the prompt's 23 characters.
void YESORNO(InstallRun& r) {
    for (;;) {
        r.io.locate(23, 29);
        r.io.print(" Please Choose- <Y/N>- ");
        screen::ONEKEYIN(r);
        r.CHAR = r.KEYTEXT;
        if (r.CHAR == "Y" || r.CHAR == "y") {
            r.RET = 1;
            break;
        }
        if (r.CHAR == "N" || r.CHAR == "n") {
            r.RET = 2;
            break;
        }
    }
    r.io.color(15, 0);
    r.io.locate(23, 29);
    r.io.print(std::string(23, ' '));
}

// Lets the field checks accept typed lower-case letters, since they compare against capitals.
void LCAS2UPR(InstallRun& r) { r.TEXT = platform::ascii_upper(r.TEXT); }

void PRNTERRMSG(InstallRun& r) {
    r.io.color(30, 0);
    // A 29-character message starts at column 26; beyond 79 characters the column would fall below
    // 1.
    r.io.locate(25, 40 - static_cast<int>(r.EM.size()) / 2);
    r.io.print(r.EM);
    r.io.bell();
    r.io.pause(2);
    r.io.color(15, 0);
    r.io.locate(25, 1);
    r.io.print(std::string(80, ' '));
}

std::string install_error_message(int number) {
    // clang-format off
    static const char* const messages[] = {
        nullptr,          "OUT OF DATA",         "OVERFLOW",           "OUT OF MEMORY",
        "DIVISION BY ZERO", "TYPE MISMATCH",     "OUT OF STRING SPACE", "STRING TOO LONG",
        "DEVICE TIMEOUT", "DEVICE I/O ERROR",    "CHECK PRINTER",      "FILE NOT FOUND",
        "FILE IS OPEN",   "FILE ALREADY EXISTS", "DISK FULL",          "INPUT PAST END",
        "BAD FILE NAME",  "TOO MANY FILES",      "DEVICE UNAVAILABLE", "DISK WRITE PROTECT",
        "DISK NOT READY", "DISK MEDIA ERROR"};
    // clang-format on
    // Pairs of (error number, message index), searched from the left.
    static const char table[] =
        "040106020703110413051406150724082509271053115512"
        "570958136114621564166717681870197120722100000000";
    // Error 53 matches the entry "5311" and returns messages[11], "FILE NOT FOUND". The zero
    // padding must not match: index 0 holds a null pointer, so number 0 falls through to the
    // numbered text.
    for (int i = 0; table[i] && table[i + 1] && table[i + 2] && table[i + 3]; i += 4) {
        const int err = (table[i] - '0') * 10 + (table[i + 1] - '0');
        const int msg = (table[i + 2] - '0') * 10 + (table[i + 3] - '0');
        if (err == number && msg > 0) return messages[msg];
    }
    std::string n = std::to_string(number);
    return "INSTALL ERROR NUMBER " + (number < 0 ? n : " " + n);
}

// Flashes the message three times, about 3.75 seconds in all, then puts the cursor back where it
// was and shows it. The colour in force is used and left unchanged.
void ERRRPRT(InstallRun& r, int number) {
    auto& io = r.io;
    const platform::Cursor saved = io.cells.cursor;
    const std::string message = install_error_message(number);
    for (int i = 0; i < 3; ++i) {
        io.show_cursor(false);
        io.locate(25, 1);
        io.print(std::string(79, ' '));
        io.pause(0.25);
        io.locate(25, 30);
        io.print(message);
        io.pause(1);
    }
    io.locate(25, 1);
    io.print(std::string(79, ' '));
    io.locate(saved.row, saved.col);
    io.show_cursor(true);
}

}  // namespace memora::install
