#!/usr/bin/env bash
# scripts/package.sh refuses, before touching any package, a VERSION that the changelog has no
# entry for and an unknown option.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"

copy=$(mktemp -d)
trap 'rm -rf "$copy"' EXIT
mkdir -p "$copy/scripts" "$copy/build/packages"
cp "$here"/../../scripts/{package.sh,plugin-formats.sh} "$copy/scripts/"
cp -R "$here/../../packaging" "$copy/"
echo "9.9.9" > "$copy/VERSION"
echo "an earlier package" > "$copy/build/packages/velda-plugins_2.5.1_amd64.deb"
before=$(snapshot "$copy")

status=0; "$copy/scripts/package.sh" --no-build 2>"$copy.err" || status=$?
[ "$status" = 1 ] && grep -q 'VERSION is 9.9.9: add an entry' "$copy.err" || fail "a VERSION without changelog entry: status $status"
status=0; "$copy/scripts/package.sh" --fast 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option ends with $status, not 2"
rm -f "$copy.err"
[ "$(snapshot "$copy")" = "$before" ] || fail "a refused run changed the tree"
echo "package refusals: nothing written"
