# The phone's side of the sync tests, and the server's items as parsed properties.
#   phone.py put URL FILE          the item in FILE onto the server calendar at URL
#   phone.py replace URL UID FILE  the item with that UID replaced by FILE's text
#   phone.py delete URL UID        the item with that UID deleted
#   phone.py dump URL              every item on the server: UID, then its properties
#   phone.py same BEFORE AFTER UID [NAME...]
#                                  the item UID is the same in both dumps but for the
#                                  properties NAME (and the stamps); status 1 otherwise
# PHONE=caldav writes as a CalDAV client library does (python3-caldav); PHONE=raw (the
# default) with plain HTTP PUTs. Items are compared parsed (icalendar), never as bytes:
# servers re-serialise what they store.
import json
import os
import sys
import urllib.request

import icalendar

STAMPS = {"DTSTAMP", "SEQUENCE", "LAST-MODIFIED", "CREATED"}


def calendar(url):
    import caldav

    return caldav.DAVClient(url).calendar(url=url)


def uid_of(text):
    for e in icalendar.Calendar.from_ical(text).walk("VEVENT"):
        return str(e["UID"])
    raise SystemExit("no VEVENT")


def raw_put(url, text):
    req = urllib.request.Request(url, data=text.encode("utf-8"), method="PUT",
                                 headers={"Content-Type": "text/calendar; charset=utf-8"})
    urllib.request.urlopen(req).read()


def put(url, text):
    if os.environ.get("PHONE") == "caldav":
        calendar(url).save_event(text)
    else:
        raw_put(url + uid_of(text) + ".ics", text)


def replace(url, uid, text):
    if os.environ.get("PHONE") == "caldav":
        event = calendar(url).event_by_uid(uid)
        event.data = text
        event.save()
    else:
        raw_put(url + uid + ".ics", text)


def delete(url, uid):
    if os.environ.get("PHONE") == "caldav":
        calendar(url).event_by_uid(uid).delete()
    else:
        urllib.request.urlopen(urllib.request.Request(url + uid + ".ics", method="DELETE")).read()


def lines(component):
    """The component's own properties as sorted lines, parameters in order."""
    out = []
    for name, value in component.property_items(recursive=False):
        if name in ("BEGIN", "END"):
            continue
        params = ";".join(f"{k}={v}" for k, v in sorted(value.params.items())) if hasattr(value, "params") else ""
        v = value.to_ical() if hasattr(value, "to_ical") else value
        v = v.decode() if isinstance(v, bytes) else str(v)
        out.append(name + (";" + params if params else "") + ":" + v)
    return sorted(out)


def item_view(cal):
    """UID -> {property: [lines]} for the series' own event, its alarms, its zones and
    its changed occurrences."""
    view = {}
    zones = sorted(str(z["TZID"]) for z in cal.walk("VTIMEZONE"))
    for e in cal.walk("VEVENT"):
        uid = str(e["UID"])
        v = view.setdefault(uid, {"VTIMEZONE": zones})
        if "RECURRENCE-ID" in e:
            v.setdefault("CHANGED", []).append(" ".join(lines(e)))
            continue
        for line in lines(e):
            name = line.split(":")[0].split(";")[0]
            v.setdefault(name, []).append(line)
        v["VALARM"] = [" ".join(lines(a)) for a in e.walk("VALARM")]
    return view


def dump(url):
    out = {}
    for event in calendar(url).events():
        out.update(item_view(icalendar.Calendar.from_ical(event.data)))
    for uid in sorted(out):
        v = out[uid]
        for name in sorted(v):
            if isinstance(v[name], list):
                v[name] = sorted(v[name])
    print(json.dumps(out, sort_keys=True, indent=1))


def same(before, after, uid, changed):
    a = json.load(open(before)).get(uid)
    b = json.load(open(after)).get(uid)
    if a is None or b is None:
        print(f"{uid}: not on the server")
        return 1
    bad = 0
    for name in sorted(set(a) | set(b)):
        if name in STAMPS:
            continue
        differs = a.get(name) != b.get(name)
        if differs != (name in changed):
            print(f"{uid} {name}: {'changed' if differs else 'unchanged'}: {a.get(name)} -> {b.get(name)}")
            bad += 1
    return 1 if bad else 0


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "put":
        put(sys.argv[2], open(sys.argv[3], encoding="utf-8", newline="").read())
    elif what == "replace":
        replace(sys.argv[2], sys.argv[3], open(sys.argv[4], encoding="utf-8", newline="").read())
    elif what == "delete":
        delete(sys.argv[2], sys.argv[3])
    elif what == "dump":
        dump(sys.argv[2])
    elif what == "same":
        sys.exit(same(sys.argv[2], sys.argv[3], sys.argv[4], set(sys.argv[5:])))
