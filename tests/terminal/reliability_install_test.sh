#!/usr/bin/env bash
# The installer against hostile subdirectory names and planted links, under strace: no
# name that could reach a shell or leave the drive is taken, nothing is created outside
# the target, no shell or other program is started, the canary files stay absent, and a
# link planted at the target or at the batch file's path is never followed.
source "$(dirname "$0")/lib.sh"

needs strace
home="$TERM_WORK/home"
dist="$TERM_WORK/dist"
outside="$TERM_WORK/outside"
mkdir -p "$home" "$dist" "$outside"
cp "$MEMORA_BUILD/memora" "$dist/memora"
cp "$MEMORA_BUILD/bin/install" "$dist/install"
"$MEMORA_BUILD/memora_make_demo" "$dist"
# A link where the default target would go, and one at the batch file's path.
ln -s "$outside" "$home/MEMORA"
ln -s "$TERM_WORK/canary-bat" "$home/MEMORA.BAT"
listing() { (cd "$TERM_WORK" && find . -path ./home -prune -o ! -name exec.trace -print | sort); }
before=$(listing)

# (The installer reads no date, the demo file it copies is never read, and no run here goes
# on to start memora: they need no fake clock.)
term_start "$dist" "env HOME=$home strace -f -qq -e trace=execve -o $TERM_WORK/exec.trace ./install"
check "drive question" term_wait "Is that allright <Y/N>-" 20
term_text y
check "directory question" term_wait 'Okay? <Y/N>-' 10
term_text n
check "subdirectory question" term_wait "Enter the Subdirectory of your choice" 10

refused=0
# name_refused TEXT: typed (tmux literal text) with Enter, refused with the error line.
name_refused() {
    term_text "$1"
    term_keys Enter
    if term_wait "Use 1 to 8 letters, digits, _ or - for the Sub-Directory!" 10 >/dev/null; then
        refused=$((refused + 1))
        term_wait_gone "Use 1 to 8 letters" 15 >/dev/null || true
        return 0
    fi
    echo "not refused: $1" >&2
    return 1
}
for name in 'A;TOUCH X' '$(ID)' '`ID`' '|' '{}' 'A>B' '..' '/ETC' 'A\B' ' ' 'A B' '*' 'A&B' '.'; do
    check "refused: $name" name_refused "$name"
done
# Keys the field takes as no character at all ("|" and "{" above, a byte above 127 here):
# Enter on an empty field.
term_keys -H c3 a9
check "refused: a byte above 127 (empty field)" name_refused ""
# Esc asks whether to abort; any key but V goes on with the field.
term_keys Escape
check "Esc asks about the abort" term_wait "INSTALL ABORT" 5
term_text x
# The field goes on as it was left, empty, and is refused first; that refusal over, the
# next name is the field's again.
check "any other key goes on with the field" \
    term_wait "Use 1 to 8 letters, digits, _ or - for the Sub-Directory!" 10
term_wait_gone "Use 1 to 8 letters" 15 >/dev/null
check "refused: after the Esc" name_refused "Z/Y"

# A device name of DOS is a plain name here, inside the target drive.
term_text CON
term_keys Enter
check "CON is a plain subdirectory" term_wait 'MEMORA will be installed on C:\CON Okay? <Y/N>-' 10
term_text y
check "installation completes" term_wait "Installation of MEMORA is complete!" 30
term_text q
check "the installer ends" term_wait "[exited] 0" 10

check "the program is in the target" test -x "$home/CON/memora"
check "nothing created outside the target" test "$before" = "$(listing)"
check "the planted target link still points where it did, with nothing written through it" \
    test -L "$home/MEMORA" -a -z "$(ls -A "$outside")"
check "the batch file replaced the planted link instead of following it" \
    test -f "$home/MEMORA.BAT" -a ! -L "$home/MEMORA.BAT" -a ! -e "$TERM_WORK/canary-bat"
check "no canary from a command line" test ! -e "$dist/X" -a ! -e "$home/X" -a ! -e "$home/CON/X"
execs=$(grep -c 'execve(' "$TERM_WORK/exec.trace" || true)
check "no program but the installer was started (execve: $execs)" \
    bash -c "! grep 'execve(' '$TERM_WORK/exec.trace' | grep -v '\"./install\"' | grep -q ."

# The default name with the planted link: refused, nothing written through the link.
rm -rf "$home/CON" "$home/MEMORA.BAT"
tm kill-session -t main
term_start "$dist" "env HOME=$home ./install"
term_wait "Is that allright <Y/N>-" 20 >/dev/null
term_text y
term_wait 'Okay? <Y/N>-' 10 >/dev/null
term_text y
check "a link at the target is refused" term_wait "FILE ALREADY EXISTS" 10
# After the error the installer starts over with its warning: the attempt has ended.
check "and the installer starts over" term_wait "WARNING!!" 15
check "a link at the target is not installed through" test -z "$(ls -A "$outside")"
check "and no batch file was written for it" test ! -e "$home/MEMORA.BAT"
term_finish
