#!/usr/bin/env bash
# install-deps.sh against stand-ins for dpkg-query, apt-get, sudo and id: one package
# is missing; root installs it directly, a user through sudo, and a run that needs
# nothing missing calls nothing. Every call is logged and compared exactly.
set -uo pipefail
SCRIPT=${1:?usage: test_install_deps.sh <install-deps.sh>}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
STUBS=$WORK/bin
mkdir -p "$STUBS"

cat >"$STUBS/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
if [[ " $MISSING " == *" $package "* ]]; then
  echo "dpkg-query: no packages found matching $package" >&2; exit 1
fi
printf 'install ok installed'
STUB
cat >"$STUBS/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "apt-get $* [DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-}]" >>"$CALLS"
STUB
cat >"$STUBS/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $*" >>"$CALLS"
[[ ${1:-} == -E ]] || exit 1   # without -E the environment would not reach apt-get
shift
exec "$@"
STUB
cat >"$STUBS/id" <<'STUB'
#!/usr/bin/env bash
[[ ${1:-} == -u ]] && echo "$FAKE_UID"
STUB
chmod +x "$STUBS"/*

failures=0
check() { # name uid missing-packages mode expected-calls...
  local name=$1 uid=$2 missing=$3 mode=$4; shift 4
  local calls=$WORK/$name.calls expected
  : >"$calls"
  if ! env -u DEBIAN_FRONTEND PATH="$STUBS:$PATH" CALLS="$calls" FAKE_UID="$uid" MISSING="$missing" \
      bash "$SCRIPT" "$mode" >"$WORK/$name.out" 2>&1; then
    echo "FAIL $name: install-deps.sh failed:"; cat "$WORK/$name.out"; failures=$((failures + 1)); return
  fi
  expected=$(printf '%s\n' "$@")
  if [[ "$(cat "$calls")" != "$expected" ]]; then
    echo "FAIL $name: calls were"; cat "$calls"; echo "expected"; echo "$expected"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

install_line="install -y -q --no-install-recommends libsoxr-dev"
check root-installs-the-missing-package 0 libsoxr-dev test \
  "apt-get update -q [DEBIAN_FRONTEND=noninteractive]" \
  "apt-get $install_line [DEBIAN_FRONTEND=noninteractive]"
check user-installs-through-sudo 1000 libsoxr-dev test \
  "sudo -E apt-get update -q" \
  "apt-get update -q [DEBIAN_FRONTEND=noninteractive]" \
  "sudo -E apt-get $install_line" \
  "apt-get $install_line [DEBIAN_FRONTEND=noninteractive]"
check running-needs-the-library-too 0 libsoxr-dev run \
  "apt-get update -q [DEBIAN_FRONTEND=noninteractive]" \
  "apt-get $install_line [DEBIAN_FRONTEND=noninteractive]"
check running-leaves-test-packages-out 1000 libgtest-dev run
check nothing-missing-calls-nothing 1000 "" test

exit $((failures > 0))
