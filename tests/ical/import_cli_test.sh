#!/usr/bin/env bash
# memora-ical import end to end: calendar files in the forms Google, Outlook, Apple and
# Thunderbird write land as docs/import.md says, and the next dates of the repeats memora
# cannot keep, and the dates of those it keeps, are python-dateutil's; a malformed file
# fails naming its line and leaves the reminder file as it was; --dry-run writes nothing;
# the same file twice adds nothing; the 600 limit; memora running in the directory
# (started in a private tmux server) stops the import; a kill -9 leaves the old file or
# the new; export then import gives the same file; memora shows what was imported.
source "$MEMORA_SOURCE/tests/terminal/lib.sh"

ical="$MEMORA_ICAL"
fixtures="$MEMORA_SOURCE/tests/ical/fixtures"
dates_py="$MEMORA_SOURCE/tests/ical/import_next_dates.py"
day="2026-12-20 10:00:00"   # a Sunday
export TZ=Europe/Berlin
needs faketime libfaketime python:dateutil python:icalendar

# run_import DIR ARGS... : the import at $day; its output in $OUT, stderr in $ERR, status in $RC.
run_import() {
    local dir=$1
    shift
    RC=0
    OUT=$(faketime "$day" "$ical" -C "$dir" import "$@" 2>"$TERM_WORK/stderr") || RC=$?
    ERR=$(cat "$TERM_WORK/stderr")
}
fresh() { rm -rf "$TERM_WORK/$1" && mkdir -p "$TERM_WORK/$1" && echo "$TERM_WORK/$1"; }
# failed_with PATTERN: the last import failed (status 1, nothing on stdout) saying PATTERN.
failed_with() { [ "$RC" -eq 1 ] && [ -z "$OUT" ] && grep -q -- "$1" <<<"$ERR"; }
# done_with PATTERN: the last import succeeded and said PATTERN.
done_with() { [ "$RC" -eq 0 ] && grep -q -- "$1" <<<"$OUT"; }

# ---- each fixture lands as documented --------------------------------------------------
# New York and Berlin change their clocks on other dates: in Berlin the weekly meeting is at
# 3:30P most weeks and 2:30P in others, which no weekly reminder holds.
expect_google='added as one-time (times that daylight saving moves here cannot be kept): one-time on 12/28/26 3:30P, warning 10 minutes "Team meeting *"
  description wrapped onto notes 2 and 3
added: one-time on 7/8/27 8:00P, warning 60 minutes "Dentist (summer time)"
2 added, 0 already there, 0 skipped (Personal.Dat, created)'
expect_outlook='added: one-time on 1/15/27 2:00P, warning 15 minutes "Quarterly review"
added: one-time on 2/3/27 7:15A, warning 999 minutes "Flight to Lisbon *"
  warning cut from 1440 to 999 minutes
2 added, 0 already there, 0 skipped (Personal.Dat, created)'
expect_apple='added: annual from 6/12/27 "Anna'\''s birthday"
  alarm left out: memora warns only ahead of a time
added: one-time on 3/20/27 "Spring cleaning"
added: one-time on 1/10/27 6:30P "Concert: Mahler'\''s Ninth with the Berline *"
  note 1 cut to 40 characters
  description lines after the second left out
added: one-time on 1/31/27 "Tax return"
skipped (a to-do without a date): "Buy a lamp" (line 48)
4 added, 0 already there, 1 skipped (Personal.Dat, created)'
expect_repeats='added as one-time (DAILY repeats cannot be kept): one-time on 12/21/26 9:15A "Standup"
added as one-time (monthly repeats on a day number cannot be kept): one-time on 1/1/27 "Rent"
added as one-time (repeats ended by UNTIL cannot be kept): one-time on 12/22/26 7:00P "Evening course"
added: weekly from 12/23/26 6:00P "Yoga"
added: last Friday from 12/25/26 "Book club"
added: monthly from 1/12/27 10:00A "Board meeting"
skipped (repeats ended by COUNT; no occurrence from today on within 1980-2079): "Piano lessons" (line 41)
added: every two weeks from 12/24/26 12:00P "Every other Thursday"
added as one-time (repeats every 3 months cannot be kept): one-time on 3/15/27 "Quarterly taxes"
skipped (in the past): "Old party" (line 59)
8 added, 0 already there, 2 skipped (Personal.Dat, created)'

