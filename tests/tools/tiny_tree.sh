# shellcheck shell=bash disable=SC2034
# Sourced by the tools tests that build a tiny CMake tree of their own, as
#   source tiny_tree.sh <source dir> <label>
# WORK: a scratch folder "orv <label>.XXXXXX" (a path with a space), removed at exit;
# SOURCE: the checkout, reached through a link named "check out" in it; fail and done_with
# count the failures and report each group of checks once.
WORK=$(mktemp -d "${TMPDIR:-/tmp}/orv $2.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
ln -s "$(cd "$1" && pwd)" "$WORK/check out"
SOURCE="$WORK/check out"
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
reported=0
done_with() { [[ $failures -eq $reported ]] && echo "ok   $*"; reported=$failures; }
