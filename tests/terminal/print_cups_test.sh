#!/usr/bin/env bash
# A real print: a private CUPS server for this test alone (its own folders, listening only
# on a free port of 127.0.0.1) with two queues that write each job to a file. Memora
# prints from the main menu, notes with letters from 128 up among them: the raw queue's
# file must hold exactly the report as UTF-8, and a text printer's queue, whose filter
# reads the job as UTF-8 and writes it in the printer's ISO 8859-1, must come out with
# the same letters. Then the server goes away: the next print shows the printer error in
# the information box and memora goes on.
source "$(dirname "$0")/lib.sh"

for tool in cupsd lpadmin lp lpstat; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
        skip "CUPS is not installed ($tool missing): install the packages cups, cups-client"
    fi
done
PATH="$PATH:/usr/sbin"
cups_bin=$(dirname "$(dirname "$(command -v cupsd)")")/lib/cups
[ -d "$cups_bin" ] || cups_bin=/usr/lib/cups
if [ ! -x "$cups_bin/filter/texttotext" ]; then
    skip "the text printer's filter is missing: install the package cups-filters"
fi

memora="$MEMORA_BUILD/memora"
needs faketime libfaketime
cups="$TERM_WORK/cups"
out="$TERM_WORK/printed"
mkdir -p "$cups"/{spool,cache,state,tmp,logs,bin/backend} "$out" "$TERM_WORK/home"
# Started as root, the server runs its filters and driver tool as its own unprivileged
# user, which must reach its programs and write its temporary files.
chmod go+x "$TERM_WORK" "$cups"
chmod 1777 "$cups/tmp"
# The spooler's messages and the printer's queue depend on nothing of the machine's own.
export HOME="$TERM_WORK/home"
unset PRINTER LPDEST

write_config() {
    cat >"$cups/cupsd.conf" <<EOF
Listen 127.0.0.1:$1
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
}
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

# A port nothing answers on (bash's own connect to 127.0.0.1). Another program may take
# it before cupsd binds it: then cupsd ends, and the next try takes another port.
port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
running() { lpstat -r 2>/dev/null | grep -qx "scheduler is running"; }
for ((try = 0; try < 10; try++)); do
    port=$((20000 + RANDOM % 40000))
    port_taken "$port" && continue
    write_config "$port"
    export CUPS_SERVER="127.0.0.1:$port"
    cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" 2>"$cups/logs/stderr" &
    cupsd_pid=$!
    for ((i = 0; i < 100; i++)); do
        running && break
        kill -0 "$cupsd_pid" 2>/dev/null || break
        sleep 0.1
    done
    running && break
    stop_cupsd
done
if ! running; then
    echo "the private CUPS server did not start:"
    cat "$cups/logs/stderr" "$cups/logs/error_log" 2>/dev/null
    exit 1
fi
# A raw queue passes the bytes through untouched; the text printer's queue (cups-filters'
# generic text-only driver) converts the text to the printer's character set. lpadmin
# warns that raw queues and drivers are deprecated; its messages go to the log unless it
# fails.
make_queue() {
    lpadmin "$@" 2>"$cups/logs/lpadmin" && return 0
    cat "$cups/logs/lpadmin" "$cups/logs/error_log" 2>/dev/null
    return 1
}
check "a raw queue that writes to a file" make_queue -p memora-raw -E -v "tofile:$out/raw" -m raw
check "a text printer's queue in ISO 8859-1" make_queue -p memora-text -E \
    -v "tofile:$out/text" -m drv:///cupsfilters.drv/textonly.ppd -o PrinterEncoding=ISO-8859-1
check "the raw queue is the default printer" lpadmin -d memora-raw

# --- the reminders and the report they make ----------------------------------------------
# Today is Saturday 3 February 2001; yesterday's reminder stays off the report, the
# temporarily deleted one is on it. The notes hold code page 437 letters: e acute 130,
# u umlaut 129, the pound sign 156.
dir="$TERM_WORK/memora"
mkdir -p "$dir"
record() { printf ' %s \r\n 0 \r\n\r\n 0 \r\nOT\r\n%s\r\n%b\r\n\r\n\r\n' "$@"; }
{
    record 36924 ON Yesterday
    record 36932 ON 'Caf\x82 au lait'
    record 36936 TD 'M\x81ller \x9c5'
} >"$dir/Personal.Dat"
printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n' >"$dir/MEMORA.CFG"

dots() { printf "%${1}s" "" | tr ' ' .; }
# The dots follow the notes' length in letters, as the printer lays them out.
expected() {
    printf '\r\n'
    printf ' Day     Date%19s-Note-%25s Ref #  Status\r\n' "" ""
    printf ' %s\r\n' "$(printf '%75s' "" | tr ' ' =)"
    printf ' Sat   2/10/01   Caf\xc3\xa9 au lait%s 2       ON\r\n' "$(dots 36)"
    printf ' Wed   2/14/01   M\xc3\xbcller \xc2\xa35%s 3       TD\r\n' "$(dots 39)"
    printf '\f'
}

term_start "$dir" env CUPS_SERVER="$CUPS_SERVER" HOME="$HOME" faketime -f "'@2001-02-03 10:00:00'" "$memora"
check "main screen" term_wait "Current Reminder file>>" 10

# print_to FILE : Print from the main menu; waits for the job's file.
print_to() {
    local waited=0
    term_keys M-m
    term_wait "Print Reminders" 5 >/dev/null
    term_keys p
    while [ ! -e "$1" ] && [ $waited -lt 200 ]; do sleep 0.1; waited=$((waited + 1)); done
    test -e "$1"
}
no_box() { ! term_screen | grep -qF -- '-Information-'; }
check "the job reached the raw queue" print_to "$out/raw"
check "exactly the report's bytes, as UTF-8" cmp "$out/raw" <(expected)
check "the job is valid UTF-8" iconv -f UTF-8 -t UTF-8 "$out/raw" -o /dev/null
check "back on the main screen" term_wait "Current Reminder file>>" 5
check "no error box" no_box

# The text printer's filter decodes the job as UTF-8 (of a job that is not, it prints
# nothing) and writes e acute as 233, u umlaut as 252, the pound sign as 163.
lpadmin -d memora-text
check "the job reached the text printer's queue" print_to "$out/text"
has_text() { LC_ALL=C grep -qaF -- "$1" "$out/text"; }
check "its filter read the note with e acute" has_text $'Caf\xe9 au lait'
check "and the one with u umlaut and the pound sign" has_text $'M\xfcller \xa35'
check "back on the main screen after the second print" term_wait "Current Reminder file>>" 5
check "no error box after the second print" no_box

# --- without a reachable spooler --------------------------------------------------------
stop_cupsd
rm -f "$out/raw" "$out/text"
term_keys M-m
check "main menu again" term_wait "Print Reminders" 5
term_keys p
check "the information box" term_wait "-Information-" 10
check "names the printer error" term_wait " CHECK PRINTER " 2
check "the box goes away and the main screen is back" term_wait_gone "-Information-" 10
check "nothing printed" test ! -e "$out/raw" -a ! -e "$out/text"
term_keys Escape
check "memora goes on and quits normally" term_wait "[exited] 0" 10

term_finish
