#!/usr/bin/env bash
# Sync without loss through Radicale, the phone writing raw PUTs: a vdir paired with one
# reminder file, an emptied side refused, a phone's changed occurrences, memora's edits of
# the phone's items keeping all they hold, and occurrences of a series erased and edited
# in memora (tests/ical/sync_support/phone_scenario.sh).
source "$MEMORA_SOURCE/tests/terminal/lib.sh"
source "$MEMORA_SOURCE/tests/ical/sync_support/lib.sh"
needs faketime curl vdirsyncer khal python:radicale python:caldav python:icalendar
export PHONE=raw
radicale_start
source "$MEMORA_SOURCE/tests/ical/sync_support/phone_scenario.sh"
term_finish
