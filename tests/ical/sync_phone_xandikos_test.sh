#!/usr/bin/env bash
# The same scenario as sync_phone_radicale_test.sh through a second server, Xandikos,
# with the phone played by a CalDAV client library (python3-caldav), so that the items are
# what a real client writes and another server's re-serialising is met.
source "$MEMORA_SOURCE/tests/terminal/lib.sh"
source "$MEMORA_SOURCE/tests/ical/sync_support/lib.sh"
needs faketime curl vdirsyncer khal xandikos python:caldav python:icalendar
export PHONE=caldav
xandikos_start
source "$MEMORA_SOURCE/tests/ical/sync_support/phone_scenario.sh"
term_finish
