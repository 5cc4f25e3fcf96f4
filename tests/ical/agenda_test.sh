#!/usr/bin/env bash
# memora-ical agenda against memora's own main screen: for a table of reminders of every
# kind, the agenda's lines are the main screen's list lines (same order, same texts, the
# column rules left out), in the 12-hour US and the 24-hour European settings; a
# reminder the update pass has not yet moved on is listed on its next date, later
# occurrences of repeating ones follow, and the reminder file is never written.
source "$MEMORA_SOURCE/tests/terminal/lib.sh"
needs faketime python:icalendar

ical="$MEMORA_ICAL"
day="2026-12-28 08:00:00"   # a Monday

# The table: every kind, timed and untimed; a weekly reminder two days behind (the pass
# moves it to 1/2/27); a temporarily deleted one, which no list shows.
table() {
    cat <<'TABLE'
12/28/26|9:30A|15|OT|ON|Dentist *|Room 4|
12/29/26||0|WK|ON|Weekly review||
12/30/26|2:00P|0|BW|ON|Payroll||
12/26/26|8:00A|0|WK|ON|Gym||
12/28/26|12:30P|5|MN|ON|Board, fourth Monday||
12/31/26||0|TH|ON|Last Thursday||
1/1/27|7:15A|0|YR|ON|New year, café||
12/29/26||0|OT|TD|Hidden||
TABLE
}

# screen_lines N : the first N list lines of the main screen dated today or later (the
# screen also shows the last three days), columns 4-71, the column rules at 21 and 28 as
# blanks, trailing blanks dropped.
screen_lines() {
    local row text when
    for row in 5 7 9 11 13 15 17 19 21 23; do
        text=$(term_line "$row")
        text=${text:3:68}
        text="${text:0:17} ${text:18:6} ${text:25}"
        text=${text%"${text##*[! ]}"}
        [ -n "$text" ] || continue
        when=$(date -d "$(cut -c5-16 <<<"$text" | tr -d ,)" +%Y%m%d)
        [ "$when" -ge "${day:0:4}${day:5:2}${day:8:2}" ] && printf '%s\n' "$text"
    done | head -n "$1"
}

# compare CONFIG LABEL : agenda and main screen agree under that MEMORA.CFG.
compare() {
    local cfg=$1 label=$2
    local dir="$TERM_WORK/$label"
    mkdir -p "$dir"
    printf "$cfg" >"$dir/MEMORA.CFG"
    # The table's times are converted to the 24-hour form where that is the setting.
    if [ "$label" = eu24 ]; then
        table | sed -e 's/|9:30A|/|09:30|/' -e 's/|2:00P|/|14:00|/' -e 's/|8:00A|/|08:00|/' \
                    -e 's/|12:30P|/|12:30|/' -e 's/|7:15A|/|07:15|/'
    else
        table
    fi | "$MEMORA_MAKE_REMINDERS" "$dir" Personal.Dat
    local before
    before=$(md5sum <"$dir/Personal.Dat")
    local agenda
    agenda=$(cd "$dir" && faketime "$day" "$ical" agenda)
    check "$label: agenda leaves the file alone" [ "$(md5sum <"$dir/Personal.Dat")" = "$before" ]
    local n
    n=$(printf '%s\n' "$agenda" | wc -l)
    check "$label: seven reminders in the coming week" [ "$n" -eq 7 ]

    tm kill-session -t main 2>/dev/null || true
    term_start "$dir" faketime "'$day'" "$MEMORA_BIN"
    term_wait "Current Reminder file>>" 10
    local shown
    shown=$(screen_lines "$n")
    if ! check "$label: agenda lines are the main screen's lines" [ "$agenda" = "$shown" ]; then
        diff <(printf '%s\n' "$agenda") <(printf '%s\n' "$shown") >&2 || true
    fi
    term_keys Escape
    term_wait "[exited] 0" 10
}

compare ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' us12
compare ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 24 \r\n 1 \r\n' eu24

# Over five weeks the repeating reminders come back on their own dates, in order.
dir="$TERM_WORK/us12"
long=$(cd "$dir" && faketime "$day" "$ical" agenda --days 35)
weekly=$(printf '%s\n' "$long" | grep -c "Weekly review")
check "five weekly occurrences in 35 days" [ "$weekly" -eq 5 ]
check "the last Thursday of January follows December's" \
    grep -q "^Thu-Jan 28, 2027 *Last Thursday$" <<<"$long"
sorted=$(printf '%s\n' "$long" | cut -c1-16 | while read -r w; do date -d "${w#*-}" +%Y%m%d; done)
check "lines in date order" [ "$sorted" = "$(sort <<<"$sorted")" ]

