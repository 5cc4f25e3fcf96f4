#!/usr/bin/env bash
# notify's systemd user unit as cmake --install writes it, under a system prefix and a
# prefix in the home directory: where it lands (a folder the user manager reads, by
# systemd-analyze's own list), the program it names, systemd-analyze verify without a
# remark, and what the unit's command does in the unit's working directory: the data
# folder ~/MEMORA, MEMORA_DIR before it, and status 66 (the unit's RestartPreventExitStatus)
# where there is no folder.
source "$(dirname "$0")/lib.sh"
: "${MEMORA_BUILD:?set by ctest}" "${MEMORA_MAKE_REMINDERS:?set by ctest}"
needs systemd-analyze faketime

home="$work/home"
mkdir -p "$home" "$work/runtime"
chmod 700 "$work/runtime"
# A user manager's view of its unit folders, for this home.
user_analyze() { HOME="$home" XDG_RUNTIME_DIR="$work/runtime" systemd-analyze --user "$@"; }
unit_paths=$(user_analyze unit-paths)

# installed PREFIX UNIT_DIR : installs under PREFIX, with the unit in UNIT_DIR.
installed() {
    HOME="$home" cmake --install "$MEMORA_BUILD" --prefix "$1" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log" >&2; return 1; }
    [ -f "$2/memora-notify.service" ] || { echo "no unit in $2" >&2; return 1; }
}
exec_start() { sed -n 's/^ExecStart=//p' "$1/memora-notify.service"; }
verify_quiet() {  # the verdict of systemd-analyze verify, which must have nothing to say
    local said
    said=$("$@" 2>&1) || { echo "$said" >&2; return 1; }
    [ -z "$said" ] || { echo "$said" >&2; return 1; }
}

system_prefix="$work/usr"
check "a system prefix: the unit in PREFIX/lib/systemd/user" \
    installed "$system_prefix" "$system_prefix/lib/systemd/user"
check "which is the layout of the user manager's /usr and /usr/local folders" \
    bash -c 'grep -qx /usr/lib/systemd/user <<<"$0" && grep -qx /usr/local/lib/systemd/user <<<"$0"' \
    "$unit_paths"
check "the unit names the installed program by its path" \
    [ "$(exec_start "$system_prefix/lib/systemd/user")" = "$system_prefix/bin/memora-ical notify" ]
check "systemd-analyze verify: no remark" \
    verify_quiet systemd-analyze verify --man=no "$system_prefix/lib/systemd/user/memora-notify.service"

home_prefix="$home/.local"
home_units="$home/.local/share/systemd/user"
check "a prefix in the home directory: the unit in ~/.local/share/systemd/user" \
    installed "$home_prefix" "$home_units"
check "a folder the user manager reads" grep -qxF "$home_units" <<<"$unit_paths"
check "the unit names the program under the home prefix" \
    [ "$(exec_start "$home_units")" = "$home_prefix/bin/memora-ical notify" ]
check "systemd-analyze --user verify: no remark" \
    verify_quiet user_analyze verify --man=no "$home_units/memora-notify.service"

unit="$home_units/memora-notify.service"
check "started with the graphical session and bound to it" bash -c \
    'grep -qx "WantedBy=graphical-session.target" "$0" && grep -qx "PartOf=graphical-session.target" "$0"' \
    "$unit"
check "no restart for status 66" grep -qx "RestartPreventExitStatus=66" "$unit"

# The unit's command as the user manager runs it: in WorkingDirectory (its "%h", the home),
# with the manager's environment, no desktop and no bus here.
read -r -a command <<<"$(exec_start "$home_units")"
workdir=$(sed -n 's/^WorkingDirectory=-%h/'"${home//\//\\/}"'/p' "$unit")
check "the working directory is ~/MEMORA, allowed to be missing" [ "$workdir" = "$home/MEMORA" ]
run_unit() {  # run_unit [VAR=VALUE...] : the unit's command with --once; its status
    local status=0
    (cd "$( [ -d "$workdir" ] && echo "$workdir" || echo /)" &&
        env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS "$@" HOME="$home" \
            XDG_RUNTIME_DIR="$work/runtime" faketime "2026-12-28 09:15:20" \
            "${command[@]}" --once) >"$work/unit.out" 2>"$work/unit.err" || status=$?
    echo "$status"
}
check "no ~/MEMORA: status 66, and why, for the journal" bash -c \
    '[ "$0" = 66 ] && grep -q "holds none of memora.s files" "$1"' "$(run_unit -u MEMORA_DIR)" "$work/unit.err"
mkdir -p "$home/MEMORA" "$work/other"
echo "12/28/26|9:30A|15|OT|ON|From MEMORA||" | "$MEMORA_MAKE_REMINDERS" "$home/MEMORA" Personal.Dat
echo "12/28/26|9:30A|15|OT|ON|From MEMORA_DIR||" | "$MEMORA_MAKE_REMINDERS" "$work/other" Personal.Dat
check "~/MEMORA is the data folder" bash -c \
    '[ "$0" = 0 ] && [ "$(cat "$1")" = "9:30A From MEMORA" ]' "$(run_unit -u MEMORA_DIR)" "$work/unit.out"
rm -f "$work/runtime/memora-ical-notify.rung"
check "MEMORA_DIR in the manager's environment comes first" bash -c \
    '[ "$0" = 0 ] && [ "$(cat "$1")" = "9:30A From MEMORA_DIR" ]' \
    "$(run_unit MEMORA_DIR="$work/other")" "$work/unit.out"
finish
