// The eight settings and "Memora.CFG".
#include "core/config.h"

#include <string>
#include <vector>

#include "core/store.h"
#include "platform/errors.h"

namespace memora {

namespace {

// "Memora.CFG" and "MEMORA.CFG" are one file. Names are matched without regard to case,
// but an exact match comes first, so reading and writing go through the one spelling:
// with two spellings in one directory, a save under one name and a read of the other
// would lose every saved change.
constexpr const char* CFG_NAME = "MEMORA.CFG";
constexpr int ERR_BAD_NUMBER = 13, ERR_SUBSCRIPT = 9;
constexpr int BUFFER_PLACES = 10;

// The eight values in file order.
std::array<int*, 8> config_values(Config& c) {
    return {&c.BORDERFG, &c.BORDERBG,   &c.SCREENFG, &c.SCREENBG,
            &c.DATAFG,   &c.MOVEBORDER, &c.TIMEFMT,  &c.DATEFMT};
}

bool is_colour(int v) { return v >= 0 && v <= 15; }

// A value from the file that no drawing or format could use would fail every redraw;
// it takes its default for this run instead (the file keeps what the user wrote).
void cfg_keep_usable(Config& c) {
    const Config d;
    if (!is_colour(c.BORDERFG)) c.BORDERFG = d.BORDERFG;
    if (!is_colour(c.BORDERBG)) c.BORDERBG = d.BORDERBG;
    if (!is_colour(c.SCREENFG)) c.SCREENFG = d.SCREENFG;
    if (!is_colour(c.SCREENBG)) c.SCREENBG = d.SCREENBG;
    if (!is_colour(c.DATAFG)) c.DATAFG = d.DATAFG;
    if (c.MOVEBORDER != 0 && c.MOVEBORDER != 1) c.MOVEBORDER = d.MOVEBORDER;
    if (c.TIMEFMT != 12 && c.TIMEFMT != 24) c.TIMEFMT = d.TIMEFMT;
    if (c.DATEFMT != 0 && c.DATEFMT != 1) c.DATEFMT = d.DATEFMT;
}

}  // namespace

void CFGDEFAULTS(Run& r, ConfigBuffer& buffer) {
    r.cfg = Config{};
    buffer.fill(0);
    const auto values = config_values(r.cfg);
    for (std::size_t i = 0; i < values.size(); ++i) buffer[i + 1] = *values[i];
}

void CFGREAD(Run& r, ConfigBuffer& buffer) {
    std::vector<std::string> lines = file_lines(r.io.files().read(CFG_NAME));
    // An editor's extra line end after the last number is no number.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    int place = 0;
    for (const std::string& line : lines) {
        if (!parse_number(line)) runtime_error(ERR_BAD_NUMBER);
        // The buffer has ten places; an eleventh number does not fit.
        if (place == BUFFER_PLACES) runtime_error(ERR_SUBSCRIPT);
        buffer[++place] = integer_line(line);
    }
}

void CFGWRITE(Run& r) {
    std::string bytes;
    for (const int* v : config_values(r.cfg)) bytes += number_text(*v, 7) + "\r\n";
    r.io.files().replace(CFG_NAME, bytes);
}

void CFGSTARTUP(Run& r) {
    ConfigBuffer buffer{};
    CFGDEFAULTS(r, buffer);
    try {
        CFGREAD(r, buffer);
    } catch (const RuntimeError&) {
        // Whatever was read is dropped: the defaults are in force and written.
        CFGDEFAULTS(r, buffer);
        try {
            CFGWRITE(r);
        } catch (const RuntimeError& e) {
            r.store.endReason = std::string("cannot write ") + CFG_NAME;
            throw EndProgram{e.number};
        }
        return;
    }
    const auto values = config_values(r.cfg);
    for (std::size_t i = 0; i < values.size(); ++i) *values[i] = buffer[i + 1];
    cfg_keep_usable(r.cfg);
}

}  // namespace memora
