#!/usr/bin/env bash
# Random keys, raw bytes and resizes from 1 x 1 to 250 x 80 thrown at the sanitizer builds
# of memora (starting on the main screen, the menu, the add dialogue, the edit screen, the
# list, the Reconfigure screens and the help screen) and of the installer. After every
# round the program is alive or has ended normally, with no sanitizer report; at the end
# of each run, back at 80 x 25, memora's main screen is right after Esc and the installer's
# screen stands whole (or the program ended cleanly).
#   RELIABILITY_KEY_ROUNDS    rounds in all (default 48)
#   RELIABILITY_KEYS_PER_RUN  rounds in one run of a program (default 6)
#   MEMORA_SAN_BUILD        the sanitizer build (default build-san in the source folder)
source "$(dirname "$0")/lib.sh"

san=${MEMORA_SAN_BUILD:-$MEMORA_SOURCE/build-san}
if [ ! -x "$san/memora" ] || [ ! -x "$san/bin/install" ]; then
    skip "no sanitizer build at $san (make build-san)"
fi
needs faketime libfaketime
# Every run on Saturday 3 February 2001: the demo file is dated from today, and memora's
# start moves its reminders on from there. The address sanitizer's runtime refuses to start
# behind a preloaded library unless told not to check; libfaketime replaces only the clock's
# calls, none that the runtime intercepts. (Preloading the runtime in front of it instead
# would put it into the shells and tools the programs start, which then hang.)
day='2001-02-03 10:00:00'
san_options=verify_asan_link_order=0:detect_leaks=0
rounds=${RELIABILITY_KEY_ROUNDS:-48}
per_run=${RELIABILITY_KEYS_PER_RUN:-6}
starts=(main menu add edit list reconfig help install)

# A print goes nowhere: a stand-in lp that keeps nothing.
mkdir -p "$TERM_WORK/bin"
printf '#!/bin/sh\ncat >/dev/null\n' >"$TERM_WORK/bin/lp"
cp "$TERM_WORK/bin/lp" "$TERM_WORK/bin/lpr"
chmod +x "$TERM_WORK/bin/lp" "$TERM_WORK/bin/lpr"

KEYS=(Up Down Left Right Enter Enter Escape Tab BSpace Home End PPage NPage IC DC F1 F2
      M-m M-m M-h M-c M-x M-a C-Left y n Y N v V 1 2 5 9 0 a z A Z . / : - " " q)
# Any byte but the terminal's own signal and flow-control characters (Ctrl-C, Ctrl-\,
# Ctrl-Z, Ctrl-S, Ctrl-Q), which the tty driver acts on before the program sees them.
raw_byte() {
    local b
    while :; do
        b=$((RANDOM % 256))
        case $b in 3 | 17 | 19 | 26 | 28) continue ;; esac
        printf '%02x' "$b"
        return
    done
}
random_keys() {
    local n=$((1 + RANDOM % 12)) i
    for ((i = 0; i < n; i++)); do
        case $((RANDOM % 10)) in
            0) tm send-keys -t main -H "$(raw_byte)" 2>/dev/null || true ;;
            1) tm send-keys -t main -l "$(printf '\e[<0;%d;%dM' $((1 + RANDOM % 90)) $((1 + RANDOM % 30)))" ;;
            *) tm send-keys -t main "${KEYS[RANDOM % ${#KEYS[@]}]}" 2>/dev/null || true ;;
        esac
    done
}
random_size() {
    local w h
    case $((RANDOM % 4)) in
        0) w=$((1 + RANDOM % 250)) h=$((1 + RANDOM % 80)) ;;
        1) w=$((1 + RANDOM % 10)) h=$((1 + RANDOM % 5)) ;;
        2) w=$((75 + RANDOM % 10)) h=$((22 + RANDOM % 6)) ;;
        3) w=80 h=25 ;;
    esac
    tm resize-window -t main -x "$w" -y "$h" 2>/dev/null || true
}

