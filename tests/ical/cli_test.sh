#!/usr/bin/env bash
# memora-ical's command-line conventions: --help and --version, the three exit statuses,
# messages on standard error in the house form, -C and -f, the run lock for the commands
# that write, and what `cmake --install` puts where.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_BUILD:?set by ctest}" "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs faketime libfaketime
day="2026-12-28 08:00:00"   # the day of the reminders below

check "--help prints the usage and succeeds" status 0 --help
check "the usage names every command" \
    bash -c 'for c in export import agenda sync notify; do grep -q "^  $c" "$0" || exit 1; done' "$work/out"
check "--version" status 0 --version
check "the version line" grep -qx "memora-ical [0-9.]*" "$work/out"
check "a command's --help" status 0 agenda --help
check "no command is a usage error" status 2
check "an unknown command is a usage error" status 2 frobnicate
check "the message is in the house form" err_is 'memora-ical: unknown command "frobnicate"'
check "an unknown option is a usage error" status 2 agenda --bogus
check "a missing option argument is a usage error" status 2 agenda --days
check "an unknown reminder file is a usage error" status 2 -f Holidays agenda
check "a missing data directory is a failure" status 1 -C "$work/nowhere" agenda
check "it names the directory" grep -q "nowhere" "$work/err"

# -f and ActFile.Dat: the record picks the file, -f overrides it, in any case and with .Dat.
dir="$work/data"
mkdir -p "$dir"
printf 'Business.Dat\r\n 1 \r\n' >"$dir/ActFile.Dat"
echo "12/28/26||0|OT|ON|Business lunch||" | "$MEMORA_MAKE_REMINDERS" "$dir" Business.Dat
echo "12/28/26||0|OT|ON|Personal errand||" | "$MEMORA_MAKE_REMINDERS" "$dir" Personal.Dat
agenda() { faketime "$day" "$MEMORA_ICAL" -C "$dir" "$@" agenda; }
check "ActFile.Dat picks the active file" grep -q "Business lunch" <(agenda)
check "-f picks another" grep -q "Personal errand" <(agenda -f personal.dat)
check "-f after the command" grep -q "Personal errand" \
    <(faketime "$day" "$MEMORA_ICAL" -C "$dir" agenda -f PERSONAL)

# A damaged reminder file: a failure naming the file, and the file left as it was.
printf ' 36527 \r\n' >"$dir/Misc.Dat"
check "a damaged file is a failure" status 1 -C "$dir" -f Misc agenda
check "the message names the file and the fault" \
    err_is "memora-ical: cannot read Misc.Dat (it ends at line 1, inside the record begun on line 1): run-time error 62 (INPUT PAST END)"

# The run lock: memora holds an exclusive flock on its directory while it runs. A reading
# command still works; a writing one refuses and changes nothing.
exec 9<"$dir"
flock -x 9
before=$(md5sum "$dir"/*.Dat)
check "agenda reads while memora runs" grep -q "Business lunch" <(agenda)
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nEND:VCALENDAR\r\n' >"$work/empty.ics"
check "import refuses while memora runs" status 1 -C "$dir" import "$work/empty.ics"
check "it says why" err_is "memora-ical: memora or another memora-ical command is running in $dir"
check "sync refuses while memora runs" status 1 -C "$dir" sync "$work/vdir"
check "nothing was written" [ "$before" = "$(md5sum "$dir"/*.Dat)" ]
exec 9<&-
check "import works once memora has ended" run_at "$day" status 0 -C "$dir" import "$work/empty.ics"
# A holder that is still there is named, with its pid.
/usr/bin/python3 -c 'import fcntl, os, sys, time
fcntl.flock(os.open(sys.argv[1], os.O_RDONLY), fcntl.LOCK_EX)
open(sys.argv[2], "w").close()
time.sleep(30)' "$dir" "$work/held" &
holder=$!
for ((i = 0; i < 100; i++)); do [ -e "$work/held" ] && break; sleep 0.05; done
check "another holder is named with its pid" status 1 -C "$dir" import "$work/empty.ics"
check "by its program and pid" err_is "memora-ical: python3 (pid $holder) is running in $dir"
kill "$holder"
wait "$holder" 2>/dev/null || true

# cmake --install: both programs and both manual pages.
prefix="$work/prefix"
cmake --install "$MEMORA_BUILD" --prefix "$prefix" >/dev/null
check "memora-ical is installed" test -x "$prefix/bin/memora-ical"
check "its manual page is installed" test -f "$prefix/share/man/man1/memora-ical.1"
check "memora's manual page is installed" test -f "$prefix/share/man/man1/memora.1"
check "the documents the manual page names are installed" \
    bash -c 'for d in ical import sync notify; do test -f "$0/share/doc/memora/$d.md" || exit 1; done' "$prefix"

finish
