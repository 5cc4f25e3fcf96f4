// The printed report. The lines are laid out by column as on a line printer, where a move
// to column n pads with blanks; the report counts its own lines to end the pages.
#include "core/report.h"

#include <string>

#include "core/run.h"
#include "core/store.h"
#include "core/update.h"
#include "model/calendar.h"
#include "model/reminder.h"
#include "platform/exits.h"
#include "platform/platform.h"

namespace memora {

namespace {

constexpr int LINES_PER_PAGE = 59;
const std::string CRLF = "\r\n";
const char FORM_FEED = '\f';

// Puts text at column col (from 1) of the line being built. A line that already reaches
// past that column gets no padding: the text follows at once.
void report_at(std::string& line, int col, const std::string& text) {
    if (line.size() < static_cast<std::size_t>(col - 1)) line.resize(col - 1, ' ');
    line += text;
}

// The heading's two lines after its empty first line.
void report_heading(std::string& out) {
    std::string titles;
    report_at(titles, 2, "Day     Date");
    report_at(titles, 33, "-Note-");
    report_at(titles, 64, " Ref #  Status");
    std::string rule;
    report_at(rule, 2, std::string(75, '='));
    out += titles + CRLF + rule + CRLF;
}

// A text as the printer gets it. A file may hold any byte in its texts (a note edited
// elsewhere), and the screen shows each as its glyph; a printer would act on the controls
// (a form feed, an escape sequence), so those print as "?" and the report's own line ends
// and form feeds stay the only controls in the job.
std::string report_text(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u == 127) c = '?';
    }
    return out;
}

std::string report_line(Run& r, int slot) {
    const Reminder& rem = r.table[slot];
    DateTexts t = SER2DATE(rem.date, r.cfg.DATEFMT);
    std::string line;
    report_at(line, 2, t.WDAYABBR);
    report_at(line, 8, t.SHORTDATE);
    report_at(line, 18, report_text(rem.note1));
    // The dots bring every reference number to the same column; a note longer than the
    // column allows (only from an edited file) simply gets none.
    if (rem.note1.size() < 48) line += std::string(48 - rem.note1.size(), '.');
    report_at(line, 66, number_text(slot, 7));
    report_at(line, 75, report_text(rem.status));
    return line;
}

}  // namespace

std::string report_bytes(Run& r) {
    int first = 1;
    while (first <= r.RECCOUNT && r.table[first].date < r.TODAY) ++first;

    std::string out = CRLF;
    report_heading(out);
    int count = 3;
    // Temporarily deleted reminders are printed too: the report is the full record.
    for (int s = first; s <= r.RECCOUNT; ++s) {
        out += report_line(r, s) + CRLF;
        if (++count == LINES_PER_PAGE + 3) {
            // The form feed's own line end gives the new page its empty first line.
            out += FORM_FEED + CRLF;
            report_heading(out);
            count = 3;
        }
    }
    out += FORM_FEED;  // no line end after the last form feed
    return out;
}

void PRINTREP(Run& r) {
    UPDATEALL(r);
    r.io.print_job(report_bytes(r));
    redraw_main();
}

}  // namespace memora
