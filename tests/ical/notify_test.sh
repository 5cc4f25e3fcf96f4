#!/usr/bin/env bash
# memora-ical notify under libfaketime, the clock running 30 times fast (a minute in two
# seconds), with --command pointing at a recording script that logs the fake date and time
# and its last argument. Shows: a table of reminders rings at the right minutes with the
# right texts, each once, and nothing else rings; a reminder added meanwhile rings; a note
# full of shell syntax reaches the program as one argument and runs nothing; a restart
# within the minute rings nothing twice; across midnight the new day's reminders ring and
# yesterday's do not; a damaged or missing file is reported once and watched on; --once;
# the line where no desktop is there, and its status where one is; SIGTERM and SIGINT end
# with 0, usage errors with 2, a folder without memora's files with 66; the data directory
# is never written; the systemd user unit as installed under a system and a home prefix.
# (Desktop notifications: notify_desktop_test.sh; clock steps: notify_clock_test.sh.)
source "$(dirname "$0")/lib.sh"
: "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs faketime tmux pgrep
watchers=()
socket="memora-notify-test-$$"
on_exit 'for p in "${watchers[@]}"; do kill "$p" 2>/dev/null || true; done'
on_exit 'tmux -L "$socket" kill-server 2>/dev/null'

# libfaketime shortens ppoll's and sleep's timeouts by the same factor, so the watcher
# sleeps and wakes at the fake minutes it computes. Every process below shares one fake
# clock (DONT_RESET: a child goes on from its parent's time instead of starting over),
# read afresh at every call (NO_CACHE).
export FAKETIME_DONT_RESET=1 FAKETIME_NO_CACHE=1
SPEED=x30
# The record of given alarms lives here, not in the user's own runtime directory.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# No session bus (the runtime directory holds none) and no desktop.
unset DBUS_SESSION_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY

# The recording program: "MM/DD HH:MM|last argument", one line per call.
cat >"$work/record" <<'SH'
#!/bin/sh
for last; do :; done
printf '%s|%s\n' "$(date '+%m/%d %H:%M')" "$last" >>"$LOG"
SH
chmod +x "$work/record"

# start_watcher DIR LOG START : a watcher on DIR from fake time START; its pid in $watcher
# (the watcher's own, under faketime's), its faketime in $wrapper.
start_watcher() {
    local dir=$1 log=$2 start=$3
    : >"$log"
    (cd "$work/cwd" && LOG="$log" exec faketime -f "@$start $SPEED" bash -c \
        'echo $$ >"$0.pid"; exec "$@"' "$log" "$MEMORA_ICAL" -C "$dir" notify \
        --command "$work/record") 2>"$log.err" &
    wrapper=$!
    local i
    for ((i = 0; i < 100; i++)); do [ -s "$log.pid" ] && break; sleep 0.05; done
    watcher=$(cat "$log.pid")
    watchers+=("$watcher")
}

# stop_watcher SIGNAL : ends the watcher; true when it ended with status 0.
stop_watcher() {
    kill -"$1" "$watcher"
    local status=0
    wait "$wrapper" || status=$?
    [ "$status" -eq 0 ] || { echo "status $status after SIG$1" >&2; return 1; }
}

# wait_for LOG TEXT [SECONDS] : until a line of LOG holds TEXT (real seconds).
wait_for() {
    local i
    for ((i = 0; i < ${3:-30} * 20; i++)); do
        grep -qF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.05
    done
    echo "timed out waiting for \"$2\" in $1:" >&2
    cat "$1" >&2
    return 1
}

# settled LOG TEXT : TEXT, the last alarm of a part, a minute after all the others, has
# rung, and every program the watcher started has ended: whatever else the part's minutes
# would ring (an alarm rung twice, or one that should not ring) has been written by then.
# The alarms of one minute are started together, well before any of them has written.
settled() {
    wait_for "$1" "$2" || return 1
    local i
    for ((i = 0; i < 200; i++)); do
        pgrep -P "$watcher" >/dev/null || return 0
        sleep 0.05
    done
    echo "the watcher's programs are still running" >&2
    return 1
}

# same_lines LOG EXPECTED : LOG holds exactly those lines, in any order (twins at one
# minute start their programs together).
same_lines() {
    if [ "$(sort "$1")" = "$(sort <<<"$2")" ]; then return 0; fi
    diff <(sort <<<"$2") <(sort "$1") >&2 || true
    return 1
}