all=$(fresh all)
for name in google_new_york outlook_utc apple_icloud repeats; do
    case $name in
        google_new_york) want=$expect_google ;;
        outlook_utc) want=$expect_outlook ;;
        apple_icloud) want=$expect_apple ;;
        repeats) want=$expect_repeats ;;
    esac
    run_import "$(fresh "$name")" "$fixtures/$name.ics"
    if ! check "$name: lands as documented" [ "$RC" -eq 0 -a "$OUT" = "$want" ]; then
        diff <(printf '%s\n' "$want") <(printf '%s\n' "$OUT") >&2 || true
        echo "$ERR" >&2
    fi
    run_import "$all" "$fixtures/$name.ics"
done
# In New York the New York times are as written.
ny=$(fresh ny)
RC=0
OUT=$(TZ=America/New_York faketime "$day" "$ical" -C "$ny" import "$fixtures/google_new_york.ics") || RC=$?
check "New York times stay as written in New York" \
    grep -q '^added: weekly from 12/28/26 9:30A, warning 10 minutes "Team meeting \*"$' <<<"$OUT"

# The next dates of the repeats memora cannot keep, and which are past, are dateutil's;
# the repeats it keeps give dateutil's dates for a year (memora's own rules, through agenda).
check "next occurrences are python-dateutil's" \
    /usr/bin/python3 "$dates_py" next "$fixtures/repeats.ics" 2026-12-20 <<<"$expect_repeats"
check "the kept repeats fall on python-dateutil's dates for a year" \
    /usr/bin/python3 "$dates_py" series "$fixtures/repeats.ics" 2026-12-20 365 \
    Yoga "Book club" "Board meeting" "Every other Thursday" \
    < <(faketime "$day" "$ical" -C "$TERM_WORK/repeats" agenda --days 365)

# Every exact form (each kind, 29 February both ways, the fifth week, BYSETPOS) gives
# python-dateutil's dates for eight years, day after day.
kinds=$(fresh kinds)
run_import "$kinds" "$fixtures/kinds.ics"
check "kinds.ics: every event kept as its kind" done_with '^13 added, 0 already there, 0 skipped'
check "kinds.ics: not one comes in as one-time" [ -z "$(grep 'one-time' <<<"$OUT")" ]
check "kinds.ics: eight years of python-dateutil's dates" \
    /usr/bin/python3 "$dates_py" series "$fixtures/kinds.ics" 2026-12-20 3000 \
    "Leap day" "Leap day every four years" Birthday "First Monday" "Second Wednesday" \
    "Third Saturday" "Fourth Thursday" "Fifth Friday" "Last Sunday" "Last Wednesday" \
    "Last Monday by position" Weekly Fortnightly \
    < <(faketime "$day" "$ical" -C "$kinds" agenda --days 3000)

# ---- a second import of the same file adds nothing -------------------------------------
before=$(md5sum <"$all/Personal.Dat")
run_import "$all" "$fixtures/repeats.ics"
check "twice: nothing added the second time" \
    grep -q '^0 added, 8 already there, 2 skipped (Personal.Dat)$' <<<"$OUT"
check "twice: the file is unchanged" [ "$(md5sum <"$all/Personal.Dat")" = "$before" ]
# The same events twice in one file come in once.
twice=$(fresh twice)
{ sed '/^END:VCALENDAR/d' "$fixtures/outlook_utc.ics"; sed '1,/^END:VTIMEZONE/d' "$fixtures/outlook_utc.ics"; } >"$TERM_WORK/doubled.ics"
run_import "$twice" "$TERM_WORK/doubled.ics"
check "a file holding its events twice adds them once" \
    grep -q '^2 added, 2 already there, 0 skipped' <<<"$OUT"

