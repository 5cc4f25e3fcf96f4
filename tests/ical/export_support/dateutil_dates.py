"""The occurrences of a vdir's events as python-dateutil expands them, one line each:

    YYYY-MM-DD|HH:MM|SUMMARY|ALARM

for every occurrence from START for DAYS days (HH:MM empty for an all-day event, ALARM the
minutes before the start of a DISPLAY alarm, 0 for none). Each .ics file is read with
Debian's python3-icalendar; the recurrence set is dateutil's rrulestr on the RRULE as
written, with DTSTART and every RDATE.

    /usr/bin/python3 dateutil_dates.py VDIR YYYY-MM-DD DAYS
"""
import datetime
import pathlib
import sys

import icalendar
from dateutil.rrule import rruleset, rrulestr


def as_datetime(value):
    if isinstance(value, datetime.datetime):
        if value.tzinfo is not None:
            sys.exit(f"not a floating time: {value}")
        return value, True
    return datetime.datetime(value.year, value.month, value.day), False


def rdates(event):
    found = event.get("RDATE")
    if found is None:
        return []
    lists = found if isinstance(found, list) else [found]
    return [as_datetime(item.dt)[0] for dates in lists for item in dates.dts]


def alarm_minutes(event):
    for alarm in event.walk("VALARM"):
        if str(alarm.get("ACTION")) == "DISPLAY":
            return int(-alarm["TRIGGER"].dt.total_seconds() // 60)
    return 0


def main():
    vdir, start, days = sys.argv[1], sys.argv[2], int(sys.argv[3])
    first = datetime.datetime.strptime(start, "%Y-%m-%d")
    last = first + datetime.timedelta(days=days) - datetime.timedelta(seconds=1)
    for path in sorted(pathlib.Path(vdir).glob("*.ics")):
        calendar = icalendar.Calendar.from_ical(path.read_bytes())
        for event in calendar.walk("VEVENT"):
            dtstart, timed = as_datetime(event["DTSTART"].dt)
            dates = rruleset()
            if "RRULE" in event:
                dates.rrule(rrulestr(event["RRULE"].to_ical().decode(), dtstart=dtstart))
            else:
                dates.rdate(dtstart)
            for extra in rdates(event):
                dates.rdate(extra)
            summary = str(event.get("SUMMARY", ""))
            alarm = alarm_minutes(event)
            for when in dates.between(first, last, inc=True):
                time = when.strftime("%H:%M") if timed else ""
                print(f"{when:%Y-%m-%d}|{time}|{summary}|{alarm}")


main()
