#!/usr/bin/env bash
# Real refusals of a save: a full file system, a read-only mount, an immutable file and an
# immutable directory, a non-root user on a read-only file and on a read-only directory,
# a directory where ActFile.Dat should be. Each gives its numbered error in the
# information box, the old file stays whole, and the program goes on and can quit.
# Needs root (mount, chattr, setpriv); skips cleanly without it.
source "$(dirname "$0")/lib.sh"

memora="$MEMORA_BUILD/memora"
if [ "$(id -u)" -ne 0 ]; then
    skip "these refusals need root (mount, chattr, setpriv)"
fi
needs faketime libfaketime
chmod 755 "$TERM_WORK"
MOUNTS=()
cleanup_mounts() {
    local m
    for m in "${MOUNTS[@]}"; do umount "$m" 2>/dev/null || true; done
    chattr -R -i "$TERM_WORK" 2>/dev/null || true
    term_cleanup
}
trap cleanup_mounts EXIT

cfg() { printf ' 11 \r\n 1 \r\n 0 \r\n 3 \r\n 0 \r\n 1 \r\n 12 \r\n 0 \r\n'; }
# Every run is on Friday 1 September 2028; the reminders are due on the Monday after.
on_date=$(clock_at '2028-09-01 10:00:00')
# A reminder file in LF-only lines: the first redraw saves it in CR LF, so starting
# memora is enough to make a real write.
reminders() { printf ' 47000 \n 0 \n\n 0 \nOT\nON\nA reminder that must survive\n\n\n'; }
fill_dir() {
    local d=$1
    mkdir -p "$d"
    cfg >"$d/MEMORA.CFG"
    reminders >"$d/Personal.Dat"
    cp "$d/Personal.Dat" "$d.orig"
}

# refused NAME DIR MESSAGE [PREFIX...]: memora started (by PREFIX, e.g. setpriv) in DIR
# shows MESSAGE in the information box, reaches the main screen, quits with Esc, and
# Personal.Dat is as it was.
refused() {
    local name=$1 dir=$2 message=$3
    shift 3
    tm kill-session -t main 2>/dev/null || true
    term_start "$dir" "$@" "$on_date" "$memora"
    check "$name: the information box says$message" term_wait "$message" 10
    check "$name: it is the information box" term_wait "-Information-" 2
    check "$name: the program goes on to the main screen" term_wait_gone "-Information-" 8
    check "$name: main screen" term_wait "Current Reminder file>>" 3
    term_keys Escape
    check "$name: quits normally" term_wait "[exited] 0" 10
    check "$name: the old file is whole" cmp -s "$dir/Personal.Dat" "$dir.orig"
    check "$name: no temporary file left" test -z "$(find "$dir" -maxdepth 1 -name '.*memora-tmp')"
}

# --- a full file system -----------------------------------------------------------------
full="$TERM_WORK/full"
mkdir -p "$full"
if mount -t tmpfs -o size=16k tmpfs "$full" 2>/dev/null; then
    MOUNTS+=("$full")
    fill_dir "$full"
    head -c 65536 /dev/zero >"$full/filler" 2>/dev/null || true
    refused "full disk" "$full" " DISK FULL "
else
    echo "ok - full disk # SKIP mount is not permitted here"
fi

# --- a read-only mount --------------------------------------------------------------------
ro="$TERM_WORK/ro"
mkdir -p "$ro"
if mount -t tmpfs -o size=1m tmpfs "$ro" 2>/dev/null; then
    MOUNTS+=("$ro")
    fill_dir "$ro"
    mount -o remount,ro "$ro"
    refused "read-only mount" "$ro" " DISK WRITE PROTECT "
else
    echo "ok - read-only mount # SKIP mount is not permitted here"
fi

# --- chattr +i on the file, then on the directory ----------------------------------------------
if chattr +i "$TERM_WORK" 2>/dev/null && chattr -i "$TERM_WORK"; then
    imm="$TERM_WORK/immutable-file"
    fill_dir "$imm"
    chattr +i "$imm/Personal.Dat"
    refused "immutable file" "$imm" " PATH/FILE ACCESS ERROR "
    chattr -i "$imm/Personal.Dat"

    immd="$TERM_WORK/immutable-dir"
    fill_dir "$immd"
    chattr +i "$immd"
    refused "immutable directory" "$immd" " PATH/FILE ACCESS ERROR "
    chattr -i "$immd"
else
    echo "ok - immutable file and directory # SKIP chattr is not supported on this file system"
fi

# --- a user who may not write: a read-only file, a read-only directory ------------------------------
user_ro="$TERM_WORK/user-ro-file"
fill_dir "$user_ro"
chown -R nobody "$user_ro"
chmod 444 "$user_ro/Personal.Dat"
refused "read-only file for nobody" "$user_ro" " PATH/FILE ACCESS ERROR " \
    setpriv --reuid=nobody --regid=nogroup --clear-groups

user_rodir="$TERM_WORK/user-ro-dir"
fill_dir "$user_rodir"
chown -R nobody "$user_rodir"
chmod 555 "$user_rodir"
refused "read-only directory for nobody" "$user_rodir" " PATH/FILE ACCESS ERROR " \
    setpriv --reuid=nobody --regid=nogroup --clear-groups
chmod 755 "$user_rodir"

# --- a directory where ActFile.Dat should be: Select Reminder File cannot record the choice ---
actdir="$TERM_WORK/actfile-dir"
fill_dir "$actdir"
printf ' 47000 \r\n 0 \r\n\r\n 0 \r\nOT\r\nON\r\nA business reminder\r\n\r\n\r\n' >"$actdir/Business.Dat"
mkdir "$actdir/ActFile.Dat"
tm kill-session -t main 2>/dev/null || true
term_start "$actdir" "$on_date" "$memora"
term_wait "Current Reminder file>>" 10 >/dev/null
term_keys M-m
term_wait "Menu Exit" 5 >/dev/null
term_text s
term_wait "Business" 5 >/dev/null
term_text b
check "ActFile.Dat a directory: the information box" term_wait " PATH/FILE ACCESS ERROR " 10
check "ActFile.Dat a directory: the program goes on" term_wait_gone "-Information-" 8
term_keys Escape
check "ActFile.Dat a directory: quits normally" term_wait "[exited] 0" 10
check "ActFile.Dat a directory: still a directory" test -d "$actdir/ActFile.Dat"
check "ActFile.Dat a directory: the reminder files are whole" \
    grep -q "A business reminder" "$actdir/Business.Dat"
term_finish