# ---- standard input, --dry-run ---------------------------------------------------------
stdin_dir=$(fresh stdin)
RC=0
OUT=$(faketime "$day" "$ical" -C "$stdin_dir" import - <"$fixtures/outlook_utc.ics") || RC=$?
check "standard input is read" [ "$RC" -eq 0 -a -s "$stdin_dir/Personal.Dat" ]
check "what came from standard input is the file's" cmp -s "$stdin_dir/Personal.Dat" "$TERM_WORK/outlook_utc/Personal.Dat"

dry=$(fresh dry)
run_import "$dry" --dry-run "$fixtures/repeats.ics"
check "--dry-run says what it would do" grep -q '^would add: weekly from 12/23/26 6:00P "Yoga"$' <<<"$OUT"
check "--dry-run creates no file" [ -z "$(ls -A "$dry")" ]
cp "$TERM_WORK/outlook_utc/Personal.Dat" "$dry/Personal.Dat"
run_import "$dry" -n "$fixtures/repeats.ics"
check "--dry-run leaves a file as it was" cmp -s "$dry/Personal.Dat" "$TERM_WORK/outlook_utc/Personal.Dat"

# ---- malformed files: exit 1, the line named, the reminder file untouched --------------
bad=$(fresh bad)
cp "$TERM_WORK/outlook_utc/Personal.Dat" "$bad/Personal.Dat"
crlf() { printf '%s\r\n' "$@"; }
crlf BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:a 'DESCRIPTION:folded' 'badly' END:VEVENT END:VCALENDAR >"$TERM_WORK/fold.ics"
crlf BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:a DTSTART:20270105T093000 >"$TERM_WORK/noend.ics"
crlf BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT UID:a DTSTART:20270231 END:VEVENT END:VCALENDAR >"$TERM_WORK/date.ics"
{ crlf BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT; printf 'SUMMARY:%s\r\n' "$(head -c 1048576 /dev/zero | tr '\0' x)"; crlf END:VEVENT END:VCALENDAR; } >"$TERM_WORK/long.ics"
{ crlf BEGIN:VCALENDAR VERSION:2.0 BEGIN:VEVENT; head -c 64 /dev/urandom | tr -d '\n' | sed 's/^/SUMMARY:\x01/'; printf '\r\n'; crlf END:VEVENT END:VCALENDAR; } >"$TERM_WORK/binary.ics"
{ crlf BEGIN:VCALENDAR; for i in $(seq 5000); do crlf BEGIN:X-NEST; done; } >"$TERM_WORK/deep.ics"
while IFS='|' read -r file line; do
    run_import "$bad" "$TERM_WORK/$file"
    check "$file: exit 1, message naming line $line" failed_with "^memora-ical: .*$file: line $line: "
    check "$file: reminder file untouched" cmp -s "$bad/Personal.Dat" "$TERM_WORK/outlook_utc/Personal.Dat"
done <<'CASES'
fold.ics|6
noend.ics|5
date.ics|5
long.ics|4
binary.ics|4
deep.ics|9
CASES
run_import "$bad" "$TERM_WORK/no-such.ics"
check "a missing file: exit 1" failed_with "cannot read .*no-such.ics"

# ---- 600 reminders at most -------------------------------------------------------------
# events N FIRST [PAST] : N one-time events in 2031 with titles of their own, and PAST
# more of 2001 that an import reads and skips.
events() {
    crlf BEGIN:VCALENDAR VERSION:2.0 PRODID:-//test//EN
    for ((i = $2; i < $2 + $1; i++)); do
        crlf BEGIN:VEVENT "UID:e$i" "DTSTART:20310105T093000" "SUMMARY:Event $i" END:VEVENT
    done
    for ((i = 0; i < ${3:-0}; i++)); do
        crlf BEGIN:VEVENT "UID:p$i" "DTSTART:20010105T093000" "SUMMARY:Past $i" END:VEVENT
    done
    crlf END:VCALENDAR
}
full=$(fresh full)
events 601 1 >"$TERM_WORK/601.ics"
run_import "$full" "$TERM_WORK/601.ics"
check "601 into an empty file: refused, 600 fit" \
    failed_with "importing 601 reminders would pass the 600 a file holds: Personal.Dat has 0, so 600 fit; nothing imported"
