#!/usr/bin/env bash
# Installs the Debian packages a make target needs, when they are missing. Each target names
# its lists, and any further packages, as arguments:
#   scripts/ensure-deps.sh build test          the release build with its tests
#   scripts/ensure-deps.sh clang-format        a package by its name
# Without an argument, the build list.
# As root it uses apt-get; otherwise it names the packages to install and stops.
set -euo pipefail

declare -A LISTS
# Building and running memora, its installer and memora-ical (a build without the tests).
LISTS[build]="g++ cmake ninja-build make pkg-config libncurses-dev libical-dev libglib2.0-dev"
# The tests: GoogleTest; tmux and libfaketime for the terminal tests; strace for the fault
# injection; CUPS (its server, lp and the text filter) for a real print; khal,
# python3-dateutil and python3-icalendar to read our calendars; vdirsyncer, Radicale,
# Xandikos and python3-caldav for sync; D-Bus with python3-dbus and python3-gi for a private
# notification server; systemd-analyze (systemd) to verify notify's unit; calcurse for a
# real calendar export to import.
LISTS[test]="libgtest-dev libgmock-dev tmux faketime strace cups cups-client cups-filters
             khal python3-dateutil python3-icalendar vdirsyncer radicale xandikos python3-caldav
             dbus python3-dbus python3-gi systemd calcurse"
# The libFuzzer targets of `make soak`, built with clang.
LISTS[fuzz]="clang libclang-rt-14-dev"
# The micro-benchmarks (Google Benchmark); the rest of `make bench` runs on the test tools.
LISTS[bench]="libbenchmark-dev"
# `make deb`: dpkg-buildpackage, debhelper and lintian (man-db and systemd for its checks).
LISTS[deb]="build-essential debhelper dpkg-dev lintian man-db systemd"
# `make test-deb`: the package run from a temporary root (tmux for memora's screens,
# bash-completion's loader, python3-icalendar and python3-dateutil to read an export,
# faketime for the fixed day it runs on).
LISTS[package-test]="tmux bash-completion python3-icalendar python3-dateutil faketime"

have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

[ $# -gt 0 ] || set -- build
wanted=()
for arg in "$@"; do
    if [ -n "${LISTS[$arg]+set}" ]; then
        # shellcheck disable=SC2206  # a list is package names split on white space
        wanted+=(${LISTS[$arg]})
    else
        wanted+=("$arg")
    fi
done

need=()
declare -A seen
for p in "${wanted[@]}"; do
    [ -n "${seen[$p]+set}" ] && continue
    seen[$p]=1
    have_pkg "$p" || need+=("$p")
done
[ ${#need[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null; then
    echo "Installing missing packages: ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq --no-install-recommends "${need[@]}"
else
    echo "Missing packages: ${need[*]}"
    echo "Install them with: sudo apt-get install ${need[*]}"
    exit 1
fi