# start_run KIND DIR: the program in a fresh session, its stderr, exit status and
# sanitizer logs kept in DIR.
start_run() {
    local kind=$1 dir=$2 prog
    if [ "$kind" = install ]; then
        prog="env HOME=$dir/home ./install"
    else
        prog="$san/memora"
    fi
    end_server
    tm -f /dev/null new-session -d -s main -x 80 -y 25 -c "$dir/run" \
        "env PATH=$TERM_WORK/bin:\$PATH TERM=tmux-256color LANG=C.UTF-8 LC_ALL=C.UTF-8 \
         $(clock_at "$day") ASAN_OPTIONS=log_path=$dir/san:$san_options \
         UBSAN_OPTIONS=log_path=$dir/san:print_stacktrace=1 \
         $prog 2>>$dir/stderr; echo \$? >$dir/status; sleep 600"
    tm set-option -t main remain-on-exit on >/dev/null
    tm set-option -t main window-size manual >/dev/null 2>&1 || true
}

# The program's first screen, then the screen the run starts on.
reach() {
    local kind=$1
    if [ "$kind" = install ]; then
        term_wait "WARNING!!" 15 >/dev/null || return 1
        return 0
    fi
    term_wait "Current Reminder file>>" 15 >/dev/null || return 1
    case $kind in
        main) ;;
        menu) term_keys M-m ;;
        add) term_keys M-m Enter ;;
        edit) term_keys M-m Down Down Down Enter ;;
        list) term_keys M-m Down Down Down Down Enter ;;
        reconfig) term_keys M-m Down Down Down Down Down Down Down Enter ;;
        help) term_keys M-h ;;
    esac
    sleep 0.3
}

# Back at 80 x 25, lets a timed box (information, date error: three seconds each, keys
# typed meanwhile kept) finish, so the keys of the next rounds do not pile up behind it.
settle() {
    local i
    tm resize-window -t main -x 80 -y 25 2>/dev/null || true
    sleep 0.1
    for ((i = 0; i < 80; i++)); do
        [ -e "$1/status" ] && return 0
        term_screen | grep -qE -- "-Information-|-ERROR-" || return 0
        sleep 0.5
    done
}
alive() { [ ! -e "$1/status" ]; }
reports() { find "$1" -maxdepth 1 -name 'san*' | wc -l; }
ended_cleanly() { [ -e "$1/status" ] && [ "$(cat "$1/status")" = 0 ]; }

# At 80 x 25, memora: Esc until the main screen shows (or the program has ended).
main_screen_shown() {
    grep -qF "Current Reminder file>>" <<<"$1" && grep -qF "ALT(M) for Menu" <<<"$1"
}
memora_screen_right() {
    local dir=$1 i screen waited=0
    for ((i = 0; i < 8; )); do
        if ended_cleanly "$dir"; then return 0; fi
        [ -e "$dir/status" ] && return 1
        screen=$(term_screen)
        main_screen_shown "$screen" && return 0
        # The information and date error boxes read no keys for three seconds each, and
        # keys typed meanwhile are kept: a burst of Enter on a date field is many boxes.
        if grep -qE -- "-Information-|-ERROR-" <<<"$screen" && [ "$waited" -lt 120 ]; then
            sleep 0.5
            waited=$((waited + 1))
            continue
        fi
        i=$((i + 1))
        term_keys Escape
        sleep 0.8
    done
    ended_cleanly "$dir"
}