check "601: nothing written" [ ! -e "$full/Personal.Dat" ]
events 600 1 >"$TERM_WORK/600.ics"
run_import "$full" "$TERM_WORK/600.ics"
check "600 into an empty file: all added" done_with '^600 added'
before=$(md5sum <"$full/Personal.Dat")
events 1 1000 >"$TERM_WORK/one-more.ics"
run_import "$full" "$TERM_WORK/one-more.ics"
check "one more into a full file: refused, 0 fit" failed_with "has 600, so 0 fit"
check "one more: the file is unchanged" [ "$(md5sum <"$full/Personal.Dat")" = "$before" ]

# ---- export then import gives the same file -------------------------------------------
round=$(fresh round)
faketime "$day" "$ical" -C "$all" export -o "$TERM_WORK/all.ics"
run_import "$round" "$TERM_WORK/all.ics"
check "export then import: the same reminder file" cmp -s "$all/Personal.Dat" "$round/Personal.Dat"

# ---- a kill -9 during an import leaves the old file or the new -------------------------
# Many past events make the import take long enough to be hit at any point of it: the
# kill comes at a random moment within the time one whole import takes. At $day, when the
# 400 of 2031 are still to come and the new file differs from the old. libfaketime is
# preloaded (no faketime wrapper), so the pid killed is the import's own.
kill_dir=$(fresh kill)
events 400 1 20000 >"$TERM_WORK/400.ics"
cp "$TERM_WORK/outlook_utc/Personal.Dat" "$kill_dir/Personal.Dat"
cp "$kill_dir/Personal.Dat" "$TERM_WORK/old.Dat"
t0=$(date +%s%N)
LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$day" "$ical" -C "$kill_dir" import "$TERM_WORK/400.ics" >/dev/null
took_ms=$((($(date +%s%N) - t0) / 1000000 + 1))
cp "$kill_dir/Personal.Dat" "$TERM_WORK/new.Dat"
check "the import to be killed changes the file" \
    [ "$(md5sum <"$TERM_WORK/old.Dat")" != "$(md5sum <"$TERM_WORK/new.Dat")" ]
torn=0 olds=0 news=0
for trial in $(seq 12); do
    cp "$TERM_WORK/old.Dat" "$kill_dir/Personal.Dat"
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$day" "$ical" -C "$kill_dir" import "$TERM_WORK/400.ics" \
        >/dev/null 2>&1 &
    pid=$!
    ms=$((RANDOM % (took_ms + 5)))
    sleep "$((ms / 1000)).$(printf '%03d' $((ms % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if cmp -s "$kill_dir/Personal.Dat" "$TERM_WORK/old.Dat"; then
        olds=$((olds + 1))
    elif cmp -s "$kill_dir/Personal.Dat" "$TERM_WORK/new.Dat"; then
        news=$((news + 1))
    else
        torn=$((torn + 1))
    fi
done
echo "kill -9 trials within ${took_ms} ms: $olds left the old file, $news the new one, $torn neither"
check "kill -9 during an import: the old file or the new, never a torn one" [ "$torn" -eq 0 ]

# ---- memora running in the directory stops the import; memora shows what came in ------
shown=$(fresh shown)
cp "$all/Personal.Dat" "$shown/Personal.Dat"
term_start "$shown" faketime "'$day'" "$MEMORA_BIN"
term_wait "Current Reminder file>>" 10
check "memora shows an imported reminder" term_wait "Standup" 5
cp "$shown/Personal.Dat" "$TERM_WORK/while-running.Dat"
run_import "$shown" "$fixtures/google_new_york.ics"
check "while memora runs: refused" failed_with "^memora-ical: memora (pid [0-9][0-9]*) is running in $shown$"
check "while memora runs: the file is unchanged" cmp -s "$shown/Personal.Dat" "$TERM_WORK/while-running.Dat"
run_import "$shown" --dry-run "$fixtures/google_new_york.ics"
check "while memora runs: --dry-run still reads" done_with "^dry run: 0 would be added, 2 already there"
term_keys Escape
term_wait "[exited] 0" 10
run_import "$shown" "$TERM_WORK/one-more.ics"
check "after memora ends: imported" done_with "^1 added, 0 already there"
term_finish
