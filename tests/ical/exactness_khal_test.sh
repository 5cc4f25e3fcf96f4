#!/usr/bin/env bash
# Exactness of the exported recurrence rules against programs no one here wrote: for a
# table of reminders of every kind (fifth-week monthly, 29 February annual, the last of
# every weekday, one-time, weekly, every two weeks; with and without times and warnings;
# temporarily deleted ones, a past-occurrence copy, reminders the update pass has not yet
# moved on), the occurrences that khal lists for the exported vdir over three years, and
# those python-dateutil's rrulestr gives for the exported RRULEs and RDATEs, are exactly
# the occurrences memora's own update pass gives, run day after day; and memora-ical's
# agenda lists exactly khal's.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_BUILD:?set by ctest}" "${MEMORA_SOURCE:?set by ctest}"
: "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs faketime khal python:dateutil python:icalendar
expected_dates="$MEMORA_BUILD/tests/ical/export_support/export_expected_dates"
support="$MEMORA_SOURCE/tests/ical/export_support"

start=2027-01-01   # a Friday; the export runs on this day
days=1096          # 2027, 2028 and 2029

# M/D/YY|TIME|WARN|KIND|STATUS|NOTE1|NOTE2|NOTE3 (see ical_make_reminders)
mkdir -p "$work/data"
"$MEMORA_MAKE_REMINDERS" "$work/data" Personal.Dat <<'TABLE'
1/15/27||0|OT|ON|one time all day||
3/10/27|9:30A|15|OT|ON|one time at 9:30 *|with a detail line|
12/31/26|8:00A|0|OT|ON|one time yesterday||
1/4/27||0|WK|ON|weekly Monday||
1/6/27|6:45P|10|WK|ON|weekly Wednesday 18:45||
1/6/27|6:45P|10|WK|ON|weekly twin||
1/6/27|6:45P|10|WK|ON|weekly twin||
1/1/27|12:00P|0|BW|ON|every two weeks, Friday noon||
1/9/27||0|BW|ON|every two weeks; Saturday||
3/7/27||0|YR|ON|annual 7 March||
12/31/27|11:59P|5|YR|ON|annual New Year's Eve||
2/29/28||0|YR|ON|annual 29 February||
2/29/24|8:00A|30|YR|ON|annual 29 February since 2024||
1/1/27||0|MN|ON|monthly day 1||
1/7/27||0|MN|ON|monthly day 7||
1/8/27|7:15A|5|MN|ON|monthly day 8||
1/14/27||0|MN|ON|monthly day 14||
1/15/27||0|MN|ON|monthly day 15||
1/21/27||0|MN|ON|monthly day 21||
1/22/27||0|MN|ON|monthly day 22||
1/28/27|10:00A|20|MN|ON|monthly day 28||
1/29/27||0|MN|ON|monthly fifth Friday||
1/31/27|5:00P|0|MN|ON|monthly fifth Sunday 31st||
3/30/27||0|MN|ON|monthly fifth Tuesday from March||
11/30/26||0|MN|ON|monthly fifth Monday not yet moved on||
1/31/27||0|SU|ON|last Sunday||
1/25/27|9:00A|15|MO|ON|last Monday||
1/26/27||0|TU|ON|last Tuesday||
1/27/27|1:30P|0|WE|ON|last Wednesday||
1/28/27||0|TH|ON|last Thursday||
1/29/27|4:00P|45|FR|ON|last Friday||
1/30/27||0|SA|ON|last Saturday||
1/13/27||0|FR|ON|last Friday, first dated on a Wednesday||
1/11/27||0|WK|TD|weekly, this Monday deleted||
12/28/26||0|WK|TD|weekly, deleted and not yet moved on||
1/29/27|8:30A|10|MN|TD|monthly fifth Friday deleted||
1/20/27||0|OT|TD|one time deleted||
12/30/26|1:00P|1015|WK|ON|weekly's past-occurrence copy||
1/5/27||0|WK|ON|Café ─ Größe *|ü|
TABLE

"$expected_dates" "$work/data" Personal.Dat "$start" "$days" | sort >"$work/memora.txt"
check "memora's own pass gives occurrences" test -s "$work/memora.txt"

faketime "$start 12:00:00" "$MEMORA_ICAL" -C "$work/data" export --vdir "$work/vdir"
# Every reminder of the table but the past-occurrence copy and the deleted one-time one.
check "one .ics per exported reminder" \
    test "$(find "$work/vdir" -name "*.ics" | wc -l)" -eq 37

# khal with its own configuration and database; every time floating, in UTC.
khal_config "$work/khal.conf" UTC memora="$work/vdir"
TZ=UTC khal_list "$work/khal.conf" "$start" "${days}d" | sort >"$work/khal.txt"
cut -d'|' -f1-3 "$work/memora.txt" >"$work/memora-dates.txt"
check "khal lists exactly memora's occurrences" diff "$work/memora-dates.txt" "$work/khal.txt"

# memora-ical's own agenda over the same years lists what khal lists: a temporarily deleted
# repeat on its later dates, without the hidden one.
TZ=UTC faketime "$start 12:00:00" "$MEMORA_ICAL" -C "$work/data" agenda --days "$days" \
    --format '{isodate}|{time24}|{note1}' | sort >"$work/agenda.txt"
check "agenda lists exactly khal's occurrences" diff "$work/khal.txt" "$work/agenda.txt"
check "a deleted weekly's hidden date is not listed, its later ones are" \
    bash -c '! grep -q "^2027-01-11|.*this Monday deleted" "$0" && grep -q "^2027-01-18||weekly, this Monday deleted$" "$0"' \
    "$work/agenda.txt"

/usr/bin/python3 "$support/dateutil_dates.py" "$work/vdir" "$start" "$days" | sort >"$work/dateutil.txt"
check "dateutil's rrulestr gives exactly memora's occurrences and alarms" \
    diff "$work/memora.txt" "$work/dateutil.txt"

# The single-calendar form holds the same events as the vdir.
faketime "$start 12:00:00" "$MEMORA_ICAL" -C "$work/data" export -o "$work/all.ics"
mkdir "$work/single" && cp "$work/all.ics" "$work/single/all.ics"
/usr/bin/python3 "$support/dateutil_dates.py" "$work/single" "$start" "$days" | sort >"$work/single.txt"
check "export -o gives the vdir's occurrences" diff "$work/dateutil.txt" "$work/single.txt"

finish
