#!/usr/bin/env bash
# The install script's folder logic on made-up plug-ins of every format in a HOME that already
# holds another maker's plug-ins: files and bundles land in ~/.vst, ~/.clap, ~/.lv2 and ~/.vst3;
# a replaced library stays whole for a host that has it open; a reinstall replaces bundles as a
# whole and drops what the build no longer has; uninstall restores HOME exactly, even from a damaged
# list; bad requests are refused without a change.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
install=$here/../../scripts/install.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home
unset XDG_DATA_HOME LV2_PATH
mkdir -p "$HOME/.vst" "$HOME/.lv2/Other.lv2"
echo "another maker's plug-in" > "$HOME/.vst/Other.so"
echo "# another maker's bundle" > "$HOME/.lv2/Other.lv2/manifest.ttl"
original=$(snapshot "$HOME")

# A build tree with one plug-in in every format, and files that are no plug-ins.
make_tree() {
  local tree=$1 text=$2
  mkdir -p "$tree/VeldaAlpha.lv2" "$tree/VeldaAlpha.vst3/Contents/x86_64-linux"
  echo "vst $text" > "$tree/VeldaAlpha.so"
  echo "clap $text" > "$tree/VeldaAlpha.clap"
  cat > "$tree/VeldaAlpha.lv2/manifest.ttl" <<TTL
@prefix lv2: <http://lv2plug.in/ns/lv2core#> .
<urn:velda-test:alpha> a lv2:Plugin ; lv2:binary <VeldaAlpha.so> .
TTL
  echo "lv2 $text" > "$tree/VeldaAlpha.lv2/VeldaAlpha.so"
  echo "vst3 $text" > "$tree/VeldaAlpha.vst3/Contents/x86_64-linux/VeldaAlpha.so"
  echo "not a plug-in" > "$tree/notes.txt"
  echo "not a plug-in" > "$tree/libhelper.so"
  chmod 0600 "$tree/VeldaAlpha.so"
}
first=$work/first second=$work/second
make_tree "$first" one
"$install" --from "$first" >/dev/null
expect_installed "$first" "$HOME" .
[ ! -e "$HOME/.vst/libhelper.so" ] && [ ! -e "$HOME/.vst/notes.txt" ] || fail "installed a file that is no plug-in"
[ "$(find "$HOME" -name '.Velda*')" = "" ] || fail "temporary files left: $(find "$HOME" -name '.Velda*')"
if command -v lv2ls >/dev/null; then
  lv2ls | grep -qx 'urn:velda-test:alpha' || fail "lv2ls does not list the bundle in ~/.lv2"
fi

# The second build: new contents, a bundle file gone, no CLAP module.
make_tree "$second" two
rm "$second/VeldaAlpha.clap" "$second/VeldaAlpha.lv2/VeldaAlpha.so"
exec 3< "$HOME/.vst/VeldaAlpha.so"
"$install" --from "$second" > "$work/log"
[ "$(cat <&3)" = "vst one" ] || fail "the library a host had open changed under it"
exec 3<&-
expect_installed "$second" "$HOME" .
[ ! -e "$HOME/.lv2/VeldaAlpha.lv2/VeldaAlpha.so" ] || fail "a file the new bundle does not have stayed"
[ ! -e "$HOME/.clap" ] || fail "the CLAP module the build no longer has stayed (or its folder)"
grep -q 'VeldaAlpha.clap (no longer built)' "$work/log" || fail "the output does not name the removed module"

# A manifest line naming another maker's file (a damaged list) does not remove it.
echo "file $HOME/.vst/Other.so" >> "$HOME/.local/share/velda-plugins/installed"
"$install" --uninstall >/dev/null 2>"$work/err"
grep -q 'Other.so, which is no plug-in of ours' "$work/err" || fail "a foreign manifest line is not reported"
diff <(echo "$original") <(snapshot "$HOME") >&2 || fail "uninstall did not restore HOME"
grep -q 'Nothing to uninstall' <<< "$("$install" --uninstall)" || fail "a second uninstall"

# Refusals change nothing.
status=0; "$install" --bogus 2>/dev/null || status=$?
[ "$status" = 2 ] || fail "an unknown option ends with $status, not 2"
mkdir "$work/empty"
status=0; "$install" --from "$work/empty" 2>"$work/err" || status=$?
[ "$status" = 1 ] && grep -q 'no plug-ins' "$work/err" || fail "an empty build tree: status $status"
diff <(echo "$original") <(snapshot "$HOME") >&2 || fail "a refused install changed HOME"
echo "install folders: every format placed, replaced, dropped and removed"
