#!/usr/bin/env bash
# The Debian package as a user gets it: its listing and control fields, then its files
# unpacked with dpkg -x into a temporary root and run from there — memora-ical's version,
# an import, export and agenda of a small calendar (the export read back by python-icalendar
# and python-dateutil), memora in a private tmux server up to its first screens, both
# manual pages through man, the user unit through systemd-analyze verify, and the bash
# completion through bash-completion's own loader. Nothing is installed on the system.
#   tests/package/deb_test.sh memora_VERSION_ARCH.deb
set -euo pipefail
deb=$(realpath "${1:?usage: deb_test.sh memora_VERSION_ARCH.deb}")
checkout=$(cd "$(dirname "$0")/../.." && pwd)

# The terminal helpers (private tmux server, checks, the work folder and its clean-up);
# the programs they start here are the unpacked ones, not a build folder's.
MEMORA_BUILD=unused
source "$checkout/tests/terminal/lib.sh"
# The calendar's events are in March 2031. Every run of the programs that reads the clock is
# on a day before them, Thursday 20 February 2031: memora-ical's import starts a repeating
# event from its next occurrence from today on, its agenda and memora's start move the
# reminders on to today, and memora's screens show it.
needs libfaketime
on_day='2031-02-20 09:00:00'
root="$TERM_WORK/root"
bin="$root/usr/bin"
work="$TERM_WORK/work"
mkdir -p "$work"

# --- the listing and the control fields ---------------------------------------------------
dpkg-deb -c "$deb" | awk '{print substr($6, 2)}' >"$work/listing"
lists() { grep -qxE -- "$1" "$work/listing"; }   # PATTERN: a whole path of the package
lists_none() { ! grep -qE -- "$1" "$work/listing"; }
only_under_usr() { ! grep -qvE '^/(usr(/.*)?)?$' "$work/listing"; }
# into FILE COMMAND... : runs COMMAND with its output in FILE.
into() {
    local out=$1
    shift
    "$@" >"$out"
}
for path in /usr/bin/memora /usr/bin/memora-ical \
    /usr/share/man/man1/memora.1.gz /usr/share/man/man1/memora-ical.1.gz \
    /usr/lib/systemd/user/memora-notify.service \
    /usr/share/bash-completion/completions/memora-ical \
    /usr/share/doc/memora/copyright /usr/share/doc/memora/changelog.Debian.gz; do
    check "the package holds $path" lists "$path"
done
for doc in "$checkout"/docs/*.md; do
    name=/usr/share/doc/memora/$(basename "$doc")
    check "the package holds $name" lists "$name(\.gz)?"
done
# The installer copies a distribution folder into the user's own; a packaged memora has
# none, and /usr/bin/install is coreutils'.
check "no installer in the package" lists_none '/install$'
check "nothing outside /usr" only_under_usr

field() { dpkg-deb -f "$deb" "$1"; }
depends_on() { [[ ", $(field Depends)" == *", $1 "* ]]; }
for lib in libncursesw6 libical3 libglib2.0-0; do
    check "Depends on $lib, from the linked libraries" depends_on "$lib"
done
check "Recommends what print and sync call" \
    test "$(field Recommends)" = "cups-client, vdirsyncer"
cmake_version=$(sed -n 's/^project(memora VERSION \([0-9.]*\).*/\1/p' "$checkout/CMakeLists.txt")
changelog_version=$(dpkg-parsechangelog -l "$checkout/debian/changelog" -S Version)
check "the changelog's version is the build's ($cmake_version)" \
    test "${changelog_version%-*}" = "$cmake_version"
check "the package's version is the changelog's" test "$(field Version)" = "$changelog_version"

# --- unpacked, memora-ical runs from the temporary root ------------------------------------
dpkg -x "$deb" "$root"
check "memora-ical --version" test "$("$bin/memora-ical" --version)" = "memora-ical $cmake_version"

data="$work/data"
mkdir -p "$data"
check "import of a calendar" into "$work/import" \
    run_at "$on_day" "$bin/memora-ical" -C "$data" import "$checkout/tests/package/reminders.ics"
check "export" run_at "$on_day" "$bin/memora-ical" -C "$data" export -o "$work/export.ics"
check "agenda" into "$work/agenda" \
    run_at "$on_day" "$bin/memora-ical" -C "$data" agenda --from 2031-03-01 --days 45

# The export's occurrences in the agenda's 45 days, by python-icalendar and -dateutil, and the
# agenda's lines in the same form: "YYYY-MM-DD HH:MM Summary", untimed ones without a time.
/usr/bin/python3 - "$work/export.ics" >"$work/expected" <<'PY'
import sys, datetime as dt
import icalendar
from dateutil.rrule import rrulestr
first, last = dt.datetime(2031, 3, 1), dt.datetime(2031, 4, 15)
cal = icalendar.Calendar.from_ical(open(sys.argv[1], "rb").read())
for event in cal.walk("VEVENT"):
    start = event.decoded("DTSTART")
    timed = isinstance(start, dt.datetime)
    begin = start if timed else dt.datetime.combine(start, dt.time())
    days = [begin]
    if "RRULE" in event:
        days = rrulestr(event["RRULE"].to_ical().decode(), dtstart=begin).between(first, last, inc=True)
    for day in days:
        if first <= day < last:
            print(day.strftime("%Y-%m-%d %H:%M " if timed else "%Y-%m-%d ") + str(event["SUMMARY"]))
