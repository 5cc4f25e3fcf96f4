# Shared helpers for the real-terminal tests. Each test sources this file, calls
# term_start once and relies on the EXIT trap to end its private tmux server.
#   MEMORA_BUILD   the build folder with the programs (set by CTest)
#   MEMORA_SOURCE  the source folder
set -euo pipefail

: "${MEMORA_BUILD:?set by ctest}"
: "${MEMORA_SOURCE:=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}"

source "$MEMORA_SOURCE/tests/support/needs.sh"
source "$MEMORA_SOURCE/tests/support/faketime.sh"
needs tmux
tidy_faketime

TERM_SOCKET="memora-$(basename "$0" .sh)-$$"
TERM_WORK="$(mktemp -d "${TMPDIR:-/tmp}/memora-term-XXXXXX")"
FAILURES=0

term_cleanup() {
    tmux -L "$TERM_SOCKET" kill-server 2>/dev/null || true
    rm -rf "$TERM_WORK"
    tidy_faketime
}
trap term_cleanup EXIT

tm() { tmux -L "$TERM_SOCKET" "$@"; }

# term_start DIR COMMAND... : starts COMMAND in DIR in an 80 x 25 window.
term_start() {
    local dir=$1
    shift
    server_settled
    tm -f /dev/null new-session -d -s main -x 80 -y 25 -c "$dir" \
        "env TERM=${TERM_TYPE:-tmux-256color} LANG=${TERM_LANG:-C.UTF-8} LC_ALL=${TERM_LANG:-C.UTF-8} $*; echo '[exited]' \$?; sleep 600"
    tm set-option -t main remain-on-exit on >/dev/null
    TERM_SERVER_PID=$(tm display-message -p '#{pid}')
}

# server_settled : waits while this test's server is on its way out. A server ends by itself
# once its last session has (kill-session, a program that ended), and it stops answering
# before it is gone: a new-session in between reaches the dying server and fails with
# "server exited unexpectedly" on a busy machine. A server that holds a session is left
# alone. (The socket file stays after the server, so its process is what is watched.)
TERM_SERVER_PID=""
server_settled() {
    local i
    for ((i = 0; i < 200; i++)); do
        [ -n "$TERM_SERVER_PID" ] && kill -0 "$TERM_SERVER_PID" 2>/dev/null || return 0
        [ -n "$(tm list-sessions 2>/dev/null)" ] && return 0
        sleep 0.05
    done
}

# end_server : ends this test's tmux server and waits until it is gone, so the next
# term_start gets a new one.
end_server() {
    TERM_SERVER_PID=$(tm display-message -p '#{pid}' 2>/dev/null || true)
    tm kill-server 2>/dev/null || true
    server_settled
}

# term_keys KEY... : tmux send-keys names (Escape, Up, M-m, ...) or literal text with -l.
term_keys() { tm send-keys -t main "$@"; }
term_text() { tm send-keys -t main -l "$1"; }

# The screen as plain text, or with colours (-e).
term_screen() { tm capture-pane -t main -p "$@"; }
term_line() { term_screen | sed -n "${1}p"; }

# term_wait TEXT [SECONDS] : waits until TEXT shows on the screen.
term_wait() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if term_screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    echo "timed out waiting for: $text" >&2
    term_screen >&2
    return 1
}

# term_wait_gone TEXT [SECONDS]
term_wait_gone() {
    local text=$1 limit=${2:-10} i
    for ((i = 0; i < limit * 20; i++)); do
        if ! term_screen | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    echo "timed out waiting for this to go: $text" >&2
    term_screen >&2
    return 1
}

# term_read_cells: the SGR state tmux holds for every cell of the screen, from
# capture-pane -e (which carries its state from one line to the next):
# CELL[row,col]="fg bg blink bold".
declare -gA CELL
term_read_cells() {
    local fg=39 bg=49 blink=0 bold=0 row=0 line i n ch params p
    local -a ps
    CELL=()
    while IFS= read -r line; do
        row=$((row + 1))
        local col=0
        i=0
        n=${#line}
        while ((i < n)); do
            ch=${line:i:1}
            if [ "$ch" = $'\e' ] && [ "${line:i+1:1}" = "[" ]; then
                params=${line:i+2}
                params=${params%%m*}
                i=$((i + 3 + ${#params}))
                IFS=';' read -ra ps <<<"${params:-0}"
                for p in "${ps[@]}"; do
                    case $p in
                        0 | "") fg=39 bg=49 blink=0 bold=0 ;;
                        1) bold=1 ;;
                        22) bold=0 ;;
                        5) blink=1 ;;
                        25) blink=0 ;;
                        3[0-9] | 9[0-7]) fg=$p ;;
                        4[0-9] | 10[0-7]) bg=$p ;;
                    esac
                done
                continue
            fi
            i=$((i + 1))
            case $ch in $'\x0e' | $'\x0f') continue ;; esac
            col=$((col + 1))
            CELL[$row,$col]="$fg $bg $blink $bold"
        done
    done < <(term_screen -e)
}
# term_cell_colour ROW COL: that cell's colours as "fg bg".
term_cell_colour() {
    term_read_cells
    local v=${CELL[$1,$2]:-none}
    echo "${v% * *}"
}

# term_wait_for SECONDS COMMAND... : waits until COMMAND succeeds, for the moment it stands
# for rather than for a fixed pause; shows the screen if it never does.
term_wait_for() {
    local end=$((${EPOCHREALTIME//[.,]/} + $1 * 1000000))
    shift
    until "$@"; do
        if ((${EPOCHREALTIME//[.,]/} >= end)); then
            term_screen >&2
            return 1
        fi
        sleep 0.05
    done
}

# What memora shows and keeps depends on the day it runs (its start moves repeating
# reminders on and drops old copies, its main screen shows today and the list from three
# days back), so every run of it here starts its clock at a fixed moment: through the
# faketime wrapper, or clock_at and run_at (tests/support/faketime.sh).

# check NAME CONDITION... : runs the condition, reports, and counts failures.
check() {
    local name=$1
    shift
    if "$@"; then
        echo "ok - $name"
    else
        echo "not ok - $name"
        FAILURES=$((FAILURES + 1))
    fi
}

term_finish() {
    if [ "$FAILURES" -ne 0 ]; then
        echo "$FAILURES check(s) failed"
        exit 1
    fi
    echo "all checks passed"
}
