// The terminal's input bytes turned into PC keys and left-button presses. Pure: it is fed
// bytes with the time they arrived and asked for events at a given time, so every rule is
// tested without a terminal.
//
// Terminals send Alt+letter as ESC + letter (or as one byte with the top bit set), the
// cursor and function keys as ESC sequences in several dialects, and mouse presses as
// SGR (ESC [ < b ; x ; y M) or X10 (ESC [ M b x y) reports. A lone Esc, and a lone meta
// byte that could start a UTF-8 character, are told apart from the start of a longer
// sequence by a short quiet time after the last byte.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace memora::platform::term {

struct InputEvent {
    enum class Type { Key, Press };
    Type type = Type::Key;
    Key key{};
    int row = 0, col = 0;  // the cell of a left-button press, counted from 1

    static InputEvent of(Key k) { return {Type::Key, k, 0, 0}; }
    static InputEvent press(int row, int col) { return {Type::Press, Key{}, row, col}; }
    bool operator==(const InputEvent&) const = default;
};

class KeyDecoder {
  public:
    // How long the input must stay quiet before a pending ESC (or meta byte) is taken
    // on its own. Keys sent as sequences arrive together, even through tmux; a person
    // cannot press Esc and a letter this close together.
    static constexpr double ESC_DELAY = 0.04;

    // Bytes read from the terminal at time `now` (seconds of a steady clock).
    void feed(std::string_view bytes, double now);
    // Every event that can be decided at time `now`, in order.
    std::vector<InputEvent> take(double now);
    // When the bytes still waiting must be decided, or nothing when none wait.
    std::optional<double> deadline() const;

  private:
    std::string pending_;
    double last_ = 0;  // when the last bytes arrived
};

}  // namespace memora::platform::term
