#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need (and those named as arguments),
# when they are missing.
# As root it uses apt-get; otherwise it names the packages to install and stops.
set -euo pipefail
need=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in cmake g++ ninja-build make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev \
         tmux faketime strace cups cups-client cups-bsd cups-filters clang libclang-rt-14-dev \
         pkg-config libical-dev khal python3-dateutil vdirsyncer radicale libnotify-bin \
         xandikos python3-caldav dbus python3-dbus python3-gi libglib2.0-dev calcurse; do
    have_pkg "$p" || need+=("$p")
done
# A target's own list, as arguments (make deb: the packaging tools).
for p in "$@"; do have_pkg "$p" || need+=("$p"); done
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
