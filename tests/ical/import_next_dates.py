"""What python-dateutil and python's icalendar (no code of ours) say of a calendar file, to
check memora-ical import against.

  import_next_dates.py next FILE.ics TODAY < import-output
      each event's first occurrence from TODAY on (its start, RRULE, RDATE less EXDATE),
      compared with the date and time the import gave it; prints the mismatches.
  import_next_dates.py series FILE.ics TODAY DAYS TITLE... < agenda-output
      for each event of these titles, its dates within DAYS days from TODAY, compared
      with the agenda's (memora's own rules); prints the mismatches.

Runs on /usr/bin/python3 (Debian's dateutil and icalendar). Floating and all-day events
only: the comparison is of local dates as written.
"""
import datetime as dt
import re
import sys

import icalendar
from dateutil.rrule import rrulestr, rruleset


def occurrences(event):
    start = event.decoded("DTSTART")
    timed = isinstance(start, dt.datetime)
    first = start if timed else dt.datetime.combine(start, dt.time())
    rs = rruleset()
    rs.rdate(first)
    rules = event.get("RRULE")
    for rule in rules if isinstance(rules, list) else ([rules] if rules else []):
        rs.rrule(rrulestr(rule.to_ical().decode(), dtstart=first, ignoretz=True))
    exdates = event.get("EXDATE")
    for ex in exdates if isinstance(exdates, list) else ([exdates] if exdates else []):
        for d in ex.dts:
            when = d.dt if isinstance(d.dt, dt.datetime) else dt.datetime.combine(d.dt, dt.time())
            rs.exdate(when.replace(tzinfo=None))
    return rs, timed


def time_text(t):
    """memora's 12-hour form: 0:30A, 9:15A, 12:00P, 7:00P."""
    h, m = t.hour, t.minute
    suffix = "P" if h >= 12 else "A"
    if h > 12:
        h -= 12
    return f"{h}:{m:02d}{suffix}"


def short_date(d):
    return f"{d.month}/{d.day}/{d.year % 100:02d}"


def events(path):
    with open(path, "rb") as f:
        cal = icalendar.Calendar.from_ical(f.read())
    return {str(e["SUMMARY"]): e for e in cal.walk("VEVENT")}


def check_next(path, today):
    added = re.compile(r'^(?:would add|added)[^:]*: .*? (?:on|from) (\d+/\d+/\d+)(?: (\d+:\d\d[AP]))?'
                       r'(?:, warning \d+ minutes)? "(.*)"$')
    skipped = re.compile(r'^skipped \(.*\): "(.*)" \(line \d+\)$')
    seen = {}
    for line in sys.stdin:
        line = line.rstrip("\n")
        m = added.match(line)
        if m:
            seen[m.group(3)] = (m.group(1), m.group(2) or "")
        m = skipped.match(line)
        if m:
            seen[m.group(1)] = None
    bad = 0
    for title, event in events(path).items():
        rs, timed = occurrences(event)
        nxt = rs.after(today, inc=True)
        want = None if nxt is None else (short_date(nxt), time_text(nxt) if timed else "")
        got = seen.get(title, "missing")
        if got != want:
            print(f"{title}: dateutil {want}, import {got}")
            bad += 1
    return bad


def check_series(path, today, days, titles):
    listed = {}
    for line in sys.stdin:
        line = line.rstrip("\n")
        day = dt.datetime.strptime(line[4:16].strip().replace(",", ""), "%b %d %Y")
        title = line[26:].rstrip()
        if title.endswith(" *"):
            title = title[:-2]
        listed.setdefault(title, []).append(day.date())
    bad = 0
    end = today + dt.timedelta(days=days)
    for title, event in events(path).items():
        if title not in titles:
            continue
        rs, _ = occurrences(event)
        want = [d.date() for d in rs.between(today, end, inc=True) if d < end]
        if not want or want != listed.get(title):
            print(f"{title}: dateutil {want[:6]}..., agenda {listed.get(title, [])[:6]}...")
            bad += 1
    return bad


if __name__ == "__main__":
    mode, path, today = sys.argv[1], sys.argv[2], dt.datetime.strptime(sys.argv[3], "%Y-%m-%d")
    failures = check_next(path, today) if mode == "next" else check_series(path, today, int(sys.argv[4]), sys.argv[5:])
    sys.exit(1 if failures else 0)
