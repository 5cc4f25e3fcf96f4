#!/usr/bin/env bash
# memora-ical notify's desktop notifications on a private session bus (dbus-run-session,
# with no service to start on demand), received by a recording notification server
# (support/notification_server.py, on python3-dbus): a table of hostile notes arrives
# exactly as memora shows it — backslashes, & < > and code page 437 letters — escaped
# as markup for a server that reads the body so and as it is for one that does not; a
# server that refuses, or none, gives the line instead (status 1 for --once where a desktop
# is there); a watcher started before the server reaches it once it is there; notify-send
# is never started.
source "$(dirname "$0")/lib.sh"
if [ -z "${MEMORA_PRIVATE_BUS:-}" ]; then
    # What the script needs is looked for before the bus starts; the script then runs again
    # inside it, and that run's status (a skip's included) is the script's.
    needs dbus-run-session faketime python:dbus python:gi
    config="$work/bus.conf"
    services="$work/bus-services"
    mkdir "$services"
    cat >"$config" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=${TMPDIR:-/tmp}</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    status=0
    MEMORA_PRIVATE_BUS=1 dbus-run-session --config-file="$config" -- bash "$0" "$@" || status=$?
    exit "$status"
fi
: "${MEMORA_MAKE_REMINDERS:?set by ctest}" "${MEMORA_SOURCE:?set by ctest}"
server_pid=
on_exit '[ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null'
on_exit '[ -n "${watcher:-}" ] && kill "$watcher" 2>/dev/null'

# The watcher's own XDG_RUNTIME_DIR (its record of given alarms) holds no bus: the bus is
# the one DBUS_SESSION_BUS_ADDRESS names.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY
# A notify-send that tells if it was ever started.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\n' "$work/notify-send.log" >"$work/bin/notify-send"
chmod +x "$work/bin/notify-send"
export PATH="$work/bin:$PATH"

# start_server LOG [OPTIONS] : the recording server, until it owns the name.
start_server() {
    local log=$1
    shift
    : >"$log"
    /usr/bin/python3 "$MEMORA_SOURCE/tests/ical/support/notification_server.py" "$log" "$@" \
        >"$work/server.out" 2>"$work/server.err" &
    server_pid=$!
    local i
    for ((i = 0; i < 200; i++)); do grep -q ready "$work/server.out" 2>/dev/null && return 0; sleep 0.05; done
    cat "$work/server.err" >&2
    return 1
}
stop_server() { kill "$server_pid"; wait "$server_pid" 2>/dev/null || true; server_pid=; }

# ---- the hostile notes, one a minute from 9:00 on Monday 28 December 2026 -----------------
# Each reminder at minute N+1 with a minute's warning rings at 9:0N.
notes=(
    'C:\temp\new\x41 end\'
    'Milk <b>bold</b> & a<b'
    '&amp; &lt;i&gt; already escaped'
    'Café über Straße ½ ñ £ ¥ ÿ'
    '░▒▓ │┤╡ ╔═╗ ╚═╝ αßΓπ ∞≈ ²'
    '-u critical "quotes" '"'"'single'"'"' $(x) %s %n'
    '<i>unclosed & </i> >> end >'
)
mkdir -p "$work/data"
for i in "${!notes[@]}"; do
    printf '12/28/26|9:0%dA|1|OT|ON|%s||\n' "$((i + 1))" "${notes[i]}"
done | "$MEMORA_MAKE_REMINDERS" "$work/data" Personal.Dat
printf '%s\n' "${notes[@]}" >"$work/notes"

# once MINUTE [VAR=VALUE...] : notify --once at 9:0MINUTE:20; its output in $work/once.out,
# its errors in $work/once.err, its status echoed.
once() {
    local minute=$1 status=0
    shift
    env "$@" faketime "2026-12-28 09:0$minute:20" "$MEMORA_ICAL" -C "$work/data" notify --once \
        >"$work/once.out" 2>"$work/once.err" || status=$?
    echo "$status"
}

