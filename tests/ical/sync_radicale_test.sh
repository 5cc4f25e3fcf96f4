#!/usr/bin/env bash
# memora-ical sync through a real CalDAV chain: two machines A and B, each with its data
# directory and its vdir, vdirsyncer between each vdir and a Radicale server the test
# starts on the loopback. What A does reaches B (added, changed, erased, temporarily
# deleted), an item a phone puts on the server reaches both, a conflict keeps both
# versions on both, and memora's update pass on the next day leads to no write anywhere.
source "$MEMORA_SOURCE/tests/terminal/lib.sh"
source "$MEMORA_SOURCE/tests/ical/sync_support/lib.sh"
needs faketime curl vdirsyncer python:radicale python:icalendar

radicale_start
machine A
machine B

# both_same LABEL: after A's round and B's round, B holds exactly A's reminders.
both_same() {
    round A
    round B
    if ! check "$1" [ "$(reminders A)" = "$(reminders B)" ]; then
        diff <(reminders A) <(reminders B) >&2 || true
    fi
}

table A <<'TABLE'
12/28/26|9:30A|15|OT|ON|Dentist *|Room 4|Bring the card
12/28/26||0|WK|ON|Weekly review||
12/30/26|2:00P|0|BW|ON|Payroll||
12/28/26|12:30P|5|MN|ON|Board, fourth Monday||
12/29/26||0|MN|ON|Fifth Tuesday||
12/31/26||0|TH|ON|Last Thursday||
1/1/27|7:15A|10|YR|ON|New year, café||
1/4/27||0|OT|ON|Call the bank||
1/5/27||0|OT|ON|Pay rent||
TABLE
both_same "added on A: every reminder arrives on B"
check "B got nine reminders" [ "$(reminders B | wc -l)" -eq 9 ]
check "the server holds nine items" [ "$(server_items | wc -l)" -eq 9 ]

# A changes a note and a warning, erases one and temporarily deletes one.
table A <<'TABLE'
12/28/26|9:30A|15|OT|ON|Dentist *|Room 4|Bring the card
12/28/26||0|WK|TD|Weekly review||
12/30/26|2:00P|0|BW|ON|Payroll, with bonus||
12/28/26|12:30P|30|MN|ON|Board, fourth Monday||
12/29/26||0|MN|ON|Fifth Tuesday||
12/31/26||0|TH|ON|Last Thursday||
1/1/27|7:15A|10|YR|ON|New year, café||
1/5/27||0|OT|ON|Pay rent||
TABLE
both_same "changed, erased and temporarily deleted on A: B follows"
check "B has the weekly review temporarily deleted" grep -q '|WK|TD|Weekly review|' <<<"$(reminders B)"
check "the erased reminder is gone from the server" [ "$(server_items | grep -c 'Call the bank')" -eq 0 ]
check "the old note is gone from the server" [ "$(server_items | grep -cx 'Payroll')" -eq 0 ]

# A phone puts two items on the server: one of memora's kinds and one it cannot repeat.
put_item() {
    curl -sf -o /dev/null -u user:x -X PUT -H 'Content-Type: text/calendar; charset=utf-8' \
        --data-binary @- "$CAL_URL$1"
}
put_item phone-weekly.ics <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//EN
BEGIN:VEVENT
UID:phone-weekly-1
DTSTAMP:20261227T100000Z
DTSTART:20261230T180000
RRULE:FREQ=WEEKLY
SUMMARY:Choir
BEGIN:VALARM
ACTION:DISPLAY
TRIGGER:-PT20M
DESCRIPTION:Choir
END:VALARM
END:VEVENT
END:VCALENDAR
ICS
put_item phone-daily.ics <<'ICS'
BEGIN:VCALENDAR
VERSION:2.0
PRODID:-//Phone//EN
BEGIN:VEVENT
UID:phone-daily-1
DTSTAMP:20261227T100000Z
DTSTART:20261201T091500
RRULE:FREQ=DAILY
SUMMARY:Standup
LOCATION:Room 2
END:VEVENT
END:VCALENDAR
ICS
daily_before=$(files_of "$TERM_WORK/server" | grep phone-daily)
both_same "items put on the server reach both machines"
check "the phone's weekly item is a weekly reminder with its warning" \
    grep -q '^6:00P|20|WK|ON|Choir|' <<<"$(reminders A | sed 's/^[0-9]*|//')"
check "the daily item comes in as its next occurrence" \
    grep -q '^9:15A|0|OT|ON|Standup|' <<<"$(reminders A | sed 's/^[0-9]*|//')"
