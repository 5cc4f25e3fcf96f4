#!/usr/bin/python3
"""A sign that a watcher has read a file as it now is, for the tests that must know it has
seen each state of a file before they write the next (notify_test.sh's damaged files).

    read_watch.py FILE [SECONDS]

Watches FILE's folder with inotify and prints "ready" once the watch is there; then waits
for FILE to be closed after a write, and after that to be opened and closed by a reader
(this script opens nothing in the folder, so the reader is the watcher). An open begun
before the write was closed does not count: it may have read the file half written.
Status 0 once that has happened, 1 if SECONDS (default 10) pass first.
"""
import ctypes
import os
import select
import struct
import sys
import time

IN_CLOSE_WRITE = 0x00000008
IN_CLOSE_NOWRITE = 0x00000010
IN_OPEN = 0x00000020
HEADER = struct.Struct("iIII")  # wd, mask, cookie, len (then the name, NUL-padded)


def events(fd):
    data = os.read(fd, 65536)
    at = 0
    while at < len(data):
        _, mask, _, size = HEADER.unpack_from(data, at)
        name = data[at + HEADER.size:at + HEADER.size + size].rstrip(b"\0").decode()
        at += HEADER.size + size
        yield mask, name


def main():
    path = sys.argv[1]
    limit = float(sys.argv[2]) if len(sys.argv) > 2 else 10.0
    folder, name = os.path.split(os.path.abspath(path))
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(os.O_CLOEXEC)
    if fd < 0 or libc.inotify_add_watch(fd, folder.encode(),
                                        IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_OPEN) < 0:
        sys.exit(f"read_watch.py: inotify: {os.strerror(ctypes.get_errno())}")
    print("ready", flush=True)
    # The steps in order: the writer's close, then a reader's open, then its close.
    wanted = [IN_CLOSE_WRITE, IN_OPEN, IN_CLOSE_NOWRITE]
    deadline = time.monotonic() + limit
    while wanted:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([fd], [], [], left)[0]:
            print(f"read_watch.py: {path} was not read after its write", file=sys.stderr)
            return 1
        for mask, got in events(fd):
            if got != name:
                continue
            if mask & IN_CLOSE_WRITE:
                wanted = [IN_OPEN, IN_CLOSE_NOWRITE]  # a later write starts it over
            elif wanted and mask & wanted[0]:
                wanted.pop(0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
