"""What python-dateutil and python's icalendar (no code of ours) say of a calendar file, to
check memora-ical import against.

  import_next_dates.py next FILE.ics TODAY < import-output
      each event's first occurrence from TODAY on (its start, RRULE, RDATE less EXDATE),
      compared with the date and time the import gave it; prints the mismatches.
  import_next_dates.py series FILE.ics TODAY DAYS TITLE... < agenda-output
      for each event of these titles, its dates within DAYS days from TODAY, compared
      with the agenda's (memora's own rules); prints the mismatches.
  import_next_dates.py exact FILE.ics TODAY DAYS IMPORT-OUTPUT AGENDA-OUTPUT
      every event of the file, in the process's time zone (TZ): one kept as its kind has
      exactly dateutil's local dates and minutes within DAYS days in the agenda (printed
      with --format '{isodate}|{time24}|{note1}'); one that came in as one-time says why
      and stands on dateutil's next local occurrence; a skipped one says why, and one
      skipped for its dates has no occurrence to come within 2079.

Runs on /usr/bin/python3 (Debian's dateutil and icalendar). The "next" and "series" modes
take floating and all-day events only (local dates as written); "exact" converts zoned
times as RFC 5545 says: a time in a spring-forward gap is read with the offset before it
(dateutil's resolve_imaginary), an ambiguous one is the first of the two.
"""
import datetime as dt
import os
import re
import sys

import icalendar
from dateutil import tz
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
                       r'(?:, warning \d+ minutes?)? "(.*)"$')
    skipped = re.compile(r'^skipped \(.*\): "(.*)" \(line \d+\)$')
    seen = {}
    for line in sys.stdin:
        line = line.rstrip("\n")
        m = added.match(line)
        if m:
            seen[m.group(3).removesuffix(" *")] = (m.group(1), m.group(2) or "")
        m = skipped.match(line)
        if m:
            seen[m.group(1)] = None
    bad = 0
    checked = events(path)
    if not checked:
        print(f"{path}: no events to check")
        return 1
    for title, event in checked.items():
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
    in_file = events(path)
    for title in titles:
        if title not in in_file:
            print(f"{title}: no such event in {path}")
            bad += 1
    for title, event in in_file.items():
        if title not in titles:
            continue
        rs, _ = occurrences(event)
        want = [d.date() for d in rs.between(today, end, inc=True) if d < end]
        if not want or want != listed.get(title):
            print(f"{title}: dateutil {want[:6]}..., agenda {listed.get(title, [])[:6]}...")
            bad += 1
    return bad


def local_occurrences(event, today, end):
    """The event's occurrences as local (date, "HH:MM" or "") from today to end, and its
    first local occurrence from today on (or None), in the zone of TZ."""
    here = tz.gettz(os.environ.get("TZ", "UTC"))
    prop = "DUE" if event.name == "VTODO" and "DUE" in event else "DTSTART"
    start = event.decoded(prop)
    timed = isinstance(start, dt.datetime)
    # Wall times in the event's own zone, put into dateutil's zone of that name only after
    # the rule has given them (icalendar's pytz zones would keep the first offset).
    zone = None
    if timed and start.tzinfo is not None:
        tzid = event[prop].params.get("TZID")
        zone = tz.gettz(tzid) if tzid else tz.UTC
        start = start.astimezone(zone).replace(tzinfo=None) if not tzid else start.replace(tzinfo=None)
    first = start if timed else dt.datetime.combine(start, dt.time())
    rs = rruleset()
    rs.rdate(first)
    rules = event.get("RRULE")
    for rule in rules if isinstance(rules, list) else ([rules] if rules else []):
        rs.rrule(rrulestr(rule.to_ical().decode(), dtstart=first))
    exdates = event.get("EXDATE")
    for ex in exdates if isinstance(exdates, list) else ([exdates] if exdates else []):
        for d in ex.dts:
            x = d.dt if isinstance(d.dt, dt.datetime) else dt.datetime.combine(d.dt, dt.time())
            if x.tzinfo is not None and zone is not None:
                x = x.astimezone(zone)
            rs.exdate(x.replace(tzinfo=None))

    def local(d):
        if zone is not None:
            d = tz.resolve_imaginary(d.replace(tzinfo=zone)).astimezone(here)
        minute = d.strftime("%H:%M") if timed and (d.hour, d.minute) != (0, 0) else ""
        return d.date(), minute

    # Iterated in the event's own wall time from two days early, for any zone's offset.
    found, nxt = [], None
    for d in rs:
        wall = d
        if wall.date() < today - dt.timedelta(days=2):
            continue
        day, minute = local(d)
        if day < today:
            continue
        if nxt is None:
            nxt = (day, minute)
        if day > end:
            break
        found.append((day, minute))
        if wall.year > 2080:
            break
    return found, nxt


