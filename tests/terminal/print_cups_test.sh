#!/usr/bin/env bash
# A real print: a private CUPS server for this test alone (its own folders, listening only
# on a socket of its own), one queue that writes each job to a file and is the default;
# memora prints from the main menu and the file must hold exactly the report's bytes.
# Then the server goes away: the next print shows the printer error in the information
# box and memora goes on.
source "$(dirname "$0")/lib.sh"

for tool in cupsd lpadmin lp lpstat; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
        echo "CUPS is not installed ($tool missing): install the packages cups, cups-client, cups-bsd"
        exit 1
    fi
done
PATH="$PATH:/usr/sbin"
cups_bin=$(dirname "$(dirname "$(command -v cupsd)")")/lib/cups
[ -d "$cups_bin" ] || cups_bin=/usr/lib/cups

memora="$MEMORA_BUILD/memora"
cups="$TERM_WORK/cups"
sock="$cups/sock"
out="$TERM_WORK/printed"
mkdir -p "$cups"/{spool,cache,state,tmp,logs,bin/backend} "$out" "$TERM_WORK/home"

# The spooler's messages and the printer's queue depend on nothing of the machine's own.
export CUPS_SERVER="$sock" HOME="$TERM_WORK/home"
unset PRINTER LPDEST

cat >"$cups/cupsd.conf" <<EOF
Listen $sock
LogLevel warn
Browsing No
BrowseLocalProtocols none
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
    Allow all
  </Limit>
</Policy>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ServerBin $cups/bin
DataDir /usr/share/cups
AccessLog $cups/logs/access_log
ErrorLog $cups/logs/error_log
PageLog $cups/logs/page_log
EOF
# The server's own programs, with one backend of ours that writes each job to the file
# its device address names (whole, then renamed, so a reader never sees half a job).
for d in "$cups_bin"/*; do [ "$(basename "$d")" = backend ] || ln -s "$d" "$cups/bin/"; done
cat >"$cups/bin/backend/tofile" <<'EOF'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct tofile "Unknown" "Jobs to a file"'; exit 0; }
target=${DEVICE_URI#tofile:}
if [ $# -ge 6 ]; then cat "$6" >"$target.part"; else cat >"$target.part"; fi
mv "$target.part" "$target"
EOF
chmod 700 "$cups/bin/backend/tofile"

cupsd_pid=
stop_cupsd() {
    if [ -n "$cupsd_pid" ]; then
        kill "$cupsd_pid" 2>/dev/null || true
        wait "$cupsd_pid" 2>/dev/null || true
        cupsd_pid=
    fi
}
trap 'stop_cupsd; term_cleanup' EXIT

cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" 2>"$cups/logs/stderr" &
cupsd_pid=$!
running() { lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }
for ((i = 0; i < 100; i++)); do running && break; sleep 0.1; done
if ! running; then
    echo "the private CUPS server did not start:"
    cat "$cups/logs/stderr" "$cups/logs/error_log" 2>/dev/null
    exit 1
fi
# A raw queue passes the bytes through untouched (lpadmin warns that raw queues are
# deprecated; its messages go to the log unless it fails).
make_queue() {
    lpadmin -p memora-test -E -v "tofile:$out/job" -m raw 2>"$cups/logs/lpadmin" ||
        { cat "$cups/logs/lpadmin"; return 1; }
}
check "a queue that writes to a file" make_queue
check "it is the default printer" lpadmin -d memora-test

# --- the reminders and the report they make ----------------------------------------------
# Today is Saturday 3 February 2001; yesterday's reminder stays off the report, the
# temporarily deleted one is on it.
dir="$TERM_WORK/memora"
mkdir -p "$dir"
record() { printf ' %s \r\n 0 \r\n\r\n 0 \r\nOT\r\n%s\r\n%s\r\n\r\n\r\n' "$@"; }
{
    record 36924 ON Yesterday
    record 36932 ON Dentist
    record 36936 TD Valentine
} >"$dir/Personal.Dat"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"

dots() { printf "%${1}s" "" | tr ' ' .; }
expected() {
    printf '\r\n'
    printf ' Day     Date%19s-Note-%25s Ref #  Status\r\n' "" ""
    printf ' %s\r\n' "$(printf '%75s' "" | tr ' ' =)"
    printf ' Sat   2/10/01   Dentist%s 2       ON\r\n' "$(dots 41)"
    printf ' Wed   2/14/01   Valentine%s 3       TD\r\n' "$(dots 39)"
    printf '\f'
}

term_start "$dir" env CUPS_SERVER="$sock" HOME="$HOME" faketime -f "'@2001-02-03 10:00:00'" "$memora"
check "main screen" term_wait "Current Reminder file>>" 10
term_keys M-m
check "main menu" term_wait "Print Reminders" 5
term_keys p
waited=0
while [ ! -e "$out/job" ] && [ $waited -lt 200 ]; do sleep 0.1; waited=$((waited + 1)); done
check "the job reached the printer" test -e "$out/job"
check "exactly the report's bytes" cmp "$out/job" <(expected)
check "back on the main screen" term_wait "Current Reminder file>>" 5
check "no error box" bash -c "! tmux -L '$TERM_SOCKET' capture-pane -t main -p | grep -qF -- '-Information-'"

# --- without a reachable spooler --------------------------------------------------------
stop_cupsd
rm -f "$out/job"
term_keys M-m
check "main menu again" term_wait "Print Reminders" 5
term_keys p
check "the information box" term_wait "-Information-" 10
check "names the printer error" term_wait " CHECK PRINTER " 2
check "the box goes away and the main screen is back" term_wait_gone "-Information-" 10
check "nothing printed" test ! -e "$out/job"
term_keys Escape
check "memora goes on and quits normally" term_wait "[exited] 0" 10

term_finish
