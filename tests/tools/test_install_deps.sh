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

# dpkg-query -W -f='${Package} ${Status}\n' PACKAGE...: a line per known package (one
# with its architecture, one removed but configured), an error for each unknown one.
cat >"$STUBS/dpkg-query" <<'STUB'
#!/usr/bin/env bash
[[ $1 == -W && $2 == '-f=${Package} ${Status}\n' ]] || { echo "dpkg-query: unexpected $1 $2" >&2; exit 2; }
shift 2
echo "dpkg-query" >>"$CALLS"
code=0
for package in "$@"; do
  if [[ " $MISSING " == *" $package "* ]]; then
    echo "dpkg-query: no packages found matching $package" >&2; code=1
  elif [[ " $REMOVED " == *" $package "* ]]; then
    echo "$package deinstall ok config-files"
  elif [[ $package == libsndfile1-dev ]]; then
    echo "$package:amd64 install ok installed"
  else
    echo "$package install ok installed"
  fi
done
exit $code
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
check() { # name uid missing-packages mode expected-calls... (REMOVED: packages removed but configured)
  local name=$1 uid=$2 missing=$3 mode=$4; shift 4
  local calls=$WORK/$name.calls expected
  : >"$calls"
  if ! env -u DEBIAN_FRONTEND PATH="$STUBS:$PATH" CALLS="$calls" FAKE_UID="$uid" MISSING="$missing" \
      REMOVED="${REMOVED:-}" \
      bash "$SCRIPT" "$mode" >"$WORK/$name.out" 2>&1; then
    echo "FAIL $name: install-deps.sh failed:"; cat "$WORK/$name.out"; failures=$((failures + 1)); return
  fi
  expected=$(printf '%s\n' "$@")
  if [[ "$(cat "$calls")" != "$expected" ]]; then
    echo "FAIL $name: calls were"; cat "$calls"; echo "expected"; echo "$expected"; failures=$((failures + 1)); return
  fi
  echo "ok   $name"
}

q="[DEBIAN_FRONTEND=noninteractive]"
install_line="install -y -q --no-install-recommends libsoxr-dev"
check root-installs-the-missing-package 0 libsoxr-dev test \
  dpkg-query "apt-get update -q $q" "apt-get $install_line $q"
check user-installs-through-sudo 1000 libsoxr-dev test \
  dpkg-query "sudo -E apt-get update -q" "apt-get update -q $q" "sudo -E apt-get $install_line" "apt-get $install_line $q"
check running-needs-the-library-too 0 libsoxr-dev run \
  dpkg-query "apt-get update -q $q" "apt-get $install_line $q"
check running-leaves-test-packages-out 1000 libgtest-dev run dpkg-query
# A package dpkg lists with its architecture is there; one removed with its settings kept is not.
check nothing-missing-calls-nothing 1000 "" test dpkg-query
REMOVED=libsoxr-dev check removed-package-is-installed-again 0 "" run \
  dpkg-query "apt-get update -q $q" "apt-get $install_line $q"

# The tests read old Office files through LibreOffice and need a decimal-comma locale.
test_only="libreoffice-writer-nogui libreoffice-calc-nogui libreoffice-impress-nogui locales-all"
check tests-need-libreoffice-and-a-comma-locale 0 "$test_only" test \
  dpkg-query "apt-get update -q $q" "apt-get install -y -q --no-install-recommends $test_only $q"
check running-needs-neither 0 "$test_only" run dpkg-query

exit $((failures > 0))