PY
# "Wed-Mar 5, 2031    9:30A  Dentist": the date in columns 5-17, the time in 18-26.
while IFS= read -r line; do
    day=$(date -d "$(cut -c5-17 <<<"$line" | tr -d ,)" +%F)
    clock=$(cut -c18-26 <<<"$line" | tr -d ' ' | sed 's/A$/ AM/; s/P$/ PM/')
    [ -z "$clock" ] || clock="$(date -d "2000-01-01 $clock" +%H:%M) "  # on a fixed day, not today
    echo "$day $clock$(cut -c27- <<<"$line")"
done <"$work/agenda" >"$work/listed"
for occurrence in "2031-03-04 Choir" "2031-03-05 09:30 Dentist" "2031-03-31 Rent"; do
    check "the export's $occurrence" grep -qxF "$occurrence" "$work/expected"
done
check "the agenda lists the export's occurrences" \
    diff <(sort "$work/expected") <(sort "$work/listed")

# --- memora in a terminal: a new start, and the main screen of the imported reminders -----
fresh="$work/fresh"
mkdir -p "$fresh"
term_start "$fresh" "$(clock_at "$on_day")" "$bin/memora"
check "memora's new-start box" term_wait "- Optional New Start -" 10
term_keys Escape
check "Esc ends it" term_wait "[exited] 0" 10
end_server
term_start "$data" "$(clock_at "$on_day")" "$bin/memora"
check "memora's main screen" term_wait "Current Reminder file>>  Personal" 10
check "on the faked day" term_wait "Thu-Feb 20, 2031" 5
check "with the imported reminders" term_wait "Dentist" 5
term_keys Escape
check "Esc quits" term_wait "[exited] 0" 10
end_server

# --- the manual pages, found by man and formatted without a warning -------------------------
is_empty() { [ ! -s "$1" ] || { cat "$1" >&2; return 1; }; }
for page in memora memora-ical; do
    file="$root/usr/share/man/man1/$page.1.gz"
    check "man $page finds the package's page" \
        test "$(MANPATH="$root/usr/share/man" man -w "$page")" = "$file"
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" >"$work/page" 2>"$work/page.err" || true
    check "man -l $page formats it" grep -q "^NAME" "$work/page"
    check "man -l $page gives no warning" is_empty "$work/page.err"
done

# --- the user unit ------------------------------------------------------------------------
unit="$root/usr/lib/systemd/user/memora-notify.service"
check "the unit starts /usr/bin/memora-ical" grep -qE '^ExecStart=/usr/bin/memora-ical( |$)' "$unit"
# verify wants the program to exist, and --root does not reach user units: a copy of the
# unit naming the unpacked program, with the unpacked manual pages for its Documentation=.
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
sed -E "s#^(ExecStart=[-@:+!]*)(/usr/bin/)?memora-ical#\1$bin/memora-ical#" "$unit" \
    >"$work/memora-notify.service"
# An unknown key is only a warning to verify: any word from it fails the check.
verify_unit() {
    local said
    said=$(XDG_RUNTIME_DIR="$work/runtime" MANPATH="$root/usr/share/man" \
        systemd-analyze verify --user "$1" 2>&1) && [ -z "$said" ] || { echo "$said" >&2; return 1; }
}
check "systemd-analyze verify, without a warning" verify_unit "$work/memora-notify.service"

# --- the bash completion, loaded as bash-completion loads it on first use ------------------
mkdir -p "$work/files/sub" && touch "$work/files/a.ics" "$work/files/b.txt"
# completions LINE : what pressing Tab at the end of LINE offers, sorted, on one line.
completions() {
    (cd "$work/files" && XDG_DATA_DIRS="$root/usr/share" bash -c '
        source /usr/share/bash-completion/bash_completion
        __load_completion memora-ical || exit 1
        COMP_LINE=$1 COMP_POINT=${#1}
        read -ra COMP_WORDS <<<"$1"
        [[ $1 == *" " ]] && COMP_WORDS+=("")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        _memora_ical memora-ical "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}" | sort -u | paste -sd " "' _ "$1" 2>&1 |
        grep -v "compopt: not currently executing completion function")  # _command_offset, outside Tab
}
offers() {
    local got
    got=$(completions "$1")
    [ "$got" = "$2" ] || { echo "\"$1\" offers \"$got\", not \"$2\"" >&2; return 1; }
}
if [ -f /usr/share/bash-completion/bash_completion ]; then
    while IFS='|' read -r line want; do
        check "completion of \"$line\"" offers "$line" "$want"
    done <<'CASES'
memora-ical |agenda export import notify sync
memora-ical --v|--version
memora-ical -f |Business Demo Misc Personal
memora-ical --file=Bu|Business
memora-ical -C sub ex|export
memora-ical -f Demo export --|--directory --file --help --output --vdir
memora-ical agenda --f|--file --format --from
memora-ical import |a.ics sub
memora-ical sync |sub
memora-ical -C |sub
memora-ical notify --command ech|echo
memora-ical notify --command echo --on|
CASES
else
    echo "ok - the bash completion # SKIP bash-completion is not installed"
fi

term_finish
