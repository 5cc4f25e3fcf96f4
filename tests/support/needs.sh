# What a test script needs, sourced first by each script family's lib.sh.
#   skip REASON     the script cannot run here (a tool missing, not root): it says
#                   "SKIP: REASON" and ends with 77, which CTest counts as skipped, not passed
#   needs WHAT...   skips unless each is here: python:MODULE a module of /usr/bin/python3
#                   (where Debian's packages put them), libfaketime the library of
#                   tests/support/faketime.sh, any other word a program on PATH
skip() {
    echo "SKIP: $*"
    exit 77
}
needs() {
    local what
    for what; do
        case $what in
            python:*) /usr/bin/python3 -c "import ${what#python:}" 2>/dev/null ||
                skip "python3 module ${what#python:} is not installed" ;;
            libfaketime) [ -n "${FAKETIME_LIB:-}" ] || skip "libfaketime is not installed" ;;
            *) command -v "$what" >/dev/null || skip "$what is not installed" ;;
        esac
    done
}
