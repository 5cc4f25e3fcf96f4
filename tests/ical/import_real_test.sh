#!/usr/bin/env bash
# memora-ical import of files in the forms the big calendar programs write (fixtures/real:
# Google's empty values and New York zone, Apple's alarms in both orders, a to-do's alarm
# before its DUE, spring-forward times, multi-day events, a Windows program's byte order
# mark and LF line ends, calcurse's durations without their T, intervals past 16 bits).
# In three time zones, for each event, the dates and minutes memora shows over two years
# (through agenda) are python-dateutil's local ones, or the event came in as one-time or
# was skipped with its line saying why. Then what the import says about itself: the lines
# show what is stored, a file it cannot save or output it cannot write is a failure, and a
# new reminder file is said to be made. A real calcurse export (calcurse is run here) comes
# in whole.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_SOURCE:?set by ctest}"
fixtures="$MEMORA_SOURCE/tests/ical/fixtures/real"
dates_py="$MEMORA_SOURCE/tests/ical/import_next_dates.py"
needs faketime libfaketime calcurse khal python:dateutil python:icalendar
day="2026-12-20 10:00:00"   # a Sunday
days=731

# at TZ ARGS... : memora-ical at $day in that zone.
at() {
    local zone=$1
    shift
    TZ=$zone faketime "$day" "$MEMORA_ICAL" "$@"
}