check "the daily item on the server is left as the phone wrote it" \
    [ "$(files_of "$TERM_WORK/server" | grep phone-daily)" = "$daily_before" ]

# The same reminders changed on both machines before either syncs: a warning on one, a
# note on another.
table A <<'TABLE'
12/28/26|9:30A|15|OT|ON|Dentist *|Room 4|Bring the card
12/28/26||0|WK|TD|Weekly review||
12/30/26|2:00P|0|BW|ON|Payroll, with bonus||
12/28/26|12:30P|45|MN|ON|Board, fourth Monday||
12/29/26||0|MN|ON|Fifth Tuesday, A's words||
12/31/26||0|TH|ON|Last Thursday||
1/1/27|7:15A|10|YR|ON|New year, café||
1/5/27||0|OT|ON|Pay rent||
12/30/26|6:00P|20|WK|ON|Choir||
12/28/26|9:15A|0|OT|ON|Standup||
TABLE
# Both keep the phone's two items as they came and change the same two reminders.
{
    cat <<'TABLE'
12/28/26|9:30A|15|OT|ON|Dentist *|Room 4|Bring the card
12/28/26||0|WK|TD|Weekly review||
12/30/26|2:00P|0|BW|ON|Payroll, with bonus||
12/28/26|12:30P|60|MN|ON|Board, fourth Monday||
12/29/26||0|MN|ON|Fifth Tuesday, B's words||
12/31/26||0|TH|ON|Last Thursday||
1/1/27|7:15A|10|YR|ON|New year, café||
1/5/27||0|OT|ON|Pay rent||
12/30/26|6:00P|20|WK|ON|Choir||
12/28/26|9:15A|0|OT|ON|Standup||
TABLE
} | table B
round A
round B
round A
check "conflict: both machines hold the same reminders" [ "$(reminders A)" = "$(reminders B)" ]
check "conflict: both warnings of the board meeting are kept" \
    [ "$(reminders A | grep -c '|MN|ON|Board, fourth Monday|')" -eq 2 ]
check "conflict: both notes of the fifth Tuesday are kept" \
    [ "$(notes A | grep -c "^Fifth Tuesday, [AB]'s words$")" -eq 2 ]
check "conflict: the server holds both versions" \
    [ "$(server_items | grep -c "Fifth Tuesday, [AB]'s words")" -eq 2 ]

# Settled: another round on each machine writes nothing anywhere.
snapshot() { files_of "$TERM_WORK/server"; files_of "$TERM_WORK/A.vdir"; files_of "$TERM_WORK/B.vdir"; }
settled=$(snapshot)
state_before=$(files_of "$TERM_WORK/A" | grep state)
round A
round B
check "a second sync writes nothing to the vdirs or the server" [ "$(snapshot)" = "$settled" ]
check "nor the state" [ "$(files_of "$TERM_WORK/A" | grep state)" = "$state_before" ]

# The next day memora starts on A and B and runs its update pass: the Monday reminders
# move on or become past-occurrence copies. Then sync: nothing is written.
next_day="2026-12-29 08:00:00"
for m in A B; do
    before=$(md5sum <"$TERM_WORK/$m/Personal.Dat")
    tm kill-session -t main 2>/dev/null || true
    term_start "$TERM_WORK/$m" faketime "'$next_day'" "$MEMORA_BIN"
    term_wait "Current Reminder file>>" 10
    term_keys M-x
    term_wait "[exited] 0" 10
    check "memora's update pass changed $m's file" [ "$(md5sum <"$TERM_WORK/$m/Personal.Dat")" != "$before" ]
done
for m in A B; do
    vds "$m"
    out=$(sync "$m" "$next_day")
    echo "# $m: ${out:-nothing}"
    # The one thing to do: the daily item's next occurrence comes in, as Monday's passed.
    check "after the update pass, sync on $m writes nothing but the daily item's next day" \
        [ "$out" = "sync: 0 written to the vdir, 0 removed from it; 1 added to Personal.Dat, 0 erased" ]
    vds "$m"
done
check "after the update pass, nothing written to the vdirs or the server" [ "$(snapshot)" = "$settled" ]
check "after the update pass, both machines still agree" [ "$(reminders A)" = "$(reminders B)" ]
check "the daily item is now Tuesday's occurrence" grep -q "^46384|9:15A|0|OT|ON|Standup|" <<<"$(reminders A)"
again=$(snapshot)
round A "$next_day"
round B "$next_day"
now=$(snapshot)
if ! check "and the round after that writes nothing either" [ "$now" = "$again" ]; then
    diff <(echo "$again") <(echo "$now") >&2 || true
fi

term_finish
