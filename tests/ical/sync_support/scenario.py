# The kill test's scenario, relative to today so that no fake clock is needed:
#   scenario.py base N          the table of N reminders a first sync takes out
#   scenario.py changed N       the same table after a day of edits in memora
#   scenario.py phone N         a table of N other reminders (exported as a phone's items)
#   scenario.py edit-vdir DIR   the vdir's own changes: items removed, rewritten
#   scenario.py check-vdir DIR  every item whole and readable (status 1 otherwise)
#   scenario.py snapshot DATA VDIR   the reminders and the items, order-free, to compare
# In `changed` and `edit-vdir`, reminder i is: erased (i % 10 == 0), noted anew (1),
# warned anew (2), temporarily deleted (3) in memora; removed (4 and 1) or rewritten
# (5 and 2) in the vdir, so every kind of step, conflicts included, is in one sync.
import datetime
import pathlib
import re
import sys

KINDS = ["OT", "WK", "BW", "MN", "YR", "FR", "OT", "TU"]


def day(offset):
    return (datetime.date.today() + datetime.timedelta(days=offset)).strftime("%-m/%-d/%y")


def reminder(i, note, warn=None, status="ON"):
    kind = KINDS[i % len(KINDS)]
    timed = i % 3 != 0
    time = f"{1 + i % 11}:{(i * 7) % 60:02d}{'AP'[i % 2]}" if timed else ""
    w = warn if warn is not None else (i % 4) * 5 if timed else 0
    return f"{day(1 + i % 50)}|{time}|{w}|{kind}|{status}|{note}||"


def table(kind, n):
    for i in range(n):
        if kind == "phone":
            print(reminder(i + 7, f"Phone {i}"))
            continue
        r = i % 10
        if kind == "changed":
            if r == 0:
                continue
            if r == 1:
                print(reminder(i, f"Base {i} edited"))
                continue
            if r == 2:
                print(reminder(i, f"Base {i}", warn=45))
                continue
            if r == 3:
                print(reminder(i, f"Base {i}", status="TD"))
                continue
        print(reminder(i, f"Base {i}"))
    if kind == "changed":
        for j in range(n // 5):
            print(reminder(j + 3, f"New {j}"))


def summary(text):
    m = re.search(r"^SUMMARY:(.*?)\r?$", text, re.M)
    return m.group(1) if m else None


def edit_vdir(d):
    for p in sorted(pathlib.Path(d).glob("*.ics")):
        text = p.read_bytes().decode("utf-8")
        m = re.fullmatch(r"Base (\d+)", summary(text) or "")
        if not m:
            continue
        r = int(m.group(1)) % 10
        if r in (4, 1):
            p.unlink()
        elif r in (5, 2):
            p.write_bytes(text.replace("SUMMARY:Base", "SUMMARY:Phone's Base").encode("utf-8"))


def check_vdir(d):
    import icalendar
    bad = 0
    for p in pathlib.Path(d).glob("*.ics"):
        data = p.read_bytes()
        try:
            cal = icalendar.Calendar.from_ical(data)
            if not data.endswith(b"END:VCALENDAR\r\n") or not cal.walk("VEVENT"):
                raise ValueError("no whole event")
        except Exception as e:
            print(f"broken item {p.name}: {e}")
            bad += 1
    sys.exit(1 if bad else 0)


def snapshot(data, vdir):
    lines = pathlib.Path(data, "Personal.Dat").read_bytes().decode("cp437").split("\r\n")
    recs = sorted("|".join(lines[i:i + 9]) for i in range(0, len(lines) - 8, 9))
    print("\n".join("R " + r for r in recs))
    for p in sorted(pathlib.Path(vdir).glob("*.ics")):
        body = re.sub(r"DTSTAMP:[^\r\n]*\r\n", "", p.read_bytes().decode("utf-8"))
        print("I " + p.name + " " + body.replace("\r\n", "\\n"))


if __name__ == "__main__":
    what = sys.argv[1]
    if what in ("base", "changed", "phone"):
        table(what, int(sys.argv[2]))
    elif what == "edit-vdir":
        edit_vdir(sys.argv[2])
    elif what == "check-vdir":
        check_vdir(sys.argv[2])
    elif what == "snapshot":
        snapshot(sys.argv[2], sys.argv[3])
