#!/usr/bin/env bash
# Every test labelled jack (it starts a JACK server or client) holds the JACK resource
# lock, so no two of them run at once: the shared server's clients, the stand-in servers
# and a loaded run's own server would otherwise compete for the same cores and the same
# server, and time out on a small machine.
set -uo pipefail
BUILD=${1:?usage: test_jack_tests_lock.sh <build dir>}
bash "$(dirname "$0")/list_tests.sh" "$BUILD" | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
def values(test, name):
    return next((p["value"] for p in test.get("properties", []) if p["name"] == name), None) or []
jack = [t for t in tests if "jack" in values(t, "LABELS")]
unlocked = [t["name"] for t in jack if "jack" not in values(t, "RESOURCE_LOCK")]
for name in unlocked:
    print("FAIL %s: labelled jack but without the jack resource lock" % name)
if not jack:
    print("FAIL no test is labelled jack")
    sys.exit(1)
print("ok   the %d jack tests hold the jack lock" % len(jack) if not unlocked else "%d without the lock" % len(unlocked))
sys.exit(1 if unlocked else 0)
'
