#!/usr/bin/env bash
# The installer run from a distribution folder in a real terminal, as a new user would:
# every default accepted, then Enter starts memora in the installed directory.
source "$(dirname "$0")/lib.sh"

needs faketime libfaketime
# The demo file is dated from today, and the memora the installer starts shows today: both
# on Saturday 3 February 2001.
day='2001-02-03 10:00:00'
home="$TERM_WORK/home"
dist="$TERM_WORK/dist"
mkdir -p "$home" "$dist"
cp "$MEMORA_BUILD/memora" "$dist/memora"
cp "$MEMORA_BUILD/bin/install" "$dist/install"
run_at "$day" "$MEMORA_BUILD/memora_make_demo" "$dist"

term_start "$dist" "$(clock_at "$day")" "HOME=$home ./install"
check "warning screen" term_wait "WARNING!!" 10
check "drive question" term_wait "Is that allright <Y/N>-" 15
term_text y
check "directory question" term_wait 'MEMORA will be installed on C:\MEMORA Okay? <Y/N>-' 10
term_text y
check "completion screen" term_wait "Installation of MEMORA is complete!" 20

check "program copied" test -x "$home/MEMORA/memora"
check "installer copied" test -f "$home/MEMORA/install"
check "demo file copied" test -f "$home/MEMORA/Demo.Dat"
# The record exactly as memora writes it when Personal.Dat is chosen.
actfile() { printf 'Personal.Dat\r\n 0 \r\n'; }
check "the shipped active-file record names Personal.Dat, index 0" cmp -s "$dist/ActFile.Dat" <(actfile)
check "active-file record copied" cmp -s "$home/MEMORA/ActFile.Dat" <(actfile)
check "batch file in the home directory" \
    cmp -s "$home/MEMORA.BAT" <(printf '@ECHO OFF\r\nCD C:\\MEMORA\r\nMEMORA.EXE\r\n')
check "no batch file left in the distribution folder" test ! -e "$dist/MEMORA.BAT"
check "no batch file left in the target" test ! -e "$home/MEMORA/MEMORA.BAT"

term_keys Enter
check "memora starts in the installed directory" term_wait "Optional New Start" 10
term_keys M-c
check "main screen" term_wait "Current Reminder file>>" 10
check "on the installer's faked day" term_wait "Sat-Feb 3, 2001" 5
check "reminder file made in the installed directory" test -f "$home/MEMORA/Personal.Dat"
term_keys Escape
check "installer ends when memora returns" term_wait "[exited] 0" 10
term_finish
