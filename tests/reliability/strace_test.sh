#!/usr/bin/env bash
# One save of each file (reminder file, MEMORA.CFG, ActFile.Dat) under strace:
#  - the durable order read from the trace: exclusive create of the temporary file, its
#    writes, fsync, close, the rename over the old file, and an fsync of the directory;
#  - SIGKILL at every call of openat, write, fsync, close, rename and unlink that the save
#    makes: the file is the old or the new content, and a start-up sweeps what is left;
#  - an error injected at every call of the save, once and from there on: either the file
#    is saved, or the save reports the error's number with the old file whole and no
#    temporary file left.
source "$(dirname "$0")/lib.sh"

needs strace
strace -o /dev/null -e inject=getpid:error=EPERM:when=1 true 2>/dev/null ||
    skip "strace cannot trace here (ptrace not permitted)"

# A sanitizer build's leak checker cannot run under ptrace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

SYSCALLS=(openat write fsync close rename unlink)
TRACED=openat,write,fsync,close,rename,unlink,access
# Errors to inject into each call, and the run-time error number each must give.
declare -A ERRORS=(
    [write]="ENOSPC EDQUOT EIO" [fsync]="EIO ENOSPC" [close]="EIO"
    [openat]="EACCES EROFS EMFILE" [rename]="EACCES EIO EISDIR"
)
declare -A NUMBER=([ENOSPC]=61 [EDQUOT]=61 [EIO]=57 [EACCES]=75 [EROFS]=70 [EMFILE]=67 [EISDIR]=75)

points=0 bad=0 kills=0 injected=0 saved_through=0 reported=0 leftover_runs=0 swept=0

# reset KIND DIR: the old content on disk, nothing else.
reset() {
    rm -rf "$2"
    mkdir -p "$2"
    "$DRIVER" save-once "$2" "$1" 0 >/dev/null
}
is_old() { cmp -s "$dir/$name" "$REL_WORK/$kind.0"; }
is_new() { cmp -s "$dir/$name" "$REL_WORK/$kind.1"; }

