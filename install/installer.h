// The installer: asks for a drive and a subdirectory, makes the directory, copies the
// distribution folder into it, writes the start-up batch file C:\MEMORA.BAT and offers to
// start memora. One flat flow of steps over the state below; its screens are drawn in a
// title block. Links the toolkit's field editor and key reader, never the program core.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "platform/dos.h"
#include "screen/toolkit.h"

namespace memora::install {

struct InstallRun : screen::Tk {
    InstallRun(platform::Platform& p, platform::Dos& d) : Tk(p), dos(d) {}
    platform::Dos& dos;

    std::string DRV = "C";      // drive letter; from the directory question on "C:\"
    std::string CHDRIV = "C:";  // drive letter and ":"
    std::string SUBDR = "MEMORA";
    std::string TITLE = "MEMORA Installation";
    std::array<std::string, 19> LINETXT{};  // groups of lines, each ended by "***"
    int N = 1;                              // next LINETXT line to show
    int RL = 0, RW = 0, RO = 0;             // current row, first text row, block top
    int W = 64, T = 20;                     // block width and height
    int FGND = 14, BKGND = 0;
    double LFTEDGE = 0;
    std::string TEXT, CHAR, EM, CMD, CHNGDIR;
    int RET = 0;

    // Gives the terminal back before memora starts in it.
    std::function<void()> releaseTerminal;
};

// The whole installation; ends by returning (or by throwing EndProgram from the abort).
void run_installer(InstallRun& r);

// The block and its text, the prompts and the error lines.
void MKBLK(InstallRun& r);
void PRNTTXT(InstallRun& r);
void CLRBLK(InstallRun& r);
void WARNING(InstallRun& r);
void YESORNO(InstallRun& r);
void LCAS2UPR(InstallRun& r);
void PRNTERRMSG(InstallRun& r);
void ERRRPRT(InstallRun& r, int number);
std::string install_error_message(int number);

// Centred column of a text on the 80-column screen, halves to the even column.
int centre_column(int length);

}  // namespace memora::install
