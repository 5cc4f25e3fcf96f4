// The message boxes: the program's short messages that wait for nothing.
#include "screen/infobox.h"

#include <cmath>

#include "screen/windows.h"

namespace memora::screen {

namespace {
constexpr int BOX_TOP = 12, BOX_LEFT = 14, BOX_BOTTOM = 18, BOX_RIGHT = 66;
constexpr int INSIDE = BOX_RIGHT - BOX_LEFT + 1;  // 53 columns
}  // namespace

int centred_column(double centre, int length) {
    const double x = centre - length / 2.0;
    const double down = std::floor(x);
    const double rest = x - down;
    double col = rest < 0.5 ? down : down + 1;
    if (rest == 0.5 && std::fmod(down, 2.0) == 0) col = down;  // an exact half goes to even
    return static_cast<int>(col);
}

void MESSAGEBOX(Tk& tk, const TitledMessage& message) {
    if (message.takesRegion) {
        tk.BOXREGION.top = BOX_TOP;
        tk.BOXREGION.left = BOX_LEFT;
        tk.BOXREGION.bottom = BOX_BOTTOM;
        tk.BOXREGION.right = BOX_RIGHT;
    }
    const std::string saved = SAVEBLK(tk, BOX_TOP - 2, BOX_LEFT - 3, BOX_BOTTOM + 2, BOX_RIGHT + 2);
    TITLEBOX(tk, BOX_TOP, BOX_LEFT, BOX_BOTTOM, BOX_RIGHT, 2, 14, 0, -2, 10, message.title);

    // A message wider than the inside would run over the frame and past the saved area,
    // leaving marks after the box has gone; it is cut to the inside instead.
    std::string shown = message.text;
    int col = message.column.value_or(
        centred_column((BOX_LEFT + BOX_RIGHT) / 2.0, static_cast<int>(shown.size())));
    if (static_cast<int>(shown.size()) > INSIDE) {
        shown.resize(INSIDE);
        col = BOX_LEFT;
    }
    tk.io.color(14, 0);
    tk.io.locate((BOX_TOP + BOX_BOTTOM) / 2, col);
    tk.io.print(shown);
    tk.io.bell();
    tk.io.bell();
    // Keys typed meanwhile are not read: they wait for the next input.
    tk.io.pause(3);
    RESTBLK(tk, saved, BOX_TOP - 2, BOX_LEFT - 3);
}

void INFOBOX(Tk& tk, const std::string& message) {
    MESSAGEBOX(tk, {.title = "-Information-", .text = message});
}

}  // namespace memora::screen
