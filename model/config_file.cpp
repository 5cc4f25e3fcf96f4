// The settings file.
#include "model/config_file.h"

#include <vector>

#include "model/numbers.h"
#include "platform/errors.h"

namespace memora {

namespace {

constexpr int ERR_BAD_NUMBER = 13, ERR_SUBSCRIPT = 9;
constexpr int BUFFER_PLACES = 10;

// The eight values in file order.
std::array<int*, 8> config_values(Config& c) {
    return {&c.BORDERFG, &c.BORDERBG,   &c.SCREENFG, &c.SCREENBG,
            &c.DATAFG,   &c.MOVEBORDER, &c.TIMEFMT,  &c.DATEFMT};
}

bool is_colour(int v) { return v >= 0 && v <= 15; }

// A value from the file that no drawing or format could use would fail every redraw;
// it takes its default for this run instead.
void keep_usable(Config& c) {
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

ConfigBuffer config_default_buffer() {
    ConfigBuffer buffer{};
    Config defaults;
    const auto values = config_values(defaults);
    for (std::size_t i = 0; i < values.size(); ++i) buffer[i + 1] = *values[i];
    return buffer;
}

void read_config_buffer(platform::Files& files, ConfigBuffer& buffer) {
    std::vector<std::string> lines = file_lines(files.read(CFG_NAME));
    // An editor's extra line end after the last number is no number.
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    int place = 0;
    for (const std::string& line : lines) {
        if (!parse_number(line)) runtime_error(ERR_BAD_NUMBER);
        if (place == BUFFER_PLACES) runtime_error(ERR_SUBSCRIPT);
        buffer[++place] = integer_line(line);
    }
}

Config config_from_buffer(const ConfigBuffer& buffer) {
    Config cfg;
    const auto values = config_values(cfg);
    for (std::size_t i = 0; i < values.size(); ++i) *values[i] = buffer[i + 1];
    keep_usable(cfg);
    return cfg;
}

std::string config_file_bytes(const Config& cfg) {
    Config copy = cfg;
    std::string bytes;
    for (const int* v : config_values(copy)) bytes += number_text(*v, 7) + "\r\n";
    return bytes;
}

Config read_config(platform::Files& files) {
    ConfigBuffer buffer = config_default_buffer();
    try {
        read_config_buffer(files, buffer);
    } catch (const RuntimeError&) {
        return Config{};
    }
    return config_from_buffer(buffer);
}

}  // namespace memora
