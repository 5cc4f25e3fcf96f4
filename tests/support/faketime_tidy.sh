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