# At 80 x 25, the installer: once its timed lines and pauses are over (the screen still for
# three seconds), one of its screens stands whole: the block with its frame, title and
# shade, or the abort question. Its questions take no Esc and its pauses keep the keys
# typed, so it is judged where it stands.
install_screen_whole() {
    local screen=$1 bar
    bar=$(printf '█%.0s' $(seq 65))
    grep -qF "Press 'V' to verify INSTALL ABORT" <<<"$screen" && return 0
    [ "$(sed -n 2p <<<"$screen")" = "       $bar" ] &&
        sed -n 3p <<<"$screen" | grep -qF "═ MEMORA Installation ═" &&
        [[ "$(sed -n 22p <<<"$screen")" == "       $bar▒▒"* ]]
}
install_screen_right() {
    local dir=$1 i screen last=""
    for ((i = 0; i < 60; i++)); do
        if ended_cleanly "$dir"; then return 0; fi
        [ -e "$dir/status" ] && return 1
        screen=$(term_screen)
        if [ "$screen" = "$last" ]; then
            install_screen_whole "$screen" && return 0
            # Not the installer's: memora, started by the completion screen, on one of its
            # own screens.
            memora_screen_right "$dir" && return 0
            echo "the installer's screen is not whole:" >&2
            return 1
        fi
        last=$screen
        sleep 3
    done
    echo "the installer's screen never stood still" >&2
    return 1
}

screen_right() {
    tm resize-window -t main -x 80 -y 25 2>/dev/null || true
    sleep 0.5
    if [ "$2" = install ]; then install_screen_right "$1"; else memora_screen_right "$1"; fi
}

# make_demo DIR : the demo files, dated from the runs' day.
make_demo() {
    ASAN_OPTIONS=$san_options run_at "$day" "$san/memora_make_demo" "$1" >/dev/null
}

done_rounds=0 crashes=0 bad_end=0 runs=0 quits=0
while [ "$done_rounds" -lt "$rounds" ]; do
    kind=${starts[runs % ${#starts[@]}]}
    runs=$((runs + 1))
    dir="$TERM_WORK/run$runs"
    mkdir -p "$dir/run" "$dir/home"
    if [ "$kind" = install ]; then
        cp "$san/memora" "$san/bin/install" "$dir/run/"
        make_demo "$dir/run"
    else
        make_demo "$dir/run"
        cp "$dir/run/Demo.Dat" "$dir/run/Personal.Dat"
    fi
    start_run "$kind" "$dir"
    if ! reach "$kind"; then
        echo "run $runs ($kind): the first screen did not come" >&2
        crashes=$((crashes + 1))
        continue
    fi
    for ((k = 0; k < per_run && done_rounds < rounds; k++)); do
        random_size
        random_keys
        sleep 0.05
        random_size
        sleep 0.1
        settle "$dir"
        done_rounds=$((done_rounds + 1))
        if [ "$(reports "$dir")" -gt 0 ] || { ! alive "$dir" && ! ended_cleanly "$dir"; }; then
            crashes=$((crashes + 1))
            echo "run $runs ($kind) round $k: crash or sanitizer report" >&2
            cat "$dir"/san* "$dir/stderr" 2>/dev/null | head -30 >&2
            break
        fi
        if ! alive "$dir"; then
            quits=$((quits + 1))
            break
        fi
    done
    if alive "$dir" && ! screen_right "$dir" "$kind"; then
        bad_end=$((bad_end + 1))
        echo "run $runs ($kind): the screen at 80 x 25 is not right at the end" >&2
        term_screen >&2
    fi
    sleep 0.2
    if [ "$(reports "$dir")" -gt 0 ]; then
        crashes=$((crashes + 1))
        cat "$dir"/san* | head -30 >&2
    fi
    tm kill-session -t main 2>/dev/null || true
    rm -rf "$dir"
done

check "no crash and no sanitizer report in $done_rounds rounds ($runs runs)" test "$crashes" -eq 0
check "the screen is right at 80 x 25 at the end of every run" test "$bad_end" -eq 0
echo "FIGURE: keys, raw bytes and resizes (1x1 to 250x80) under the sanitizers: $done_rounds rounds in $runs runs over ${#starts[@]} start screens, $crashes crashes or sanitizer reports, $bad_end wrong final screens, $quits runs ended by the keys themselves (normally)"
term_finish