# --ics: the same range as events of their own days, read back by python's icalendar (the
# library khal reads with): one event per line of the agenda, on the same days, with the
# same titles.
ics_days() {
    /usr/bin/python3 -c '
import sys, icalendar
cal = icalendar.Calendar.from_ical(sys.stdin.read())
for e in cal.walk("VEVENT"):
    assert "RRULE" not in e, "an agenda event repeats"
    print(e.decoded("DTSTART").strftime("%Y-%m-%d"), e["SUMMARY"])
'
}
text_days() {
    while IFS= read -r line; do
        printf '%s %s\n' "$(date -d "$(cut -c5-16 <<<"$line" | tr -d ,)" +%Y-%m-%d)" \
            "$(cut -c27- <<<"$line" | sed 's/ \*$//')"
    done
}
check "--ics lists the agenda's days and titles" [ \
    "$(cd "$dir" && faketime "$day" "$ical" agenda --days 35 --ics | ics_days)" = \
    "$(text_days <<<"$long")" ]

# --format and --json, for scripts: the same occurrences as the lines, field by field; JSON
# read back by python's json.
fmt=$(cd "$dir" && faketime "$day" "$ical" agenda --days 35 --format '{isodate}\t{time24}\t{note1}')
check "--format: one line per occurrence" [ "$(wc -l <<<"$fmt")" -eq "$(wc -l <<<"$long")" ]
check "--format: TAB-separated ISO date, 24-hour time and note 1 without its marker" \
    grep -qxP '2026-12-28\t09:30\tDentist' <<<"$fmt"
check "--format: no time, an empty field" grep -qxP '2026-12-29\t\tWeekly review' <<<"$fmt"
check "--format: the other fields" [ "$(cd "$dir" && faketime "$day" "$ical" agenda --days 1 \
    --format '{date} {longdate} {time} {kind} {warning} {notes} {{x}}')" = \
    "12/28/26 Mon-Dec 28, 2026 9:30A OT 15 Dentist; Room 4 {x}
12/28/26 Mon-Dec 28, 2026 12:30P MN 5 Board, fourth Monday {x}" ]
check "--json: objects python reads, the same days and notes as --format" [ \
    "$(cd "$dir" && faketime "$day" "$ical" agenda --days 35 --json | /usr/bin/python3 -c '
import json, sys
for line in sys.stdin:
    o = json.loads(line)
    print(o["date"] + "\t" + (o["time24"] or "") + "\t" + o["note1"])
')" = "$fmt" ]
check "--json: a note with a non-ASCII letter stays UTF-8" \
    bash -c 'cd "$0" && faketime "$1" "$2" agenda --days 10 --json | grep -q "\"note1\":\"New year, café\""' \
    "$dir" "$day" "$ical"

# The columns stay where they are whatever the stored texts' width: a time text longer
# than its column (written by another program) is cut at it.
wide="$TERM_WORK/wide"
mkdir -p "$wide"
printf '12/28/26|9:30A|0|OT|ON|Short||\n12/28/26|9:30A|0|OT|ON|%s||\n' "$(printf 'N%.0s' $(seq 60))" |
    "$MEMORA_MAKE_REMINDERS" "$wide" Personal.Dat
sed -i '3s/.*/10:30:00 AM/' "$wide/Personal.Dat"
cols=$(cd "$wide" && faketime "$day" "$ical" agenda --days 1)
check "a wide time text: note 1 still at its column" \
    [ "$(head -1 <<<"$cols" | cut -c27-)" = "Short" ]
check "a long note 1: cut at the screen's column 72" [ "$(tail -1 <<<"$cols" | wc -L)" -le 68 ]

# --from in either form, and the usage errors.
check "--from as a short date" \
    grep -q "^Fri-Jan 1, 2027    7:15A  New year, café$" \
    <<<"$(cd "$dir" && faketime "$day" "$ical" agenda --from 1/1/27 --days 1)"
check "--from as an ISO date" \
    [ "$(cd "$dir" && faketime "$day" "$ical" agenda --from 2027-01-01 --days 1)" = \
      "$(cd "$dir" && faketime "$day" "$ical" agenda --from 1/1/27 --days 1)" ]
usage() { "$ical" -C "$dir" agenda "$@" >/dev/null 2>&1; [ $? -eq 2 ]; }
check "a bad --days is a usage error" usage --days 0
check "a bad --from is a usage error" usage --from 2/30/27
check "an operand is a usage error" usage extra
check "an unknown --format field is a usage error" usage --format '{nope}'
check "an open brace in --format is a usage error" usage --format '{date'
check "--json with --ics is a usage error" usage --json --ics
term_finish