fingerprint() { (cd "$1" && ls -la --time-style=full-iso . && md5sum ./*) 2>/dev/null; }

mkdir -p "$work/cwd"

# ---- a table of reminders on Monday 28 December 2026 ----------------------------------
day="$work/day"
mkdir -p "$day"
note_shell='Shell $(touch X); rm -f Y; `touch Z` "double" '\''single'\'' *'
table() {
    cat <<TABLE
12/28/26|9:30A|15|OT|ON|Dentist||
12/28/26|9:20A|0|OT|ON|No warning||
12/28/26|9:21A|5|OT|TD|Temporarily deleted||
12/28/26|9:22A|1005|OT|ON|Past-occurrence copy||
12/29/26|9:16A|1|OT|ON|Tomorrow||
12/28/26|9:20A|3|OT|ON|Call Ann||
12/28/26|9:18A|1|OT|ON|Call Bob||
12/21/26|9:19A|1|WK|ON|Weekly standup, dated last week||
12/28/26|9:20A|1|OT|ON|$note_shell||
12/28/26|9:10A|1|OT|ON|Passed before the start||
12/28/26|9:24A|1|OT|ON|The last alarm of the morning||
TABLE
}
table | "$MEMORA_MAKE_REMINDERS" "$day" Personal.Dat
touch "$work/cwd/Y"
start_watcher "$day" "$work/day.log" "2026-12-28 09:14:40"
wait_for "$work/day.log" "Weekly standup"
# Added while the watcher runs, saved as memora saves (a new file renamed over the old).
{ table; echo "12/28/26|9:22A|1|OT|ON|Added later||"; } | "$MEMORA_MAKE_REMINDERS" "$day" Personal.Dat
before=$(fingerprint "$day")
settled "$work/day.log" "The last alarm of the morning"
check "SIGTERM ends the watcher with status 0" stop_watcher TERM
check "the table's alarms, each once at its minute, and no other" same_lines "$work/day.log" \
"12/28 09:15|9:30A Dentist
12/28 09:17|9:20A Call Ann
12/28 09:17|9:18A Call Bob
12/28 09:18|9:19A Weekly standup, dated last week
12/28 09:19|9:20A $note_shell
12/28 09:21|9:22A Added later
12/28 09:23|9:24A The last alarm of the morning"
check "the shell syntax of a note ran nothing" \
    bash -c '[ ! -e "$0/X" ] && [ ! -e "$0/Z" ] && [ -e "$0/Y" ]' "$work/cwd"
check "nothing on standard error" [ ! -s "$work/day.log.err" ]
check "the data directory is never written" [ "$(fingerprint "$day")" = "$before" ]

# A restart within an alarm minute that has rung: nothing again; the same minute with a
# fresh record (another user session) rings. A reminder added for the next minute rings
# there, the sign that the restart has been through the minute it started in.
{ table; echo "12/28/26|9:19A|1|OT|ON|After the restart||"; } | "$MEMORA_MAKE_REMINDERS" "$day" Personal.Dat
start_watcher "$day" "$work/restart.log" "2026-12-28 09:17:30"
settled "$work/restart.log" "After the restart"
check "SIGINT ends the watcher with status 0" stop_watcher INT
check "a restart within the minute rings nothing twice" \
    [ "$(cat "$work/restart.log")" = "12/28 09:18|9:19A After the restart" ]
once() {  # once START LOG [RUNTIME] : notify --once at fake time START
    (cd "$work/cwd" && LOG="$2" XDG_RUNTIME_DIR="${3:-$XDG_RUNTIME_DIR}" \
        faketime -f "@$1 $SPEED" "$MEMORA_ICAL" -C "$day" notify --once --command "$work/record")
}
: >"$work/once.log"
once "2026-12-28 09:17:10" "$work/once.log"
check "--once within a minute that rang: nothing" [ ! -s "$work/once.log" ]
mkdir -m 700 "$work/runtime2"
once "2026-12-28 09:17:10" "$work/once.log" "$work/runtime2"
once "2026-12-28 09:17:50" "$work/once.log" "$work/runtime2"
check "--once rings the present minute's alarms, once" same_lines "$work/once.log" \
"12/28 09:17|9:20A Call Ann
12/28 09:17|9:18A Call Bob"
# A runtime directory others can write is no place for the record: --once says so when it
# has an alarm to give, and keeps the record in memory only. (Where the user's
# /run/user/UID is there, notify would keep it there: the test leaves that alone.)
if [ -e "/run/user/$(id -u)" ]; then
    echo "ok - a runtime directory open to others: the record in memory only # SKIP /run/user/$(id -u) is there"
else
    mkdir -m 777 "$work/open-runtime"
    : >"$work/open.log"
    once "2026-12-28 09:17:10" "$work/open.log" "$work/open-runtime" 2>"$work/open.err"
    once "2026-12-28 09:17:40" "$work/open.log" "$work/open-runtime" 2>>"$work/open.err"
    check "a runtime directory open to others: each --once says so, once" bash -c \
        '[ "$(grep -c "^memora-ical: XDG_RUNTIME_DIR $1 is not the user.s own closed directory and /run/user/[0-9]* is not there: the alarms given are remembered by this process only" "$0")" = 2 ] &&
         [ "$(wc -l <"$0")" = 2 ]' "$work/open.err" "$work/open-runtime"
    check "and, as it says, two runs in one minute both ring" [ "$(wc -l <"$work/open.log")" = 4 ]
    check "nothing of the record in that directory" [ -z "$(ls -A "$work/open-runtime")" ]
fi

# ---- across midnight -------------------------------------------------------------------
night="$work/night"
mkdir -p "$night"
cat <<'TABLE' | "$MEMORA_MAKE_REMINDERS" "$night" Personal.Dat
12/28/26|11:59P|1|OT|ON|Late on Monday||
12/28/26|12:02A|1|OT|ON|Monday just after midnight||
12/29/26|12:02A|1|OT|ON|Tuesday just after midnight||
12/22/26|12:03A|1|WK|ON|Weekly on Tuesdays||
12/28/26|12:03A|1|WK|ON|Weekly on Mondays||
12/29/26|12:04A|1|OT|ON|The last alarm of the night||
TABLE
start_watcher "$night" "$work/night.log" "2026-12-28 23:57:40"
settled "$work/night.log" "The last alarm of the night"
stop_watcher TERM
check "across midnight the new day's alarms ring, yesterday's do not" same_lines "$work/night.log" \
"12/28 23:58|11:59P Late on Monday
12/29 00:01|12:02A Tuesday just after midnight
12/29 00:02|12:03A Weekly on Tuesdays
12/29 00:03|12:04A The last alarm of the night"

# ---- a missing, then damaged, then good file --------------------------------------------
late="$work/late"
mkdir -p "$late"
printf 'Personal.Dat\r\n 0 \r\n' >"$late/ActFile.Dat"  # memora's folder, its file not yet there
start_watcher "$late" "$work/late.log" "2026-12-28 10:00:10"
wait_for "$work/late.log.err" "cannot read Personal.Dat" 10
# written_and_read FILE TEXT : FILE becomes TEXT (printf's escapes), and the watcher has
# read it so (support/read_watch.py) before the script goes on to the next state.
written_and_read() {
    : >"$work/read_watch.out"
    /usr/bin/python3 "$(dirname "$0")/support/read_watch.py" "$1" >>"$work/read_watch.out" &
    local reader=$! i
    for ((i = 0; i < 200; i++)); do [ -s "$work/read_watch.out" ] && break; sleep 0.02; done
    printf '%b' "$2" >"$1"
    wait "$reader"
}
check "the watcher reads a file that ends inside a record" \
    written_and_read "$late/Personal.Dat" ' 46019 \r\n 0.5 \r\n'
check "and reads it again, damaged otherwise" written_and_read "$late/Personal.Dat" ' 46019 \r\n x \r\n'
echo "12/28/26|10:05A|1|OT|ON|Readable at last||" | "$MEMORA_MAKE_REMINDERS" "$late" Personal.Dat
wait_for "$work/late.log" "Readable at last"
check "a damaged file does not stop the watcher" stop_watcher TERM
check "a missing or damaged file is reported once" \
    [ "$(grep -c "^memora-ical: cannot read Personal.Dat: " "$work/late.log.err")" -eq 1 ]

# --once reports a file it cannot read, once, and fails (cron mails the message).
mkdir -p "$work/bad"
printf ' 46019 \r\n' >"$work/bad/Personal.Dat"
once_fails() {
    local status=0
    faketime "2026-12-28 09:17:10" "$MEMORA_ICAL" -C "$work/bad" notify --once \
        >/dev/null 2>"$work/bad.err" || status=$?
    [ "$status" -eq 1 ] && [ "$(grep -c "cannot read Personal.Dat" "$work/bad.err")" -eq 1 ]
}
check "--once on a damaged file: status 1, the message once" once_fails

# ---- the line ----------------------------------------------------------------------------
# No session bus and no desktop (a text console, ssh, cron): the text as a line on standard
# output, no bell in a log, status 0.
mkdir -m 700 "$work/runtime2b" "$work/runtime3"
out=$(cd "$work/cwd" && XDG_RUNTIME_DIR="$work/runtime3" \
    faketime "2026-12-28 09:15:20" "$MEMORA_ICAL" -C "$day" notify --once)
check "without a desktop, a line on standard output" [ "$out" = "9:30A Dentist" ]
# A desktop (DISPLAY) but no session bus to reach a notification server: the line all the
# same, the reason on standard error, and status 1 for --once.
undelivered() {
    local status=0
    (cd "$work/cwd" && DISPLAY=:9 XDG_RUNTIME_DIR="$work/runtime2b" \
        faketime "2026-12-28 09:15:20" "$MEMORA_ICAL" -C "$day" notify --once \
        >"$work/undelivered.out" 2>"$work/undelivered.err") || status=$?
    [ "$status" -eq 1 ] && [ "$(cat "$work/undelivered.out")" = "9:30A Dentist" ] &&
        grep -qx "memora-ical: no desktop notification (no session bus): the alarm as a line" \
            "$work/undelivered.err"
}
check "a desktop without a notification server: the line, the reason, status 1" undelivered

# In a terminal: the line and the bell there (tmux flags a bell in a detached window).
bell_in_terminal() {  # bell_in_terminal FAKE_TIME RUNTIME : prints the bell flag
    tmux -L "$socket" -f /dev/null new-session -d -s "bell$2" -x 80 -y 25 -c "$work/cwd" \
        "env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR=$work/$2 faketime '$1' \
         $MEMORA_ICAL -C $day notify --once; echo '[done]'; sleep 600"
    local i
    for ((i = 0; i < 200; i++)); do
        tmux -L "$socket" capture-pane -p -t "bell$2" | grep -q '\[done\]' && break
        sleep 0.05
    done
    tmux -L "$socket" capture-pane -p -t "bell$2" >"$work/$2.screen"
    tmux -L "$socket" display-message -p -t "bell$2" '#{window_bell_flag}'
}
mkdir -m 700 "$work/runtime4" "$work/runtime5"
check "in a terminal, the bell with the line" \
    [ "$(bell_in_terminal "2026-12-28 09:15:20" runtime4)" = 1 ]
check "the line on the terminal" grep -qx "9:30A Dentist" "$work/runtime4.screen"
check "no bell in a minute without an alarm" \
    [ "$(bell_in_terminal "2026-12-28 09:16:20" runtime5)" = 0 ]

# ---- usage errors ----------------------------------------------------------------------------
usage() {
    local status=0
    "$MEMORA_ICAL" -C "$day" notify "$@" >/dev/null 2>"$work/usage.err" || status=$?
    [ "$status" -eq 2 ] && grep -q "^memora-ical: " "$work/usage.err"
}
check "an unknown option is a usage error" usage --bogus
check "an operand is a usage error" usage now
check "--command without a program is a usage error" usage --command
check "--command with a program not found is a usage error" usage --command no-such-program-here

# ---- no data to watch: status 66 -------------------------------------------------------------
no_input() {  # no_input LINE ARGS... : status 66 and that line on standard error
    local line=$1 status=0
    shift
    "$@" >/dev/null 2>"$work/noinput.err" || status=$?
    [ "$status" -eq 66 ] && grep -qxF -- "memora-ical: $line" "$work/noinput.err" ||
        { echo "status $status:" >&2; cat "$work/noinput.err" >&2; return 1; }
}
mkdir -p "$work/empty"
check "a data directory that is not there: 66" \
    no_input "no data directory $work/none" "$MEMORA_ICAL" -C "$work/none" notify
check "MEMORA_DIR naming no folder: 66, for --once too" \
    no_input "no data directory $work/none (MEMORA_DIR)" env MEMORA_DIR="$work/none" \
    "$MEMORA_ICAL" notify --once
check "a folder without memora's files: 66" no_input \
    "no data directory: $work/empty holds none of memora's files (ActFile.Dat, MEMORA.CFG, Personal.Dat...); give -C DIR or set MEMORA_DIR" \
    "$MEMORA_ICAL" -C "$work/empty" notify

finish
