// The installer's flow: warning, drive and directory questions, the copy, the start-up
// batch file and the completion screen.
#include "install/installer.h"

#include "model/data_files.h"
#include "platform/errors.h"
#include "platform/exits.h"
#include "screen/editors.h"

namespace memora::install {

namespace {

enum class Step {
    Start,
    DriveQuestion,
    DirectoryQuestion,
    MakeDirectory,
    ExistingDirectory,
    Processing,
    Done
};

// Failures that end the installation instead of starting it again.
struct Fatal {
    int number;
};

// "Press 'V' to verify INSTALL ABORT": V ends the installer; any other key goes on with the
// interrupted field as it was left (the screen is not drawn again).
void abort_question(InstallRun& r) {
    r.io.cls();
    r.io.locate(5, 20);
    r.io.print("Press 'V' to verify INSTALL ABORT");
    screen::ONEKEYIN(r);
    if (r.KEYTEXT == "V" || r.KEYTEXT == "v") throw EndProgram{};
}

// Edits r.TEXT in a field at (row, col) in 11 on 0; Esc asks whether to abort.
void field(InstallRun& r, int row, int col, int maxlen) {
    r.TEXT.clear();
    r.MAXLEN = maxlen;
    r.io.color(11, 0);
    r.io.locate(row, col);
    screen::TEXTINP(r, r.TEXT);
    r.io.color(15, 0);
    if (r.EXITCODE == screen::EndKey::Esc) abort_question(r);
    LCAS2UPR(r);
}

void show_group(InstallRun& r, int first, std::initializer_list<std::string> lines) {
    int i = first;
    for (const std::string& l : lines) r.LINETXT[i++] = l;
    r.LINETXT[i] = "***";
    r.N = first;
    PRNTTXT(r);
}

void new_block(InstallRun& r) {
    r.W = 64;
    r.T = 20;
    r.FGND = 14;
    r.BKGND = 0;
    r.TITLE = "MEMORA Installation";
    MKBLK(r);
    r.io.color(15, 0);
}

// A subdirectory name the installer accepts: 1 to 8 of A-Z, 0-9, "_" and "-". Nothing
// else may reach a path, so the install cannot leave the chosen drive.
bool valid_subdirectory(const std::string& s) {
    if (s.empty() || s.size() > 8) return false;
    for (char c : s)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

// The drive: the one offered, or a typed letter A to D, asked again until one is confirmed.
void drive_question(InstallRun& r) {
    for (;;) {
        new_block(r);
        r.SUBDR = "MEMORA";
        show_group(
            r, 1,
            {"MEMORA will be installed on your " + r.DRV + " drive", "Is that allright <Y/N>-"});
        YESORNO(r);
        if (r.RET == 1) return;
        show_group(r, 4, {"Enter the drive letter of your choice <A/B/C/D>-"});
        const int row = r.io.cells.cursor.row, col = r.io.cells.cursor.col;
        for (;;) {
            field(r, row, col, 1);
            if (r.TEXT == "A" || r.TEXT == "B" || r.TEXT == "C" || r.TEXT == "D") break;
        }
        r.CHDRIV = r.TEXT + ":";
        r.DRV = r.TEXT;
    }
}

// The subdirectory: the one offered, or a typed name; returns once the user has confirmed one.
void directory_question(InstallRun& r) {
    // Back from a refused directory, DRV already ends in ":\"; only its letter counts.
    r.DRV = r.DRV.substr(0, 1) + ":\\";
    show_group(r, 6, {"MEMORA will be installed on " + r.DRV + r.SUBDR + " Okay? <Y/N>-"});
    YESORNO(r);
    if (r.RET == 1) return;
    r.N = 8;
    for (;;) {
        r.SUBDR.clear();
        show_group(r, 8,
                   {"Enter the Subdirectory of your choice",
                    "If there are other files in this Sub-Directory",
                    "some of them may be overwritten and lost ", " "});
        const int row = r.io.cells.cursor.row, col = r.io.cells.cursor.col - 8;
        for (;;) {
            field(r, row, col, 8);
            if (valid_subdirectory(r.TEXT)) break;
            r.EM = "Use 1 to 8 letters, digits, _ or - for the Sub-Directory!";
            PRNTERRMSG(r);
            r.io.locate(row, col);
            r.io.print(std::string(8, ' '));
        }
        r.SUBDR = r.TEXT;
        show_group(r, 13, {"MEMORA will be installed on " + r.DRV + r.SUBDR + " Okay? <Y/N>-"});
        YESORNO(r);
        if (r.RET == 1) return;
        r.SUBDR.clear();
        CLRBLK(r);
        r.RL = r.RW;
    }
}

// Asked when the chosen directory exists already: true to install into it all the same.
bool existing_directory(InstallRun& r) {
    r.EM = "Sub-Directory Already Exists!";
    PRNTERRMSG(r);
    r.io.locate(25, 13);
    r.io.print("Are you sure you want to use this directory? <Y/N>-");
    YESORNO(r);
    r.io.locate(25, 1);
    r.io.print(std::string(79, ' '));
    return r.RET == 1;
}

// The copy. The program file is checked before anything is written, every copy is
// checked, and the start-up batch file goes to its destination last.
void processing(InstallRun& r) {
    auto& io = r.io;
    io.cls();
    new_block(r);
    io.color(27, 0);
    show_group(r, 1, {" ", " -:-: PROCESSING-Please Stand By :-:- "});
    io.pause(3);
    io.cls();
    try {
        io.locate(10, 35);
        io.print(" Please Stand By ");
        io.locate(1, 1);
        r.dos.check_readable("MEMORA.EXE");
        r.CMD = "COPY *.* " + r.DRV + r.SUBDR;
        // A reinstall over an earlier one keeps the user's settings and reminders.
        r.dos.never_overwrite(is_data_file_name);
        r.dos.run(r.CMD);
        r.dos.run(r.CHDRIV);
        r.dos.change_directory(r.CHDRIV + "\\");
        r.dos.change_directory(r.SUBDR);
        r.CHNGDIR = "CD " + r.DRV + r.SUBDR;
        r.dos.write_text_file("MEMORA.BAT", "@ECHO OFF\r\n" + r.CHNGDIR + "\r\nMEMORA.EXE\r\n");
        r.dos.run("COPY MEMORA.BAT C:\\");
        r.dos.run("ERASE MEMORA.BAT");
        io.cls();
    } catch (const RuntimeError& e) {
        throw Fatal{e.number};
    }
}

// The closing box: Enter starts memora from its new directory, any other key ends here.
void completion(InstallRun& r) {
    new_block(r);
    show_group(
        r, 1,
        {" ", " Installation of MEMORA is complete! ", " Remove and store distribution diskette ",
         " ", " Press <ENTER> to Start MEMORA ", " Or any Other Key to Exit Installation! "});
    screen::ONEKEYIN(r);
    if (r.EXITCODE == screen::EndKey::Enter) {
        if (r.releaseTerminal) r.releaseTerminal();
        r.dos.run("MEMORA.EXE");
        return;
    }
    r.io.cls();
}

}  // namespace

void run_installer(InstallRun& r) {
    for (;;) {
        try {
            r.io.color(14, 1);
            r.io.cls();
            r.DRV = "C";
            r.CHDRIV = "C:";
            r.SUBDR = "MEMORA";
            WARNING(r);
            drive_question(r);
            for (;;) {
                directory_question(r);
                if (r.dos.make_directory(r.DRV + r.SUBDR) == platform::Dos::MadeDir::Made) break;
                if (existing_directory(r)) break;
                // No: the directory question again, from the block's first text row.
                CLRBLK(r);
                r.RL = r.RW;
                r.N = 6;
            }
        } catch (const RuntimeError& e) {
            ERRRPRT(r, e.number);
            continue;
        }
        try {
            processing(r);
            completion(r);
        } catch (const Fatal& f) {
            r.io.cls();
            ERRRPRT(r, f.number);
            r.io.cls();
            r.io.locate(10, 25);
            r.io.print(" INSTALL TERMINATED_FATAL ERROR ");
            throw EndProgram{f.number};
        }
        return;
    }
}

}  // namespace memora::install
