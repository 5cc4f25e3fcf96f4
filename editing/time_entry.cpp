// Time entry and the time texts.
#include "editing/time_entry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "core/run.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"
#include "screen/editors.h"
#include "screen/infobox.h"

namespace memora {

namespace {

using screen::EndKey;
constexpr int TIME_ROW = 11, TIME_COL = 56, AP_COL = 66, TIME_PLACES = 6;
constexpr double NOON = 720, MIDNIGHT = 1440;

const char* const TIME_ERROR = "Error in Time Input";
const char* const MIDNIGHT_REFUSED = "The Midnight Hour Is Not Allowed";
const char* const TIME_TOO_LATE = "Reminder Time Error!";

// A digit run's value with one more digit. It stops growing far above any time of day,
// so a run of any length is still read (and refused) without overflow.
double digit_run(double run, char digit) { return std::min(run * 10 + (digit - '0'), 1e9); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

enum class ApResult { Accept, Back, Error };

// The A/P question of the 12-hour format at 11,66; the chosen offset goes to `offset`.
ApResult timeinp_ask_ap(Run& r, double& offset) {
    r.io.locate(TIME_ROW, AP_COL);
    r.io.print(" ");
    r.io.locate(TIME_ROW, AP_COL);
    for (;;) {
        screen::ONEKEYIN(r);
        if (r.EXITCODE == EndKey::Esc) redraw_main();
        if (r.EXITCODE == EndKey::Up || r.EXITCODE == EndKey::Left) return ApResult::Back;
        if (r.KEYTEXT == "a" || r.KEYTEXT == "A") {
            offset = 0;
            break;
        }
        if (r.KEYTEXT == "p" || r.KEYTEXT == "P") {
            offset = NOON;
            break;
        }
        // Any other key is ignored: only A or P can answer the question.
    }
    r.io.locate(TIME_ROW, AP_COL);
    r.io.print(offset == 0 ? "A" : "P");
    // The letter is confirmed by Enter; Backspace takes the whole entry back to the field.
    screen::ONEKEYIN(r);
    if (r.EXITCODE == EndKey::Enter) return ApResult::Accept;
    if (r.EXITCODE == EndKey::Esc) redraw_main();
    if (r.KEYTEXT == "\b") return ApResult::Back;
    return ApResult::Error;
}

// The careful reading of the typed text: minutes after midnight, or nothing for an input
// error. Digits before the first colon are the hour and only that colon counts them, so a
// text without a colon gives 0 (refused as midnight by the caller).
std::optional<double> timeinp_total(const std::string& text, bool twelveHour, double offset) {
    double hour = 0, minute = 0, total = 0;
    bool colon = false;
    for (char c : text) {
        if (is_digit(c)) {
            double& part = colon ? minute : hour;
            part = digit_run(part, c);
        } else if (c == ':') {
            if (colon) continue;  // a further colon is ignored
            colon = true;
            if (hour > (twelveHour ? 12 : 23)) return std::nullopt;
            if (twelveHour && hour == 12 && offset == 0)
                hour = 0;  // 12:xx A is just after midnight
            total = 60 * hour;
            if (twelveHour && total != NOON) total += offset;  // 12:xx P stays noon
        } else {
            return std::nullopt;
        }
    }
    if (minute > 59) return std::nullopt;
    return total + minute;
}

}  // namespace

void TIMEINP(Run& r, int hourFormat) {
    const bool twelveHour = hourFormat == 12;
    // The field keeps the caller's colour, also after a message box has changed it.
    const int fg = r.io.fg(), bg = r.io.bg();
    std::string text;  // survives a refusal, so the user corrects rather than retypes
    for (;;) {
        r.io.color(fg, bg);
        r.io.locate(TIME_ROW, TIME_COL);
        r.MAXLEN = TIME_PLACES;
        screen::MTEXTINP(r, text);
        if (r.EXITCODE == EndKey::Esc) redraw_main();
        if (r.EXITCODE == EndKey::Up) return;
        if (r.EXITCODE == EndKey::Enter && text.empty()) {
            r.CURREM.timeFraction = 0;
            return;
        }
        double offset = 0;
        if (twelveHour) {
            ApResult answer = timeinp_ask_ap(r, offset);
            if (answer == ApResult::Back) continue;
            if (answer == ApResult::Error) {
                screen::INFOBOX(r, TIME_ERROR);
                continue;
            }
        }
        std::optional<double> total = timeinp_total(text, twelveHour, offset);
        if (!total) {
            screen::INFOBOX(r, TIME_ERROR);
        } else if (*total == 0 || *total == MIDNIGHT) {
            // A fraction of 0 means "no time", so midnight cannot be a reminder time.
            screen::INFOBOX(r, MIDNIGHT_REFUSED);
        } else {
            r.CURREM.timeFraction = static_cast<float>(*total) / 1440.0f;
            return;
        }
    }
}

void TIME2TXT(Run& r) { r.CURREM.timeText = time_text(r.CURREM.timeFraction, r.cfg.TIMEFMT); }

bool TXT2TIME(Run& r, const std::string& text) {
    const float before = r.CURREM.timeFraction;
    r.CURREM.timeFraction = 0;
    if (text.empty()) return true;  // an empty text removes the time
    double run = 0, hourMinutes = 0, offset = 0;
    bool letter = false;
    for (char c : text) {
        if (is_digit(c)) {
            run = digit_run(run, c);
        } else if (c == ':') {
            hourMinutes = 60 * run;
            run = 0;
        } else if (c == 'A' || c == 'a') {
            offset = 0;
            letter = true;
        } else if (c == 'P' || c == 'p') {
            offset = NOON;
            letter = true;
        }
        // Every other character is ignored: this reader takes back what TIME2TXT wrote,
        // in either format, and forgives the rest.
    }
    // Only a typed letter makes 12 the twelve-hour 12: in a 24-hour text 12:30 is noon.
    if (letter && hourMinutes == NOON) {
        hourMinutes = offset == 0 ? 0 : NOON;
        offset = 0;
    }
    const double total = run + hourMinutes + offset;
    const float fraction = static_cast<float>(total) / 1440.0f;
    const char* refusal = nullptr;
    if (total == MIDNIGHT || fraction == 0) {
        refusal = MIDNIGHT_REFUSED;
    } else if (total > MIDNIGHT) {
        refusal = TIME_TOO_LATE;
    }
    if (refusal) {
        // A refused text leaves the reminder's time as it was, so nothing that leaves the
        // field another way can file a time past the end of the day.
        r.CURREM.timeFraction = before;
        screen::INFOBOX(r, refusal);
        return false;
    }
    r.CURREM.timeFraction = fraction;
    return true;
}

}  // namespace memora
