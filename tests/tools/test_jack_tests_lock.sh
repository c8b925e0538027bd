#!/usr/bin/env bash
# Every test labelled jack (it starts a JACK server or client) holds the JACK resource
# lock, so no two of them run at once: the shared server's clients, the stand-in servers
# and a loaded run's own server would otherwise compete for the same cores and the same
# server, and time out on a small machine. And every program of the build a jack test
# runs is built by the target orvane_jack_tests, which `make test` builds before it starts
# them while the rest builds.
set -uo pipefail
BUILD=$(cd "${1:?usage: test_jack_tests_lock.sh <build dir>}" && pwd)
# Every file the target leads to: the nodes of its part of the build graph.
built=$(ninja -C "$BUILD" -t graph orvane_jack_tests 2>&1) || { echo "FAIL no target orvane_jack_tests in $BUILD:"$'\n'"$built"; exit 1; }
built=$(grep -o 'label="[^"]*"' <<<"$built" | sed 's/^label="//; s/"$//')
bash "$(dirname "$0")/list_tests.sh" "$BUILD" | BUILD="$BUILD" BUILT="$built" python3 -c '
import json, os, sys
build = os.path.realpath(os.environ["BUILD"])
built = {os.path.realpath(os.path.join(build, line)) for line in os.environ["BUILT"].splitlines()}
tests = json.load(sys.stdin)["tests"]
def values(test, name):
    return next((p["value"] for p in test.get("properties", []) if p["name"] == name), None) or []
jack = [t for t in tests if "jack" in values(t, "LABELS")]
unlocked = [t["name"] for t in jack if "jack" not in values(t, "RESOURCE_LOCK")]
for name in unlocked:
    print("FAIL %s: labelled jack but without the jack resource lock" % name)
unbuilt = []
for t in jack:
    for arg in t.get("command", []):
        if not os.path.isabs(arg):
            continue
        path = os.path.realpath(arg)
        if path.startswith(build + os.sep) and not path.startswith(os.path.join(build, "Testing") + os.sep) \
           and path not in built:
            unbuilt.append(t["name"])
            print("FAIL %s: runs %s, which orvane_jack_tests does not build" % (t["name"], arg))
if not jack:
    print("FAIL no test is labelled jack")
    sys.exit(1)
if not unlocked and not unbuilt:
    print("ok   the %d jack tests hold the jack lock, and orvane_jack_tests builds what they run" % len(jack))
sys.exit(1 if unlocked or unbuilt else 0)
'
