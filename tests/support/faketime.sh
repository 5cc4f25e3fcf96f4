# Fake clocks for the test scripts, sourced by each script family's lib.sh.
#
# No test reads today's date: a program whose output, files or screens depend on the day
# gets a clock started at a fixed moment, which then runs on.
#   FAKETIME_LIB          libfaketime's library (empty where it is missing)
#   run_at AT COMMAND...  COMMAND with its clock started at AT ('YYYY-MM-DD hh:mm:ss', local
#                         time), the library preloaded into it with no faketime wrapper in
#                         between (a wrapper started from a shell that itself runs under
#                         libfaketime, as under scripts/test-on-days.sh, may fail with
#                         "sem_open: File exists"). A run to be killed is started the same
#                         way but as a plain command (LD_PRELOAD=… FAKETIME=@… PROGRAM &),
#                         so that $! is the program's pid, not a subshell's.
#   clock_at AT           the same as a command prefix in text, for a command line that a
#                         shell of tmux's reads (term_start); the program keeps its own pid.
FAKETIME_LIB=${FAKETIME_LIB:-$(ls /usr/lib/*/faketime/libfaketime.so.1 2>/dev/null | head -n 1)}
run_at() {
    local at=$1
    shift
    LD_PRELOAD="$FAKETIME_LIB" FAKETIME="@$at" "$@"
}
clock_at() { echo "env LD_PRELOAD=$FAKETIME_LIB FAKETIME='@$1'"; }

# libfaketime keeps a semaphore and a shared clock in /dev/shm named by a pid: the faketime
# wrapper removes its pair only when it ends normally, and the library preloaded without the
# wrapper leaves its own behind. A later wrapper that happens to get the same pid fails at
# once with "faketime: sem_open: File exists". The test scripts call tidy_faketime first and
# last, so those of processes that are gone never collide. Besides the user's own, it takes
# those of nobody, the user the scripts run a program as (setpriv) to be refused a write.
tidy_faketime() {
    local f pid
    for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
        [ -e "$f" ] || continue
        [ -O "$f" ] || [ "$(stat -c %U "$f")" = nobody ] || continue
        pid=${f##*_}
        [ -d "/proc/$pid" ] || rm -f "$f" 2>/dev/null || true
    done
}