# ---- each fixture, in three zones, against python-dateutil -----------------------------
for zone in UTC America/New_York Europe/Berlin; do
    for file in "$fixtures"/*.ics; do
        name=$(basename "$file" .ics)
        dir="$work/$name-${zone//\//-}"
        mkdir -p "$dir"
        at "$zone" -C "$dir" import "$file" >"$dir/import.txt"
        at "$zone" -C "$dir" agenda --days "$days" --format '{isodate}|{time24}|{note1}' >"$dir/agenda.txt"
        check "$name in $zone: two years of python-dateutil's local dates and minutes" \
            env TZ="$zone" /usr/bin/python3 "$dates_py" exact "$file" "${day%% *}" "$days" \
            "$dir/import.txt" "$dir/agenda.txt"
    done
done

# ---- what the lines say, for the forms the checks above cannot tell apart --------------
# has DIR LINE : the import output of that fixture run holds exactly this line.
has() { grep -qxF -- "$2" "$work/$1/import.txt" || { echo "missing in $1: $2" >&2; return 1; }; }
g_utc=google_empty_values-UTC g_ny=google_empty_values-America-New_York
a_ber=apple_alarms-Europe-Berlin
check "a New York monthly under TZ=UTC: one-time, saying why" has $g_utc \
    'added as one-time (dates that the time zone moves to other days here cannot be kept): one-time on 1/13/27 "Book club in New York"'
check "the same in New York: its kind" has $g_ny \
    'added: monthly from 1/12/27 7:00P, warning 30 minutes "Book club in New York"'
check "a New York weekly under TZ=UTC: one-time for daylight saving" has $g_utc \
    'added as one-time (times that daylight saving moves here cannot be kept): one-time on 12/24/26 3:00P "Weekly call with New York"'
check "an empty SUMMARY: (no title), said" has $g_ny '  no title (SUMMARY empty or missing): note 1 reads "(no title)"'
check "an emoji: the '?' that is stored is what is printed" has $g_ny 'added: one-time on 1/6/27 "Ski trip ? *"'
check "a multi-day event: said, and its end in note 2" has $g_ny \
    '  lasts 5 days: memora shows its first day only; note 2 reads "until Jan 10"'
check "a line break in a SUMMARY: one line, said" has $g_ny '  a line break in note 1 became a blank'
check "every 7 days is weekly" has $g_ny 'added: weekly from 12/21/26 "Recycling every 7 days"'
check "every 14 days is every two weeks" has $g_ny 'added: every two weeks from 12/23/26 6:00P "Choir every 14 days"'
check "WKST on a weekly rule" has $g_ny 'added: weekly from 12/21/26 7:30A "Run on Mondays"'
check "BYMONTH of every month with BYDAY=2TU" has $g_ny 'added: monthly from 1/12/27 6:00P "Second Tuesday of every month"'
check "a spring-forward time is the later offset's" has $a_ber 'added: one-time on 3/28/27 3:30A "Night train at spring forward"'
check "Apple's absolute alarm first: the relative one counts" has $a_ber \
    'added: one-time on 1/14/27 9:00A, warning 15 minutes "Dentist, absolute alarm first"'
check "the relative alarm first: it counts, the other is said" has $a_ber '  1 more alarm left out: a reminder has one warning'
check "a to-do's RELATED=END alarm is before its DUE" has $a_ber \
    'added: one-time on 2/5/27 5:00P, warning 30 minutes "Send the report"'
check "an alarm before the end of a two-hour talk" has $a_ber \
    'added: one-time on 2/10/27 8:00P, warning 30 minutes "Talk, alarm before the end"'
check "calcurse's -P300S: read, with one remark for all of them" has calcurse_export-UTC \
    'read as meant: a duration without its T (line 13 and 1 more: TRIGGER:-P300S read as -PT300S)'
check "calcurse's export: its alarms become warnings" has calcurse_export-UTC \
    'added: weekly from 1/5/27 9:30A, warning 5 minutes "Gym"'
check "a BOM, LF line ends and lower-case names" has windows_bom_lf-UTC 'added: weekly from 1/11/27 8:30A "Standing meeting"'
check "INTERVAL=1000000 from 1980: after 2079" has huge_intervals-UTC \
    'skipped (repeats every 1000000 days; the next occurrence is after 2079): "Every million days from 1980" (line 4)'
check "INTERVAL=40000: not the whole file refused" has huge_intervals-UTC \
    'skipped (repeats every 40000 days; the next occurrence is after 2079): "Every 40000 days from 1980" (line 11)'
check "a new reminder file is said to be made" has huge_intervals-UTC '3 added, 0 already there, 3 skipped (Personal.Dat, created)'

# Control characters and Latin-1 bytes never reach the terminal raw.
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:l\r\nDTSTART:20270105T093000\r\nSUMMARY:Caf\xe9 in Z\xfcrich\r\nBEGIN:VALARM\r\nTRIGGER:-PT1M\r\nEND:VALARM\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nUID:z\r\nDTSTART;TZID=Nowhere\xc2\x9b[2J:20270105T093000\r\nSUMMARY:x\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' >"$work/latin1.ics"
mkdir -p "$work/latin1"
at UTC -C "$work/latin1" import --dry-run "$work/latin1.ics" >"$work/latin1.txt"
check "Latin-1 bytes: printed as the '?' stored" \
    grep -qxF 'would add: one-time on 1/5/27 9:30A, warning 1 minute "Caf? in Z?rich"' "$work/latin1.txt"
check "a terminal control (CSI) in a zone name: made harmless" grep -qF 'unknown time zone Nowhere?[2J' "$work/latin1.txt"
check "nothing but printable text and line ends" \
    bash -c '! LC_ALL=C grep -qP "[\x00-\x09\x0b-\x1f\x7f]|\xc2[\x80-\x9f]" "$0"' "$work/latin1.txt"

# ---- a real calcurse export ------------------------------------------------------------
# calcurse (the program memora's users often come from) writes its own export, alarms as
# -P300S among it; every event of it comes in, at python-dateutil's dates.
cc="$work/calcurse"
mkdir -p "$cc/data" "$cc/home" "$cc/memora"
cat >"$cc/data/apts" <<'APTS'
01/05/2027 @ 09:30 -> 01/05/2027 @ 10:30 {1W} !Gym
01/07/2027 @ 17:00 -> 01/07/2027 @ 17:30 !Pick up parcel
01/11/2027 @ 18:00 -> 01/11/2027 @ 19:00 {2W} |Choir
01/04/2027 @ 08:00 -> 01/04/2027 @ 08:30 {1D} |Standup
02/15/2027 [1] {1Y} Pay insurance
03/02/2027 [1] Dentist
APTS
printf '[3] Fix the bike\n' >"$cc/data/todo"
HOME="$cc/home" calcurse -D "$cc/data" -xical >"$cc/export.ics"
check "calcurse writes its alarms without the T" grep -qx 'TRIGGER:-P300S' "$cc/export.ics"
at UTC -C "$cc/memora" import "$cc/export.ics" >"$cc/import.txt"
at UTC -C "$cc/memora" agenda --days "$days" --format '{isodate}|{time24}|{note1}' >"$cc/agenda.txt"
check "calcurse's export: every event in, read as meant" \
    grep -qx '6 added, 0 already there, 1 skipped (Personal.Dat, created)' "$cc/import.txt"
check "calcurse's export: its alarms are warnings" \
    grep -qx 'added: weekly from 1/5/27 9:30A, warning 5 minutes "Gym"' "$cc/import.txt"
check "calcurse's export: python-dateutil's dates" \
    env TZ=UTC /usr/bin/python3 "$dates_py" exact "$cc/export.ics" "${day%% *}" "$days" \
    "$cc/import.txt" "$cc/agenda.txt"

# ---- as kind as khal to a file's end ------------------------------------------------------
# A file without END:VCALENDAR, and one with blank lines after it: khal (with a
# configuration and calendar of its own) and memora-ical accept and refuse the same ones.
kh="$work/khal"
mkdir -p "$kh/cal" "$kh/memora"
khal_config "$kh/khal.conf" UTC c="$kh/cal"
body='BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VEVENT\r\nUID:end-%s\r\nDTSTAMP:20261201T000000Z\r\nDTSTART:20270105T093000\r\nSUMMARY:Ends %s\r\nEND:VEVENT\r\n'
printf "$body" noend noend >"$kh/noend.ics"
{ printf "$body" blank blank; printf 'END:VCALENDAR\r\n\r\n\r\n'; } >"$kh/blank.ics"
for f in noend blank; do
    khal_ok=0 ours_ok=0
    TZ=UTC HOME="$kh" khal -c "$kh/khal.conf" import --batch "$kh/$f.ics" >/dev/null 2>&1 && khal_ok=1
    at UTC -C "$kh/memora" import "$kh/$f.ics" >/dev/null 2>&1 && ours_ok=1
    check "$f.ics: accepted or refused as khal does (khal $khal_ok, memora-ical $ours_ok)" [ "$khal_ok" = "$ours_ok" ]
done

# ---- failures are failures --------------------------------------------------------------
src="$fixtures/calcurse_export.ics"
# to_full ARGS... : memora-ical at $day with its standard output on a full disk ends with
# status 1, saying so once. (On a later day the file's events would be past, and there
# might be nothing to write that could fail.)
to_full() {
    local rc=0
    run_at "$day" "$MEMORA_ICAL" "$@" >/dev/full 2>"$work/err" || rc=$?
    [ "$rc" -eq 1 ] && grep -q "cannot write" "$work/err" && [ "$(wc -l <"$work/err")" -eq 1 ]
}
check "import --dry-run > /dev/full: status 1" to_full -C "$work/latin1" import --dry-run "$src"
check "import > /dev/full: status 1" to_full -C "$work/latin1" import "$src"
check "import > /dev/full: nothing saved" [ ! -e "$work/latin1/Personal.Dat" ]
check "agenda > /dev/full: status 1" to_full -C "$work/calcurse_export-UTC" agenda --days 30
check "--help > /dev/full: status 1" to_full agenda --help
# A folder the user cannot write to (as an ordinary user: root writes anywhere), at $day,
# when the file's events are still to come and there is something to save.
ro="$work/readonly"
mkdir -p "$ro" && cp "$work/calcurse_export-UTC/Personal.Dat" "$ro/" && chmod 555 "$ro" && chmod 755 "$work"
before=$(md5sum <"$ro/Personal.Dat")
as_user=()
[ "$(id -u)" -ne 0 ] || as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
rc=0
out=$(run_at "$day" "${as_user[@]}" "$MEMORA_ICAL" -C "$ro" import \
    "$fixtures/windows_bom_lf.ics" 2>"$work/ro-err") || rc=$?
chmod 700 "$work"
check "a read-only directory: status 1, nothing said to be added" [ "$rc" -eq 1 -a -z "$out" ]
check "a read-only directory: permission denied, in those words" grep -qi "permission denied" "$work/ro-err"
check "a read-only directory: the file unchanged" [ "$(md5sum <"$ro/Personal.Dat")" = "$before" ]

# ---- a wrong -C or -f ----------------------------------------------------------------------
mkdir -p "$work/empty"
check "agenda in a folder with none of memora's files: status 1" status 1 -C "$work/empty" agenda
check "its message says so" grep -q "holds none of memora's files" "$work/err"
check "export from a system folder: status 1" status 1 -C /usr/share export
check "-f Misc agenda without Misc.Dat: status 1" status 1 -C "$work/calcurse_export-UTC" -f Misc agenda
check "its message names the file" grep -q "no Misc.Dat in" "$work/err"
check "import into the empty folder makes the file and says so" \
    bash -c 'TZ=UTC faketime "$0" "$1" -C "$2" import "$3" | grep -q "(Personal.Dat, created)$"' \
    "$day" "$MEMORA_ICAL" "$work/empty" "$src"
check "agenda then reads it" run_at "$day" status 0 -C "$work/empty" agenda

finish
