# libfaketime's faketime wrapper keeps a semaphore and a shared clock in /dev/shm named by its
# pid, and removes them only when it ends normally. A wrapper ended by a signal (a tmux
# server killed at a test's end, a kill -9 trial) leaves them behind, and a later wrapper that
# happens to get the same pid fails at once with "faketime: sem_open: File exists". The test
# scripts call tidy_faketime first and last, so those of wrappers that are gone never collide.
tidy_faketime() {
    local f pid
    for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
        [ -O "$f" ] || continue
        pid=${f##*_}
        [ -d "/proc/$pid" ] || rm -f "$f" 2>/dev/null || true
    done
}
