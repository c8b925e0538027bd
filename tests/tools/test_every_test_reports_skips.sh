#!/usr/bin/env bash
# Every test of the build runs through tools/run-test.sh (orv_add_test or
# orv_add_test_command): a test added with a bare add_test would show a skipped case
# as Passed and keep it out of make test's skip list.
set -uo pipefail
BUILD=${1:?usage: test_every_test_reports_skips.sh <build dir>}
bash "$(dirname "$0")/list_tests.sh" "$BUILD" | python3 -c '
import json, sys
bare = [t["name"] for t in json.load(sys.stdin)["tests"]
        if len(t.get("command", [])) < 2 or not t["command"][1].endswith("/tools/run-test.sh")]
for name in bare:
    print("FAIL %s: not run through tools/run-test.sh (use orv_add_test or orv_add_test_command)" % name)
print("ok   every test reports its skips" if not bare else "%d bare test(s)" % len(bare))
sys.exit(1 if bare else 0)
'