# received LOG MARKUP : every note arrived once, in order, as the server should read it.
received() {
    /usr/bin/python3 - "$1" "$2" "$work/notes" <<'PY'
import json, sys
log, markup, notes = sys.argv[1], sys.argv[2] == "markup", sys.argv[3]
want = [f"9:0{i + 1}A {n}" for i, n in enumerate(open(notes, encoding="utf-8").read().splitlines())]
if markup:
    want = [w.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;") for w in want]
got = [json.loads(line) for line in open(log, encoding="utf-8")]
bad = 0
if len(got) != len(want):
    print(f"{len(got)} notifications for {len(want)} notes", file=sys.stderr)
    bad = 1
for g, w in zip(got, want):
    if (g["app_name"], g["summary"], g["body"]) != ("Memora", "Memora", w):
        print(f"got {g!r}\nwant body {w!r}", file=sys.stderr)
        bad = 1
sys.exit(bad)
PY
}

for server in markup plain; do
    caps=body,body-markup
    [ "$server" = plain ] && caps=body
    start_server "$work/$server.log" --caps "$caps"
    rm -f "$XDG_RUNTIME_DIR/memora-ical-notify.rung"
    statuses=
    for ((i = 0; i < ${#notes[@]}; i++)); do statuses+=$(once "$i"); done
    stop_server
    check "$server server: every --once gave its notification (status 0)" \
        [ "$statuses" = "$(printf '0%.0s' "${notes[@]}")" ]
    check "$server server: each note exactly as memora shows it" received "$work/$server.log" "$server"
done
check "nothing on standard output while a server takes the alarms" [ ! -s "$work/once.out" ]

# ---- no server, or one that refuses -------------------------------------------------------------
rm -f "$XDG_RUNTIME_DIR/memora-ical-notify.rung"
check "a bus without a server, no desktop: the line, status 0" \
    bash -c '[ "$0" = 0 ] && [ "$(cat "$1")" = "9:01A ${2}" ] && [ ! -s "$3" ]' \
    "$(once 0)" "$work/once.out" "${notes[0]}" "$work/once.err"
rm -f "$XDG_RUNTIME_DIR/memora-ical-notify.rung"
check "a bus without a server, a desktop: the line, the reason, status 1" \
    bash -c '[ "$0" = 1 ] && [ "$(cat "$1")" = "9:01A ${2}" ] && grep -q "^memora-ical: no desktop notification (notification server: " "$3"' \
    "$(once 0 DISPLAY=:9)" "$work/once.out" "${notes[0]}" "$work/once.err"
start_server "$work/refuse.log" --refuse
rm -f "$XDG_RUNTIME_DIR/memora-ical-notify.rung"
check "a server that refuses: the line, its error, status 1" \
    bash -c '[ "$0" = 1 ] && [ "$(cat "$1")" = "9:02A ${2}" ] && grep -q "cannot show notifications" "$3"' \
    "$(once 1)" "$work/once.out" "${notes[1]}" "$work/once.err"
stop_server

# ---- a watcher started before the desktop's server --------------------------------------------
# Ten times fast (a minute in six seconds). The 9:00 alarm comes while no server is there
# and goes to the watcher's output; the server starts; the 9:01 alarm reaches it.
rm -f "$XDG_RUNTIME_DIR/memora-ical-notify.rung"
export FAKETIME_DONT_RESET=1 FAKETIME_NO_CACHE=1
faketime -f "@2026-12-28 08:59:58 x10" bash -c 'echo $$ >"$0"; exec "$@"' "$work/watcher.pid" \
    "$MEMORA_ICAL" -C "$work/data" notify >"$work/watcher.out" 2>"$work/watcher.err" &
wrapper=$!
for ((i = 0; i < 100; i++)); do [ -s "$work/watcher.pid" ] && break; sleep 0.05; done
watcher=$(cat "$work/watcher.pid")
for ((i = 0; i < 100; i++)); do [ -s "$work/watcher.out" ] && break; sleep 0.05; done
start_server "$work/late.log"
for ((i = 0; i < 200; i++)); do [ -s "$work/late.log" ] && break; sleep 0.05; done
kill "$watcher"
wait "$wrapper" || true
watcher=
check "before the server: the alarm as a line" [ "$(cat "$work/watcher.out")" = "9:01A ${notes[0]}" ]
check "then the server: the next alarm reaches it" \
    /usr/bin/python3 -c 'import json,sys; g=[json.loads(l) for l in open(sys.argv[1])]; sys.exit(not g or g[0]["body"] != sys.argv[2])' \
    "$work/late.log" "9:02A Milk &lt;b&gt;bold&lt;/b&gt; &amp; a&lt;b"
stop_server
check "notify-send was never started" [ ! -e "$work/notify-send.log" ]
finish
