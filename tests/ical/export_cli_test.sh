#!/usr/bin/env bash
# memora-ical export end to end: one calendar on standard output or in a file (written
# whole or not at all), the vdir form (a file per reminder named by its UID, unchanged
# files left alone, memora's stale files removed and nobody else's), -f, reading while
# memora runs, and the failures: bad options, a damaged reminder file, a place that
# cannot be written. The calendars are read back with Debian's python3-icalendar.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs libfaketime python:icalendar
# The exports run on a day of the script's own: the stamps they write are the clock's.
day="2027-01-04 10:00:00"   # a Monday
holder=
on_exit '[ -z "$holder" ] || kill "$holder" 2>/dev/null'
# summaries FILE... : the events' UID and SUMMARY, one "UID|SUMMARY" line each, sorted.
summaries() {
    /usr/bin/python3 - "$@" <<'PY'
import sys, icalendar
rows = []
for path in sys.argv[1:]:
    for e in icalendar.Calendar.from_ical(open(path, "rb").read()).walk("VEVENT"):
        rows.append(f"{e['UID']}|{e['SUMMARY']}")
print("\n".join(sorted(rows)))
PY
}

dir="$work/data"
mkdir -p "$dir"
table() {
    cat <<'TABLE'
1/15/27|9:30A|15|OT|ON|Dentist, room 4 *|Bring the card|
1/4/27||0|WK|ON|Weekly review||
1/29/27||0|FR|ON|Last Friday||
12/30/26|1:00P|1015|WK|ON|Copy of a weekly||
TABLE
}
table | "$MEMORA_MAKE_REMINDERS" "$dir" Personal.Dat
printf '1/8/27||0|WK|ON|Business weekly||\n' | "$MEMORA_MAKE_REMINDERS" "$dir" Business.Dat

# Options.
check "an operand is a usage error" status 2 -C "$dir" export extra
check "-o and --vdir together are a usage error" status 2 -C "$dir" export -o "$work/a.ics" --vdir "$work/v"
check "-o needs its file" status 2 -C "$dir" export -o
check "export --help" status 0 export --help
check "the help names --vdir" grep -q -- "--vdir DIR" "$work/out"

# One calendar on standard output.
check "export to standard output" run_at "$day" status 0 -C "$dir" export
check "every line ends in CR LF" bash -c '! grep -qv $'"'"'\r$'"'"' "$0"' "$work/out"
check "VERSION 2.0 and a PRODID" bash -c 'grep -q "^VERSION:2.0" "$0" && grep -q "^PRODID:" "$0"' "$work/out"
summaries "$work/out" | cut -d'|' -f2 | sort >"$work/titles"
check "the live reminders, marker gone, copy left out" \
    diff <(printf '%s\n' "Dentist, room 4" "Last Friday" "Weekly review") "$work/titles"
cp "$work/out" "$work/stdout.ics"

# -o writes the same calendar to a file, in one piece.
check "export -o FILE" run_at "$day" status 0 -C "$dir" export -o "$work/out.ics"
check "the file holds what standard output got (bar DTSTAMP)" \
    diff <(grep -v '^DTSTAMP' "$work/stdout.ics") <(grep -v '^DTSTAMP' "$work/out.ics")
check "no temporary file is left beside it" test -z "$(find "$work" -maxdepth 1 -name '.*.memora-tmp')"
check "-o into a missing directory fails" run_at "$day" status 1 -C "$dir" export -o "$work/nowhere/x.ics"
check "it names the file" grep -q "^memora-ical: cannot write $work/nowhere/x.ics: " "$work/err"
check "-f picks another reminder file" run_at "$day" status 0 -C "$dir" -f Business export
check "its reminders" grep -q "^SUMMARY:Business weekly" "$work/out"

