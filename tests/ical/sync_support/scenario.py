# The kill test's scenario, on a day of its own (DAY: the test runs every memora-ical of it
# with its clock set to that day, so the dates are to come whenever the test runs):
#   scenario.py day             the day, YYYY-MM-DD
#   scenario.py base N          the table of N reminders a first sync takes out
#   scenario.py changed N       the same table after a day of edits in memora
#   scenario.py phone N         a table of N other reminders (exported as a phone's items)
#   scenario.py foreign DIR N   a phone's items memora holds only in part, into the vdir:
#                               daily series (held as their next occurrence) and weekly
#                               events with an end, two alarms and a location
#   scenario.py edit-vdir DIR   the vdir's own changes: items removed, rewritten
#   scenario.py check-vdir DIR  every item whole and readable (status 1 otherwise)
#   scenario.py snapshot DATA VDIR   the reminders and the items, order-free, to compare
# In `changed` and `edit-vdir`, reminder i is: erased (i % 10 == 0), noted anew (1),
# warned anew (2), temporarily deleted (3) in memora; removed (4 and 1) or rewritten
# (5 and 2) in the vdir, so every kind of step, conflicts included, is in one sync.
# Of the phone's items (j), `changed` erases (j % 4 == 0) and notes anew (j % 8 == 2) the
# occurrences held from the daily series, which go into the series as EXDATEs and changed
# occurrences, and warns anew (j % 4 == 1) and notes anew (3) the weekly events, which are
# rewritten keeping what else they hold.
import datetime
import pathlib
import re
import sys

KINDS = ["OT", "WK", "BW", "MN", "YR", "FR", "OT", "TU"]
# A Monday; the dates run on from it (seven weeks of them for 300 reminders).
DAY = datetime.date(2027, 1, 18)


def day(offset):
    return (DAY + datetime.timedelta(days=offset)).strftime("%-m/%-d/%y")


def reminder(i, note, warn=None, status="ON"):
    kind = KINDS[i % len(KINDS)]
    timed = i % 3 != 0
    time = f"{1 + i % 11}:{(i * 7) % 60:02d}{'AP'[i % 2]}" if timed else ""
    w = warn if warn is not None else (i % 4) * 5 if timed else 0
    return f"{day(1 + i % 50)}|{time}|{w}|{kind}|{status}|{note}||"


def foreign_count(n):
    return max(n // 10, 4)


def foreign_line(j, changed):
    """The reminder memora holds for the phone's item j (after `changed`'s edit), or None."""
    if j % 2 == 0:
        if changed and j % 4 == 0:
            return None
        note = f"Series {j}" + (" edited" if changed and j % 8 == 2 else "")
        return f"{day(j // 2)}|9:15A|0|OT|ON|{note}||"
    warn = 35 if changed and j % 4 == 1 else 20
    note = f"Phone weekly {j}" + (" noted" if changed and j % 4 == 3 else "")
    return f"{day(j % 7)}|6:00P|{warn}|WK|ON|{note}||"


def foreign(d, n):
    for j in range(foreign_count(n)):
        start = (DAY + datetime.timedelta(days=j // 2 if j % 2 == 0 else j % 7)).strftime("%Y%m%d")
        if j % 2 == 0:
            body = (f"DTSTART:{start}T091500\r\nDTEND:{start}T094500\r\nRRULE:FREQ=DAILY\r\n"
                    f"SUMMARY:Series {j}\r\nLOCATION:Room {j}\r\n")
        else:
            body = (f"DTSTART:{start}T180000\r\nDTEND:{start}T190000\r\nRRULE:FREQ=WEEKLY\r\n"
                    f"SUMMARY:Phone weekly {j}\r\nLOCATION:Hall {j}\r\n"
                    "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT20M\r\nDESCRIPTION:x\r\nEND:VALARM\r\n"
                    "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER:-PT1H\r\nEND:VALARM\r\n")
        text = ("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\n"
                f"UID:phone-{j}\r\nDTSTAMP:20261201T000000Z\r\nSEQUENCE:1\r\n{body}"
                "END:VEVENT\r\nEND:VCALENDAR\r\n")
        pathlib.Path(d, f"phone-{j}.ics").write_bytes(text.encode("utf-8"))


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
    if kind == "changed":
        for j in range(foreign_count(n)):
            line = foreign_line(j, kind == "changed")
            if line:
                print(line)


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
    if what == "day":
        print(DAY.isoformat())
    elif what in ("base", "changed", "phone"):
        table(what, int(sys.argv[2]))
    elif what == "foreign":
        foreign(sys.argv[2], int(sys.argv[3]))
    elif what == "edit-vdir":
        edit_vdir(sys.argv[2])
    elif what == "check-vdir":
        check_vdir(sys.argv[2])
    elif what == "snapshot":
        snapshot(sys.argv[2], sys.argv[3])
