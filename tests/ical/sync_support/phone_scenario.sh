# The two-machine scenario of the server tests, sourced once the server is up ($CAL_URL):
# a vdir that belongs to one reminder file, an emptied side, a phone's changed and left-out
# occurrences, memora's edits of a phone's items from another zone, and an erased and an
# edited occurrence of a series — each checked on both machines and on the server, whose
# items are compared parsed, property by property (servers re-serialise them).
# The user is in Chicago, an hour from New York all year, so the phone's weekly New York
# meeting is memora's weekly reminder at 9:00A (a series whose local minute moved with the
# daylight saving dates would be held as its next occurrence instead).
export TZ=America/Chicago
machine A
machine B
items=$TERM_WORK/phone
mkdir -p "$items"

both_same() {
    if ! check "$1" [ "$(reminders A)" = "$(reminders B)" ]; then
        diff <(reminders A) <(reminders B) >&2 || true
    fi
}
# has NAME PATTERN: the machine's reminders (date serial dropped) hold a line like it.
has() { sed 's/^[0-9]*|//' <<<"$(reminders "$1")" | grep -q -- "$2"; }
# status EXPECTED ARGS...: memora-ical on the test's day ends with that status; its
# error output in $TERM_WORK/err.
status() {
    local want=$1 got=0
    shift
    faketime "$SYNC_DAY" "$MEMORA_ICAL" "$@" >"$TERM_WORK/out" 2>"$TERM_WORK/err" || got=$?
    [ "$got" -eq "$want" ] || { echo "status $got for: $*" >&2; cat "$TERM_WORK/err" >&2; return 1; }
}
server() { phone dump >"$TERM_WORK/$1.json"; }
same_but() { "$PY" "$MEMORA_SOURCE/tests/ical/sync_support/phone.py" same "$TERM_WORK/$1.json" "$TERM_WORK/$2.json" "${@:3}"; }
everything() { files_of "$TERM_WORK/server"; files_of "$TERM_WORK/A.vdir"; files_of "$TERM_WORK/B.vdir"; md5sum "$TERM_WORK"/{A,B}/*.Dat; }

table A <<'TABLE'
12/29/26|9:30A|15|OT|ON|Dentist||
12/28/26||0|WK|ON|Weekly review||
1/4/27||0|OT|ON|Call the bank||
TABLE
round A
round B
both_same "A's reminders reach B"

# ---- a vdir belongs to one reminder file ------------------------------------------------
# memora on B switches to Business (Alt-M, S); a sync without -f, as the old line had it.
printf '1/5/27||0|OT|ON|Business lunch||\n' | "$MEMORA_MAKE_REMINDERS" "$TERM_WORK/B" Business.Dat
printf 'Business.Dat\r\n 1 \r\n' >"$TERM_WORK/B/ActFile.Dat"
before=$(everything)
vds B
check "the active file switched: refused" status 1 -C "$TERM_WORK/B" sync "$TERM_WORK/B.vdir"
check "it names the file the vdir belongs to and what to do" \
    grep -q "belongs to Personal.Dat in $TERM_WORK/B; nothing synced. Sync it with -f Personal, or give Business.Dat a vdir" "$TERM_WORK/err"
vds B
check "nothing copied, nothing erased anywhere" [ "$(everything)" = "$before" ]
check "with -f Personal it syncs, and has nothing to do" [ -z "$(sync B)" ]

# ---- an emptied vdir, an emptied and a missing reminder file ----------------------------
rm "$TERM_WORK/A.vdir"/*.ics
check "an emptied vdir is refused" status 1 -C "$TERM_WORK/A" -f Personal sync "$TERM_WORK/A.vdir"
check "with a line that says why" grep -q "every item of the last sync (3) is gone from the vdir" "$TERM_WORK/err"
check "no reminder erased" [ "$(reminders A)" = "$(reminders B)" ]
# The vdir lost by accident: vdirsyncer's status for the pair removed and discovered again
# (docs/sync.md) brings every item back from the server.
rm -rf "$TERM_WORK/A.status"/*
vdirsyncer -c "$TERM_WORK/A.vdirsyncer" discover <<<"$(printf "y\n%.0s" 1 2 3)" >/dev/null 2>&1
vds A
check "vdirsyncer brings the items back" [ "$(ls "$TERM_WORK/A.vdir"/*.ics | wc -l)" -eq 3 ]
check "and the sync has nothing to do" [ -z "$(sync A)" ]
cp "$TERM_WORK/B/Personal.Dat" "$TERM_WORK/B.keep"
printf '' | "$MEMORA_MAKE_REMINDERS" "$TERM_WORK/B" Personal.Dat
check "an emptied reminder file is refused" status 1 -C "$TERM_WORK/B" -f Personal sync "$TERM_WORK/B.vdir"
rm "$TERM_WORK/B/Personal.Dat"
check "a missing one too" status 1 -C "$TERM_WORK/B" -f Personal sync "$TERM_WORK/B.vdir"
check "saying so" grep -q "Personal.Dat is missing" "$TERM_WORK/err"
mv "$TERM_WORK/B.keep" "$TERM_WORK/B/Personal.Dat"
check "the server still holds every item" [ "$(phone dump | grep -c '"UID"')" -eq 3 ]

# ---- the phone: items from another zone, a series and its changed occurrences -----------
cat >"$items/planning.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//EN
BEGIN:VTIMEZONE
TZID:America/New_York
BEGIN:STANDARD
DTSTART:19701101T020000
RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU
TZOFFSETFROM:-0400
TZOFFSETTO:-0500
TZNAME:EST
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700308T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU
TZOFFSETFROM:-0500
TZOFFSETTO:-0400
TZNAME:EDT
END:DAYLIGHT
END:VTIMEZONE
BEGIN:VEVENT
UID:phone-planning
DTSTAMP:20261201T100000Z
DTSTART;TZID=America/New_York:20261230T100000
DTEND;TZID=America/New_York:20261230T110000
RRULE:FREQ=WEEKLY
SUMMARY:Planning
LOCATION:Room 7
ATTENDEE;CN=Ann:mailto:ann@example.org
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT15M
DESCRIPTION:Planning
END:VALARM
BEGIN:VALARM
ACTION:AUDIO
TRIGGER:-PT1H
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
cat >"$items/call.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//EN
BEGIN:VEVENT
UID:phone-call
DTSTAMP:20261201T100000Z
DTSTART:20261231T150000Z
DTEND:20261231T160000Z
SUMMARY:Call the office
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT10M
DESCRIPTION:Call
END:VALARM
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-P1D
DESCRIPTION:Call tomorrow
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
cat >"$items/anna.ics" <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//EN
BEGIN:VEVENT
UID:phone-anna
DTSTAMP:20261201T100000Z
DTSTART;VALUE=DATE:19850314
RRULE:FREQ=YEARLY
SUMMARY:Anna's birthday
CATEGORIES:BIRTHDAY
END:VEVENT
END:VCALENDAR
ICS
series() {  # series UID SUMMARY START RULE [EXTRA LINES] [CHANGED OCCURRENCE FILE]
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:%s\r\nDTSTAMP:20261201T100000Z\r\nDTSTART:%s\r\nRRULE:%s\r\nSUMMARY:%s\r\n%bEND:VEVENT\r\n%bEND:VCALENDAR\r\n' \
        "$1" "$3" "$4" "$2" "${5:-}" "${6:-}"
}
series phone-meeting "Team meeting" 20261202T140000 FREQ=WEEKLY >"$items/meeting.ics"
series phone-standup Standup 20261201T091500 FREQ=DAILY 'DTEND:20261201T093000\r\n' >"$items/standup.ics"
for f in planning call anna meeting standup; do phone put "$items/$f.ics"; done
round A
round B
round A
both_same "the phone's items reach both machines"
check "New York's 10:00 is 9:00A here, weekly, with the first alarm's warning" has A '^9:00A|15|WK|ON|Planning|'
check "the 1985 birthday is an annual reminder" has A '^|0|YR|ON|Anna.s birthday|'

# The phone moves Wednesday's meeting to Thursday 16:00 and renames it ("this occurrence
# only"), and erases today's standup (an EXDATE).
series phone-meeting "Team meeting" 20261202T140000 FREQ=WEEKLY '' \
    'BEGIN:VEVENT\r\nUID:phone-meeting\r\nDTSTAMP:20261227T100000Z\r\nRECURRENCE-ID:20261230T140000\r\nDTSTART:20261231T160000\r\nSUMMARY:Team meeting (moved)\r\nEND:VEVENT\r\n' \
    >"$items/meeting.ics"
phone replace phone-meeting "$items/meeting.ics"
series phone-standup Standup 20261201T091500 FREQ=DAILY 'DTEND:20261201T093000\r\nEXDATE:20261228T091500\r\n' \
    >"$items/standup.ics"
phone replace phone-standup "$items/standup.ics"
round A
round B
both_same "the changed occurrences reach both machines alike"
check "memora holds the moved meeting at its new day, time and name" \
    grep -q "^46386|4:00P|0|OT|ON|Team meeting (moved)|" <<<"$(reminders A)"
check "and not the Wednesday it was moved from" [ "$(reminders A | grep -c 'Team meeting')" -eq 1 ]
check "the erased standup gives way to Tuesday's" grep -q "^46384|9:15A|0|OT|ON|Standup|" <<<"$(reminders B)"
# khal, reading A's vdir on its own, finds the same next occurrences.
source "$MEMORA_SOURCE/tests/support/khal.sh"
khal_config "$TERM_WORK/khal.conf" America/Chicago a="$TERM_WORK/A.vdir"
khal_list "$TERM_WORK/khal.conf" 2026-12-28 14d 2>/dev/null >"$TERM_WORK/khal.txt"
check "khal's next meeting is memora's" [ "$(grep -m1 '|Team meeting' "$TERM_WORK/khal.txt")" = "2026-12-31|16:00|Team meeting (moved)" ]
check "khal's next standup is memora's" [ "$(grep -m1 '|Standup' "$TERM_WORK/khal.txt")" = "2026-12-29|09:15|Standup" ]

# ---- memora's edits of the phone's items keep what memora does not own ------------------
server before
edit B Planning status TD
edit B "Call the office" warn 25
edit B "Anna's birthday" note1 "Anna's birthday, call her"
round B
round A
server after
check "temporary delete: the start and end move in New York time, all else stays" \
    same_but before after phone-planning DTSTART DTEND X-MEMORA-HIDDEN
check "temporary delete: 10:00 New York time a week on" \
    grep -q '"DTSTART;TZID=America/New_York:20270106T100000"' "$TERM_WORK/after.json"
check "new warning: only the first alarm changes; the UTC start, the end and the second alarm stay" \
    same_but before after phone-call VALARM
check "new warning: the second alarm is still there" grep -q 'TRIGGER:-P1D' "$TERM_WORK/after.json"
check "note edit: only the summary changes; DTSTART keeps 1985" same_but before after phone-anna SUMMARY
check "the other items are untouched" same_but before after phone-meeting
both_same "memora's edits of the phone's items reach the other machine"
check "A has the planning meeting temporarily deleted" has A '^9:00A|15|WK|TD|Planning|'

# ---- an erased and an edited occurrence of a series ------------------------------------
# B edits Tuesday's standup; A then erases the occurrence it holds (the edited one).
edit B Standup note1 "Standup, room 5"
round B
round A
both_same "an edited occurrence: both machines agree"
check "one standup on Tuesday, the edited one" [ "$(reminders A | grep -c '|Standup')" -eq 1 ]
server edited
check "the server holds it as a changed occurrence of the series" \
    "$PY" -c 'import json,sys; s=json.load(open(sys.argv[1]))["phone-standup"]; sys.exit(not any("RECURRENCE-ID:20261229T091500" in x and "room 5" in x for x in s.get("CHANGED", [])))' "$TERM_WORK/edited.json"
edit A "Standup, room 5" erase ""
round A
round B
both_same "an erased occurrence: both machines agree"
check "Wednesday's standup comes next" grep -q "^46385|9:15A|0|OT|ON|Standup|" <<<"$(reminders B)"
server erased
check "the server's series leaves Tuesday out and has no changed occurrence" \
    "$PY" -c 'import json,sys; s=json.load(open(sys.argv[1]))["phone-standup"]; sys.exit(not (any("20261229T091500" in x for x in s.get("EXDATE", [])) and not s.get("CHANGED")))' "$TERM_WORK/erased.json"

# ---- settled: a round on each machine writes nothing anywhere ---------------------------
settled=$(everything)
round A
round B
now=$(everything)
if ! check "a round with nothing to do writes nothing anywhere" [ "$now" = "$settled" ]; then
    diff <(echo "$settled") <(echo "$now") >&2 || true
fi

# ---- everything erased on purpose: --force-delete on each side ---------------------------
# The phone ends the two series (an erase in memora ends only an occurrence of them).
phone delete phone-meeting
phone delete phone-standup
round A
round B
both_same "the series ended on the phone are gone on both machines"
check "their occurrences are gone" [ "$(reminders A | grep -c 'Team meeting\|Standup')" -eq 0 ]
printf '' | "$MEMORA_MAKE_REMINDERS" "$TERM_WORK/B" Personal.Dat
vds B
check "B erased everything: refused without --force-delete" status 1 -C "$TERM_WORK/B" -f Personal sync "$TERM_WORK/B.vdir"
check "with it, the vdir is emptied" status 0 -C "$TERM_WORK/B" -f Personal sync --force-delete "$TERM_WORK/B.vdir"
vdirsyncer -c "$TERM_WORK/B.vdirsyncer" sync --force-delete >>"$TERM_WORK/B.vds.log" 2>&1
vdirsyncer -c "$TERM_WORK/A.vdirsyncer" sync --force-delete >>"$TERM_WORK/A.vds.log" 2>&1
check "A meets an emptied vdir: refused" status 1 -C "$TERM_WORK/A" -f Personal sync "$TERM_WORK/A.vdir"
check "and erases with --force-delete" status 0 -C "$TERM_WORK/A" -f Personal sync --force-delete "$TERM_WORK/A.vdir"
check "nothing left on A" [ -z "$(reminders A)" ]