# A damaged file is reported and nothing is written.
mkdir "$work/bad" && printf ' 46000 \r\n 0 \r\n' >"$work/bad/Personal.Dat"
check "a damaged reminder file fails" run_at "$day" status 1 -C "$work/bad" export -o "$work/bad.ics"
check "with the file and the fault" err_is "memora-ical: cannot read Personal.Dat (it ends at line 2, inside the record begun on line 1): run-time error 62 (INPUT PAST END)"
check "and no calendar" test ! -e "$work/bad.ics"

# While memora runs in the directory, export still reads.
# (The holder becomes the sleep itself, so ending it frees the lock at once.)
(exec 9<"$dir" && flock -x 9 && exec sleep 30) >/dev/null 2>&1 &
holder=$!
for _ in $(seq 50); do flock -xn "$dir" true 2>/dev/null || break; sleep 0.05; done
check "export reads while memora runs" run_at "$day" status 0 -C "$dir" export
kill "$holder"; wait "$holder" 2>/dev/null || true; holder=

# The vdir: a file per reminder, named by its UID.
vdir="$work/vdir"
mkdir -p "$vdir"
printf 'BEGIN:VCALENDAR\r\nEND:VCALENDAR\r\n' >"$vdir/phone-event.ics"
printf 'not a calendar\n' >"$vdir/memora-notes.txt"
check "export --vdir" run_at "$day" status 0 -C "$dir" export --vdir "$vdir"
names_match() {
    local f uid
    for f in "$vdir"/memora-*.ics; do
        uid=$(tr -d '\r' <"$f" | sed -n 's/^UID://p')
        [ "$(basename "$f" .ics)" = "$uid" ] || { echo "$f holds $uid" >&2; return 1; }
    done
}
check "three files, each named by the UID it holds" \
    bash -c '[ "$(ls "$0"/memora-*.ics | wc -l)" -eq 3 ]' "$vdir"
check "file names are the UIDs" names_match
check "the vdir holds the calendar's events" \
    diff <(summaries "$work/stdout.ics") <(summaries "$vdir"/memora-*.ics)

# Unchanged reminders leave their files alone: same inode, same time stamp.
touch -d '2026-01-01 00:00' "$vdir"/memora-*.ics
before=$(stat -c '%n %i %Y' "$vdir"/memora-*.ics)
check "a second export" run_at "$day" status 0 -C "$dir" export --vdir "$vdir"
check "rewrites nothing" [ "$before" = "$(stat -c '%n %i %Y' "$vdir"/memora-*.ics)" ]

# A changed warning keeps the UID and rewrites that file; an erased reminder's file goes,
# the files of others stay.
table | sed -e 's/^1\/15\/27|9:30A|15|/1\/15\/27|9:30A|20|/' -e '/Weekly review/d' |
    "$MEMORA_MAKE_REMINDERS" "$dir" Personal.Dat
dentist=$(grep -l '^SUMMARY:Dentist' "$vdir"/memora-*.ics)
weekly=$(grep -l '^SUMMARY:Weekly review' "$vdir"/memora-*.ics)
check "export after a change" run_at "$day" status 0 -C "$dir" export --vdir "$vdir"
check "the changed reminder keeps its file" grep -q '^TRIGGER:-PT20M' "$dentist"
check "the erased reminder's file is gone" test ! -e "$weekly"
check "two of memora's files left" bash -c '[ "$(ls "$0"/memora-*.ics | wc -l)" -eq 2 ]' "$vdir"
check "another program's item stays" test -e "$vdir/phone-event.ics"
check "a file that is no calendar item stays" test -e "$vdir/memora-notes.txt"
check "no temporary file is left in the vdir" test -z "$(find "$vdir" -name '.*.memora-tmp')"
check "--vdir makes a missing directory" run_at "$day" status 0 -C "$dir" export --vdir "$work/new/vdir"
check "and fills it" bash -c '[ "$(ls "$0"/memora-*.ics | wc -l)" -eq 2 ]' "$work/new/vdir"
printf x >"$work/plain"
check "--vdir onto a plain file fails" run_at "$day" status 1 -C "$dir" export --vdir "$work/plain"

finish
