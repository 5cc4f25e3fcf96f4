// memora_termdemo: a known picture drawn through the terminal backend, and a status line
// that names every key and mouse press it receives. The real-terminal tests drive it;
// a person can run it to see what a terminal makes of the glyphs, colours and keys.
//
//   memora_termdemo [--limits TOP LEFT BOTTOM RIGHT]
//
// --limits confines the pointer to those cells (presses elsewhere are dropped).
// Keys: Alt-X ends, p pauses for two seconds (keys typed meanwhile are kept), b rings
// the bell, c shows the cursor at row 24 column 60 (again: the insert shape; again:
// hidden), ! aborts as a fatal error would. Everything else is only reported.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/exits.h"
#include "platform/term/terminal.h"
#include "screen/toolkit.h"
#include "screen/windows.h"

namespace memora {
namespace {

using platform::Cell;
using platform::Platform;

constexpr int STATUS_ROW = 23;
constexpr int PAUSE_ROW = 24;

void put(Platform& io, int row, int col, const std::string& text, std::uint8_t attr) {
    for (unsigned char ch : text) {
        if (platform::Cells::on_screen(row, col)) io.cells.at(row, col) = Cell{ch, attr};
        ++col;
    }
}

char hex(int n) { return "0123456789ABCDEF"[n & 15]; }

// All 256 codes, 16 to a row, with their hexadecimal digits around them.
void draw_glyphs(Platform& io) {
    for (int j = 0; j < 16; ++j) put(io, 2, 4 + 2 * j, std::string(1, hex(j)), 0x03);
    for (int i = 0; i < 16; ++i) {
        put(io, 3 + i, 2, std::string(1, hex(i)), 0x03);
        for (int j = 0; j < 16; ++j) {
            io.cells.at(3 + i, 4 + 2 * j) = Cell{static_cast<std::uint8_t>(16 * i + j), 0x07};
        }
    }
}

// Every foreground on every background, the foreground's digit in each cell, and the
// blink bit on two backgrounds (it must never show as a bright background).
void draw_colours(Platform& io) {
    put(io, 2, 40, "0123456789ABCDEF", 0x03);
    for (int bg = 0; bg < 8; ++bg) {
        for (int fg = 0; fg < 16; ++fg) {
            io.cells.at(3 + bg, 40 + fg) =
                Cell{static_cast<std::uint8_t>(hex(fg)), static_cast<std::uint8_t>(fg | bg << 4)};
        }
    }
    put(io, 11, 40, "blink", 0x8E);
    put(io, 11, 46, "blink", 0xF0);
}

// One frame of plain cell writes and one drawn by the toolkit's TITLEBOX.
void draw_boxes(screen::Tk& tk) {
    Platform& io = tk.io;
    const std::uint8_t a = 0x0B;
    put(io, 13, 60, "\xDA" + std::string(14, '\xC4') + "\xBF", a);
    put(io, 14, 60, "\xB3 single frame \xB3", a);
    put(io, 15, 60, "\xC0" + std::string(14, '\xC4') + "\xD9", a);
    screen::TITLEBOX(tk, 18, 41, 19, 76, 2, 14, 0, 0, 10, "TITLEBOX");
    put(io, 18, 42, "double frame by the toolkit", 0x0E);
}

void draw_picture(screen::Tk& tk) {
    Platform& io = tk.io;
    io.cells.fill(Cell{' ', 0x07});
    put(io, 1, 1, std::string(80, ' '), 0x1F);
    put(io, 1, 2, "Memora terminal check    Alt-X ends   p pauses   b bell   c cursor", 0x1F);
    draw_glyphs(io);
    draw_colours(io);
    draw_boxes(tk);
    put(io, STATUS_ROW, 2, "waiting", 0x0F);
    // The last row to its last cell: a terminal that wraps there would scroll.
    std::string last(80, '-');
    last.replace(0, 12, " last row --");
    last.back() = '@';
    put(io, 25, 1, last, 0x70);
}

void report(Platform& io, int& events, const std::string& what) {
    char line[80];
    std::snprintf(line, sizeof line, "event %d: %s", ++events, what.c_str());
    put(io, STATUS_ROW, 2, std::string(70, ' '), 0x0F);
    put(io, STATUS_ROW, 2, line, 0x0F);
}

std::string key_text(const platform::Key& k) {
    return (k.extended ? "key ext " : "key chr ") + std::to_string(k.code);
}

// Hidden, then the normal shape, then the insert shape, then hidden again.
void next_cursor(Platform& io) {
    platform::Cursor& c = io.cells.cursor;
    if (!c.visible) {
        io.locate(PAUSE_ROW, 60);
        io.cursor_shape(6, 7);
        io.show_cursor(true);
    } else if (c.start == 6) {
        io.cursor_shape(3, 6);
    } else {
        io.show_cursor(false);
    }
}

void run(screen::Tk& tk) {
    Platform& io = tk.io;
    draw_picture(tk);
    int events = 0;
    for (;;) {
        io.wait_input(60);
        while (auto k = io.poll_key()) {
            if (k->extended && k->code == platform::scan::ALT_X) return;
            report(io, events, key_text(*k));
            if (!k->extended && k->code == 'p') {
                put(io, PAUSE_ROW, 2, "pausing", 0x0F);
                io.pause(2.0);
                put(io, PAUSE_ROW, 2, "paused ", 0x0F);
            }
            if (!k->extended && k->code == 'b') io.bell();
            if (!k->extended && k->code == 'c') next_cursor(io);
            if (!k->extended && k->code == '!') std::abort();
        }
        const platform::MousePress p = io.mouse_presses();
        if (p.count > 0) {
            report(
                io, events,
                "press row " + std::to_string(p.y / 8 + 1) + " col " + std::to_string(p.x / 8 + 1));
        }
    }
}

}  // namespace
}  // namespace memora

int main(int argc, char** argv) {
    using namespace memora;
    int status = 0;
    try {
        auto io = platform::term::open_terminal(std::filesystem::current_path());
        if (!io) return 1;
        if (argc == 6 && std::string(argv[1]) == "--limits") {
            const int top = std::atoi(argv[2]), left = std::atoi(argv[3]);
            const int bottom = std::atoi(argv[4]), right = std::atoi(argv[5]);
            io->mouse_limits(8 * (top - 1), 8 * (left - 1), 8 * (bottom - 1), 8 * (right - 1));
        }
        screen::Tk tk{*io};
        run(tk);
    } catch (const EndProgram& e) {
        status = e.error;
    } catch (...) {
        platform::term::close_terminal();
        std::fprintf(stderr, "memora_termdemo: unexpected failure\n");
        return 1;
    }
    platform::term::close_terminal();
    return status;
}
