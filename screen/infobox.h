// The message boxes: one line in a titled window, two beeps, three seconds, then the screen
// below is put back as it was. Keys typed meanwhile wait for later.
#pragma once
#include <optional>
#include <string>

#include "screen/toolkit.h"

namespace memora::screen {

// One message box. The information box and the date boxes differ only in these.
struct TitledMessage {
    std::string title;               // on the top frame, e.g. "-Information-"
    std::string text;                // cut to the 53-column inside when wider
    std::optional<int> column = {};  // where the text starts; centred in the box when empty
    bool takesRegion = true;         // leaves BOXREGION on the box's inside
};
void MESSAGEBOX(Tk& tk, const TitledMessage& message);

// The information box. Leaves BOXREGION on the box's inside, the printing colour 14 on 0 and the
// cursor after the message. A message wider than the 53-column inside is cut to it.
void INFOBOX(Tk& tk, const std::string& message);

// Column at which a centred text of this length starts: centre - len / 2, an exact half
// rounded to the even neighbour (as the run-time's rounding does).
int centred_column(double centre, int length);

}  // namespace memora::screen
