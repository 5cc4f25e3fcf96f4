# Helpers for the sync tests: a Radicale or Xandikos server of the test's own on a free
# loopback port, one vdirsyncer configuration per machine, and views of a machine's
# reminders and vdir.
# Source after tests/terminal/lib.sh, which makes $TERM_WORK and the EXIT trap.
#   MEMORA_ICAL, MEMORA_MAKE_REMINDERS, MEMORA_BIN   set by ctest (or from MEMORA_BUILD)

: "${MEMORA_ICAL:=$MEMORA_BUILD/memora-ical}"
: "${MEMORA_MAKE_REMINDERS:=$MEMORA_BUILD/tests/ical/ical_make_reminders}"
: "${MEMORA_BIN:=$MEMORA_BUILD/memora}"
PY=/usr/bin/python3   # Debian's radicale, vdirsyncer and icalendar live there
RADICALE_PID=""
XANDIKOS_PID=""
SYNC_DAY=${SYNC_DAY:-"2026-12-28 08:00:00"}   # a Monday
export TZ=UTC

sync_cleanup() {
    local pid
    for pid in $RADICALE_PID $XANDIKOS_PID; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    term_cleanup
}
trap sync_cleanup EXIT

free_port() {
    "$PY" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

# radicale_start: a server on 127.0.0.1:$PORT with its storage in $TERM_WORK/server and
# one calendar, $CAL_URL (owner "user", any password).
radicale_start() {
    PORT=$(free_port)
    mkdir -p "$TERM_WORK/server"
    cat >"$TERM_WORK/radicale.conf" <<CONF
[server]
hosts = 127.0.0.1:$PORT
[auth]
type = none
[rights]
type = owner_only
[storage]
filesystem_folder = $TERM_WORK/server
[logging]
level = warning
CONF
    "$PY" -m radicale --config "$TERM_WORK/radicale.conf" >"$TERM_WORK/radicale.log" 2>&1 &
    RADICALE_PID=$!
    local i
    for ((i = 0; i < 100; i++)); do
        curl -s -o /dev/null -u user:x "http://127.0.0.1:$PORT/" && break
        sleep 0.1
    done
    CAL_URL="http://127.0.0.1:$PORT/user/cal/"
    curl -sf -o /dev/null -u user:x -X MKCALENDAR "$CAL_URL" || {
        echo "MKCALENDAR failed" >&2
        cat "$TERM_WORK/radicale.log" >&2
        return 1
    }
}

# xandikos_start: the same with a Xandikos server (storage in $TERM_WORK/server, its
# default calendar as $CAL_URL).
xandikos_start() {
    PORT=$(free_port)
    xandikos -d "$TERM_WORK/server" --defaults -l 127.0.0.1 -p "$PORT" >"$TERM_WORK/xandikos.log" 2>&1 &
    XANDIKOS_PID=$!
    CAL_URL="http://127.0.0.1:$PORT/user/calendars/calendar/"
    local i
    for ((i = 0; i < 100; i++)); do
        curl -sf -o /dev/null -X PROPFIND -H "Depth: 0" "$CAL_URL" && return 0
        sleep 0.1
    done
    echo "Xandikos did not start" >&2
    cat "$TERM_WORK/xandikos.log" >&2
    return 1
}

# machine NAME: a data directory $TERM_WORK/NAME, its vdir $TERM_WORK/NAME.vdir and its
# vdirsyncer configuration, discovered once.
machine() {
    local m=$1 w=$TERM_WORK
    mkdir -p "$w/$m" "$w/$m.vdir" "$w/$m.status"
    cat >"$w/$m.vdirsyncer" <<CONF
[general]
status_path = "$w/$m.status/"

[pair memora]
a = "local"
b = "server"
collections = null

[storage local]
type = "filesystem"
path = "$w/$m.vdir/"
fileext = ".ics"

[storage server]
type = "caldav"
url = "$CAL_URL"
username = "user"
password = "x"
CONF
    vdirsyncer -c "$w/$m.vdirsyncer" discover <<<"$(printf "y\n%.0s" 1 2 3)" >"$w/$m.discover.log" 2>&1 || {
        cat "$w/$m.discover.log" >&2
        return 1
    }
}

# table NAME: writes the machine's reminder file from a table on standard input.
table() { "$MEMORA_MAKE_REMINDERS" "$TERM_WORK/$1" Personal.Dat; }

# sync NAME [DAY]: memora-ical sync on that machine (on the test's day unless given), as
# docs/sync.md writes it: the reminder file named.
sync() {
    (cd "$TERM_WORK/$1" && faketime "${2:-$SYNC_DAY}" "$MEMORA_ICAL" -f Personal sync "$TERM_WORK/$1.vdir")
}

# vds NAME: vdirsyncer between the machine's vdir and the server.
vds() { vdirsyncer -c "$TERM_WORK/$1.vdirsyncer" sync >>"$TERM_WORK/$1.vds.log" 2>&1; }

# round NAME [DAY]: what a user's timer runs: fetch, sync, send.
round() { vds "$1" && sync "$1" "${2:-$SYNC_DAY}" >/dev/null && vds "$1"; }

# reminders NAME: the machine's live reminders (no past-occurrence copies, no blank
# record), one line each as "serial|time|warning|kind|status|note1|note2|note3", sorted.
reminders() {
    "$PY" - "$TERM_WORK/$1/Personal.Dat" <<'PY'
import sys
lines = open(sys.argv[1], encoding="cp437", newline="").read().split("\r\n")
out = []
for i in range(0, len(lines) - 8, 9):
    r = lines[i:i + 9]
    date, warn = float(r[0]) - 1, int(r[3])
    if date < 1 or warn >= 1000:
        continue
    out.append("|".join([str(int(date)), r[2].strip('"'), str(warn), r[4], r[5], r[6], r[7], r[8]]))
print("\n".join(sorted(out)))
PY
}

# notes NAME: just note 1 of each live reminder, sorted.
notes() { reminders "$1" | cut -d'|' -f6 | sort; }

# server_items: the SUMMARY of every item in the server's storage, sorted.
server_items() {
    "$PY" - "$TERM_WORK/server" <<'PY'
import sys, pathlib, icalendar
out = []
for p in pathlib.Path(sys.argv[1]).rglob("*.ics"):
    if any(part.startswith(".Radicale") for part in p.parts):
        continue
    for e in icalendar.Calendar.from_ical(p.read_bytes()).walk("VEVENT"):
        out.append(str(e.get("SUMMARY")))
print("\n".join(sorted(out)))
PY
}

# files_of DIR: every file below DIR with its size and modification time, for "nothing
# was written" checks; Radicale's own caches and lock are left out (it rewrites them as it
# answers), its items and collection are not.
files_of() { find "$1" -path '*/.Radicale.*' -prune -o -type f -printf '%P %s %T@\n' | sort; }

# edit NAME NOTE1 FIELD VALUE: what a user does in memora to the machine's live reminder
# with that note 1 — FIELD warn (minutes), status (ON or TD), note1, or erase (VALUE "").
edit() {
    "$PY" - "$TERM_WORK/$1/Personal.Dat" "$2" "$3" "$4" <<'PY'
import os, sys
path, note, field, value = sys.argv[1:5]
lines = open(path, encoding="cp437", newline="").read().split("\r\n")
recs = [lines[i:i + 9] for i in range(0, len(lines) - 8, 9)]
hit = [r for r in recs if r[6] == note and int(r[3]) < 1000]
if len(hit) != 1:
    sys.exit(f"edit: {len(hit)} reminders with note 1 {note!r}")
r = hit[0]
if field == "erase":
    recs.remove(r)
else:
    i = {"warn": 3, "status": 5, "note1": 6}[field]
    r[i] = f" {int(value)} " if field == "warn" else value
with open(path + ".new", "w", encoding="cp437", newline="") as f:
    f.write("".join("\r\n".join(r) + "\r\n" for r in recs))
os.replace(path + ".new", path)
PY
}

# phone put FILE | phone replace UID FILE | phone dump: the phone's side (phone.py).
phone() { "$PY" "$MEMORA_SOURCE/tests/ical/sync_support/phone.py" "$1" "$CAL_URL" "${@:2}"; }
