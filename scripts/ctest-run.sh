#!/usr/bin/env bash
# ctest in a build folder, then how many tests were skipped and why: CTest lists a skipped
# test among those that "did not run", but neither counts them nor says why.
#   scripts/ctest-run.sh BUILD_DIR [CTEST ARGUMENTS]
# The JUnit report goes to BUILD_DIR/ctest-junit.xml; ctest's status is the script's.
set -uo pipefail
dir=$1
shift
report="$(cd "$dir" && pwd)/ctest-junit.xml"
rm -f "$report"
(cd "$dir" && ctest --output-junit "$report" "$@")
status=$?
[ -f "$report" ] || exit "$status"
/usr/bin/python3 - "$report" "$(basename "$dir")" <<'PY'
import sys
import xml.etree.ElementTree as ET

suite = ET.parse(sys.argv[1]).getroot()
skipped = []
for case in suite.iter("testcase"):
    if case.find("skipped") is None:
        continue
    out = case.findtext("system-out") or ""
    why = next((l[len("SKIP: "):] for l in out.splitlines() if l.startswith("SKIP: ")), "")
    if not why:
        why = next((l.strip() for l in out.splitlines() if "[  SKIPPED ]" in l), "")
    skipped.append((case.get("name"), why))
print(f"{sys.argv[2]}: {len(skipped)} of {suite.get('tests')} tests skipped"
      + (":" if skipped else ""))
for name, why in skipped:
    print(f"  {name}" + (f": {why}" if why else ""))
PY
exit "$status"
