# khal as a reader of our calendars, with a configuration and a database of its own so the
# user's never matter. Sourced by the scripts that compare with it.
#   khal_config FILE ZONE NAME=PATH... : writes a configuration with those calendars, every
#       time in ZONE, and dates and times in ISO form (2027-01-05, 09:30)
#   khal_list FILE START SPAN : khal's "date|time|title" lines from START for SPAN (e.g. 14d)
khal_config() {
    local file=$1 zone=$2 cal
    shift 2
    {
        echo "[calendars]"
        for cal in "$@"; do printf '[[%s]]\npath = %s\n' "${cal%%=*}" "${cal#*=}"; done
        cat <<CONF
[sqlite]
path = ${file%.conf}.db
[locale]
local_timezone = $zone
default_timezone = $zone
timeformat = %H:%M
dateformat = %Y-%m-%d
longdateformat = %Y-%m-%d
datetimeformat = %Y-%m-%d %H:%M
longdatetimeformat = %Y-%m-%d %H:%M
[default]
CONF
    } >"$file"
}

khal_list() {
    HOME="$(dirname "$1")" khal -c "$1" list --day-format "" \
        --format "{start-date}|{start-time}|{title}" "$2" "$3"
}
