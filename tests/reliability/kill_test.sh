#!/usr/bin/env bash
# kill -9 at random moments while the driver saves the reminder file, MEMORA.CFG and
# ActFile.Dat over and over through the program's own code: every file that survives is
# byte for byte the old or the new content, and the temporary file an interrupted save
# leaves is gone after the next start-up.
#   RELIABILITY_KILL_TRIALS  trials per file (default 40)
source "$(dirname "$0")/lib.sh"

trials=${RELIABILITY_KILL_TRIALS:-40}
total=0 torn=0 left=0 swept=0
for kind in rem cfg act; do
    dir="$REL_WORK/$kind"
    mkdir -p "$dir"
    name=$(kind_file "$kind")
    "$DRIVER" expect "$kind" 0 >"$REL_WORK/$kind.0"
    "$DRIVER" expect "$kind" 1 >"$REL_WORK/$kind.1"
    "$DRIVER" save-once "$dir" "$kind" 0 >/dev/null
    for ((i = 0; i < trials; i++)); do
        "$DRIVER" save-loop "$dir" "$kind" &
        pid=$!
        # From the start of the process to tens of saves in: every phase of a save.
        sleep "0.$(printf '%03d' $((RANDOM % 60)))"
        kill -KILL "$pid"
        wait "$pid" 2>/dev/null || true
        total=$((total + 1))
        if ! cmp -s "$dir/$name" "$REL_WORK/$kind.0" && ! cmp -s "$dir/$name" "$REL_WORK/$kind.1"; then
            torn=$((torn + 1))
            cp "$dir/$name" "$REL_WORK/torn-$kind-$i" 2>/dev/null || true
            echo "torn $kind file after trial $i" >&2
        fi
        if [ "$(leftovers "$dir")" -gt 0 ]; then
            left=$((left + 1))
            # The next start sweeps it (in a copy: a start-up sorts and rewrites the file).
            rm -rf "$REL_WORK/start"
            cp -a "$dir" "$REL_WORK/start"
            "$DRIVER" start "$REL_WORK/start" >/dev/null || true
            if [ "$(leftovers "$REL_WORK/start")" -eq 0 ]; then swept=$((swept + 1)); fi
            # The next save of the killed loop's successor clears it anyway; keep the
            # trials independent.
            find "$dir" -maxdepth 1 -name '.*.memora-tmp' -delete
        fi
    done
done

rel_check "every survivor is the old or the new content ($total trials)" test "$torn" -eq 0
rel_check "every leftover temporary file is swept at the next start ($left found)" test "$swept" -eq "$left"
figure "kill -9 during saves: $total trials (reminder file, MEMORA.CFG, ActFile.Dat), $torn torn, $left left a temporary file, $swept of them swept at the next start"
rel_finish