def memora_time(minute):
    if not minute:
        return ""
    h, m = map(int, minute.split(":"))
    return time_text(dt.time(h, m))


def check_exact(path, today, days, import_path, agenda_path):
    line_re = re.compile(r'^(added|would add|added as one-time \((.*) cannot be kept\)|skipped \((.*)\)): '
                         r'(?:(\S.*?) (?:on|from) (\d+/\d+/\d+)(?: (\d+:\d\d[AP]))?(?:, warning \d+ minutes?)? )?'
                         r'"(.*)"(?: \(line \d+\))?$')
    verdicts = []
    with open(import_path, encoding="utf-8") as f:
        for line in f:
            m = line_re.match(line.rstrip("\n"))
            if m:
                title = m.group(7)
                if title.endswith(" *"):
                    title = title[:-2]
                verdicts.append({"how": m.group(1), "why": m.group(2) or m.group(3), "kind": m.group(4),
                                 "date": m.group(5), "time": m.group(6) or "", "title": title})
    listed = {}
    with open(agenda_path, encoding="utf-8") as f:
        for line in f:
            date, minute, title = line.rstrip("\n").split("|", 2)
            listed.setdefault(title, []).append((dt.date.fromisoformat(date), minute))
    with open(path, "rb") as f:
        data = f.read()
    if data.startswith(b"\xef\xbb\xbf"):
        data = data[3:]
    # The alarms hold the malformed durations (-P300S) icalendar refuses; no date is in them.
    data = re.sub(rb"BEGIN:VALARM.*?END:VALARM\r?\n", b"", data, flags=re.S)
    cal = icalendar.Calendar.from_ical(data)
    events = [c for c in cal.walk() if c.name in ("VEVENT", "VTODO")]
    bad = 0
    if not events:
        print(f"{path}: no events to check")
        return 1
    if len(events) != len(verdicts):
        print(f"{path}: {len(events)} events, {len(verdicts)} import lines")
        return 1
    end = today + dt.timedelta(days=days - 1)
    for event, v in zip(events, verdicts):
        name = str(event.get("SUMMARY", "")) or "(no title)"
        if v["how"].startswith("skipped"):
            if not v["why"]:
                print(f"{name}: skipped without a reason")
                bad += 1
            elif re.search(r"past|2079", v["why"]):
                _, nxt = local_occurrences(event, today, end)
                if nxt is not None and nxt[0].year <= 2079:
                    print(f"{name}: skipped ({v['why']}), but dateutil's next is {nxt}")
                    bad += 1
            continue
        found, nxt = local_occurrences(event, today, end)
        got = listed.get(v["title"], [])
        if v["kind"] != "one-time":
            if found != got:
                print(f"{name}: kept as {v['kind']}; dateutil {found[:4]}..., agenda {got[:4]}...")
                bad += 1
            continue
        if v["how"].startswith("added as one-time") and not v["why"]:
            print(f"{name}: one-time without a reason")
            bad += 1
        want_line = None if nxt is None else (short_date(nxt[0]), memora_time(nxt[1]))
        if want_line != (v["date"], v["time"]):
            print(f"{name}: one-time on {v['date']} {v['time']}, dateutil's next {want_line}")
            bad += 1
        if got != ([nxt] if nxt and nxt[0] <= end else []):
            print(f"{name}: one-time, agenda {got}, dateutil's next {nxt}")
            bad += 1
    return bad


if __name__ == "__main__":
    mode, path, today = sys.argv[1], sys.argv[2], dt.datetime.strptime(sys.argv[3], "%Y-%m-%d")
    if mode == "exact":
        failures = check_exact(path, today.date(), int(sys.argv[4]), sys.argv[5], sys.argv[6])
    elif mode == "next":
        failures = check_next(path, today)
    else:
        failures = check_series(path, today, int(sys.argv[4]), sys.argv[5:])
    sys.exit(1 if failures else 0)
