#!/usr/bin/env bash
# Which days memora-ical notify rings a repeating reminder on, against python-dateutil's
# rrule: reminders of every repeating kind, filed weeks before the range and never moved
# on by memora (the file keeps their first dates), are checked with --once on each of 62
# days; a reminder rings on exactly the days its rule holds. A one-time reminder rings on
# its own day only.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs faketime python:dateutil

# Every reminder at 9:05A with 5 minutes' warning: all ring at 09:00. The note names the
# rule in dateutil's terms (KIND,YYYY-MM-DD as the first date).
mkdir -p "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
cat <<'TABLE' | "$MEMORA_MAKE_REMINDERS" "$work/data" Personal.Dat
11/4/26|9:05A|5|WK|ON|WK,2026-11-04||
11/30/26|9:05A|5|WK|ON|WK,2026-11-30||
11/2/26|9:05A|5|BW|ON|BW,2026-11-02||
11/13/26|9:05A|5|BW|ON|BW,2026-11-13||
11/10/26|9:05A|5|MN|ON|MN,2026-11-10||
11/26/26|9:05A|5|MN|ON|MN,2026-11-26||
11/1/26|9:05A|5|MN|ON|MN,2026-11-01||
11/24/26|9:05A|5|TU|ON|TU,2026-11-24||
11/29/26|9:05A|5|SU|ON|SU,2026-11-29||
11/30/26|9:05A|5|MO|ON|MO,2026-11-30||
12/25/25|9:05A|5|YR|ON|YR,2025-12-25||
1/13/27|9:05A|5|OT|ON|OT,2027-01-13||
TABLE

# What rang on each day: "YYYY-MM-DD|NOTE", from memora-ical.
for ((d = 0; d < 62; d++)); do
    day=$(date -d "2026-12-01 + $d days" +%F)
    XDG_RUNTIME_DIR="$work/runtime" faketime "$day 09:00:30" \
        env -u DISPLAY -u WAYLAND_DISPLAY "$MEMORA_ICAL" -C "$work/data" notify --once |
        sed "s/^9:05A /$day|/"
done | sort >"$work/rang"

# What should ring, from dateutil.
/usr/bin/python3 - >"$work/want" <<'PY'
import datetime as dt
from dateutil.rrule import rrule, WEEKLY, MONTHLY, YEARLY, MO, TU, WE, TH, FR, SA, SU
WD = [MO, TU, WE, TH, FR, SA, SU]
first, last = dt.datetime(2026, 12, 1), dt.datetime(2027, 1, 31)
table = ["WK,2026-11-04", "WK,2026-11-30", "BW,2026-11-02", "BW,2026-11-13",
         "MN,2026-11-10", "MN,2026-11-26", "MN,2026-11-01", "TU,2026-11-24",
         "SU,2026-11-29", "MO,2026-11-30", "YR,2025-12-25", "OT,2027-01-13"]
lines = []
for note in table:
    kind, start = note.split(",")
    s = dt.datetime.strptime(start, "%Y-%m-%d")
    if kind == "WK":
        rule = rrule(WEEKLY, dtstart=s)
    elif kind == "BW":
        rule = rrule(WEEKLY, interval=2, dtstart=s)
    elif kind == "MN":  # the same weekday in the same week of the month (days 1-28)
        rule = rrule(MONTHLY, dtstart=s, byweekday=WD[s.weekday()]((s.day - 1) // 7 + 1))
    elif kind == "YR":
        rule = rrule(YEARLY, dtstart=s)
    elif kind == "OT":
        rule = [s]
    else:  # the last given weekday of the month
        rule = rrule(MONTHLY, dtstart=s, byweekday=WD[["MO", "TU", "WE", "TH", "FR", "SA", "SU"].index(kind)](-1))
    for when in rule:
        if when > last:
            break
        if when >= first:
            lines.append(f"{when:%Y-%m-%d}|{note}")
print("\n".join(sorted(lines)))
PY

check "dateutil gives a fair range to compare" [ "$(wc -l <"$work/want")" -gt 30 ]
if ! check "notify rings each repeating reminder on exactly its rule's days" \
    [ "$(cat "$work/rang")" = "$(cat "$work/want")" ]; then
    diff "$work/want" "$work/rang" >&2 || true
fi
finish