# calls_in_save TRACE SYSCALL: the indices (from 1, as strace's when= counts them) of the
# save's own calls between its two markers: those on the files and descriptors it opens
# (a sanitizer build's runtime makes calls of its own in between, on other descriptors).
calls_in_save() {
    awk -v sc="$2" '
        /\.reliability-save-begin/ { inside = 1 }
        /\.reliability-save-end/ { inside = 0 }
        $0 ~ "^" sc "\\(" {
            n++
            if (!inside) next
            split($0, a, /[(,)]/)
            fd = a[2]
            if (sc == "openat") { print n }
            else if (sc == "rename" || sc == "unlink") { if ($0 ~ /memora-tmp/) print n }
            else if (fd in ours) print n
        }
        inside && /^openat\(/ && $NF ~ /^[0-9]+$/ { ours[$NF] = 1 }
        inside && /^close\(/ { split($0, c, /[()]/); delete ours[c[2]] }' "$1"
}

# durable_order TRACE: the save's calls in order, checked against the one safe order.
durable_order() {
    awk '
        /\.reliability-save-begin/ { inside = 1; next }
        /\.reliability-save-end/ { inside = 0 }
        !inside { next }
        /^unlink\(.*memora-tmp/ && !created { next }   # a leftover of an earlier save
        /^openat\(.*memora-tmp.*O_CREAT\|O_EXCL/ { fd = $NF; created = 1; seq = seq " create"; next }
        /^openat\(.*O_DIRECTORY/ { dfd = $NF; seq = seq " diropen"; next }
        /^openat\(.*O_RDONLY/ { rfd = $NF; seq = seq " readold"; next }   # compares the old bytes
        # Calls on descriptors the save did not open are a sanitizer runtime'"'"'s own.
        /^(write|fsync|close)\(/ { split($0, a, /[(,)]/); if (a[2] != fd && a[2] != dfd && a[2] != rfd) next }
        /^write\(/ { split($0, a, /[(,]/); seq = seq (a[2] == fd ? " write" : " write?"); next }
        /^fsync\(/ { split($0, a, /[()]/);
                     seq = seq (a[2] == fd ? " fsync" : a[2] == dfd ? " dirfsync" : " fsync?"); next }
        /^close\(/ { split($0, a, /[()]/);
                     if (a[2] == fd) { seq = seq " close"; fd = "" }
                     else if (a[2] == dfd) { seq = seq " dirclose"; dfd = "" }
                     else if (a[2] == rfd) { seq = seq " readclose"; rfd = "" }
                     else seq = seq " close?"; next }
        /^rename\(.*memora-tmp/ { seq = seq " rename"; next }
        { seq = seq " other" }
        END { gsub(/( write)+/, " write", seq); sub(/^ readold readclose/, "", seq); print seq }' "$1"
}

for kind in rem cfg act; do
    name=$(kind_file "$kind")
    dir="$REL_WORK/$kind"
    "$DRIVER" expect "$kind" 0 >"$REL_WORK/$kind.0"
    "$DRIVER" expect "$kind" 1 >"$REL_WORK/$kind.1"

    reset "$kind" "$dir"
    trace="$REL_WORK/$kind.trace"
    strace -o "$trace" -e trace="$TRACED" -e signal=none "$DRIVER" save-once "$dir" "$kind" 1 >/dev/null
    rel_check "$kind: the reference save saved" is_new
    order=$(durable_order "$trace")
    rel_check "$kind: durable order (got:$order)" \
        test "$order" = " create write fsync close rename diropen dirfsync dirclose"

    # A save that is found to make none of these calls would leave nothing to check.
    missing=""
    for sc in "${SYSCALLS[@]}"; do
        calls=$(calls_in_save "$trace" "$sc")
        [ -n "$calls" ] || [ "$sc" = unlink ] || missing="$missing $sc"
        for n in $calls; do
            # SIGKILL at this call.
            reset "$kind" "$dir"
            # In the background: the shell reports no "Killed" for it.
            strace -o /dev/null -e trace="$sc" -e inject="$sc:signal=SIGKILL:when=$n" \
                "$DRIVER" save-once "$dir" "$kind" 1 >/dev/null 2>&1 &
            wait $! 2>/dev/null || true
            points=$((points + 1)) kills=$((kills + 1))
            if ! is_old && ! is_new; then
                bad=$((bad + 1))
                echo "$kind: killed at $sc #$n: neither old nor new" >&2
            fi
            if [ "$(leftovers "$dir")" -gt 0 ]; then
                leftover_runs=$((leftover_runs + 1))
                "$DRIVER" start "$dir" >/dev/null || true
                if [ "$(leftovers "$dir")" -eq 0 ]; then swept=$((swept + 1)); fi
            fi

            # Errors at this call: once, and from here on.
            for err in ${ERRORS[$sc]:-}; do
                for when in "$n" "$n+"; do
                    reset "$kind" "$dir"
                    set +e
                    strace -o /dev/null -e trace="$sc" -e inject="$sc:error=$err:when=$when" \
                        "$DRIVER" save-once "$dir" "$kind" 1 >/dev/null 2>&1
                    status=$?
                    set -e
                    points=$((points + 1)) injected=$((injected + 1))
                    left=$(leftovers "$dir")
                    if [ "$status" -eq 0 ] && is_new && [ "$left" -eq 0 ]; then
                        saved_through=$((saved_through + 1))
                    elif [ "$status" -eq $((100 + NUMBER[$err])) ] && is_old && [ "$left" -eq 0 ]; then
                        reported=$((reported + 1))
                    else
                        bad=$((bad + 1))
                        echo "$kind: $err at $sc when=$when: status $status, old $(is_old && echo yes || echo no), new $(is_new && echo yes || echo no), $left temporary file(s)" >&2
                    fi
                done
            done
        done
    done
    rel_check "$kind: every openat, write, fsync, close and rename is a point${missing:+ (none at:$missing)}" \
        test -z "$missing"
done

rel_check "every injected point is old-or-new with the right number ($points points)" test "$bad" -eq 0
rel_check "every temporary file a kill left is swept at the next start" test "$swept" -eq "$leftover_runs"
figure "strace, one save of each of the three files: $kills SIGKILL points (every openat, write, fsync, close, rename and unlink of the save), $injected injected errors (once and persistent); $reported reported with the right number and the old file whole, $saved_through saved through (calls whose failure the save may ignore), $bad wrong; $leftover_runs kills left a temporary file, $swept swept at the next start"
rel_finish
