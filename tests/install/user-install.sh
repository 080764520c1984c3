#!/usr/bin/env bash
# The built plug-ins installed for a user with an empty HOME: each one where the folder conventions
# put it and loadable from there (by the velda tool), LV2 bundles listed by lv2ls with no search path set, a second
# install changes nothing, and uninstall leaves HOME as empty as it was.
# Usage: user-install.sh PLUGINS_DIR VELDA_TOOL
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/checks.sh"
install=$here/../../scripts/install.sh
plugins=$1 velda=$2

HOME=$(mktemp -d)
export HOME
trap 'rm -rf "$HOME"' EXIT
unset XDG_DATA_HOME LV2_PATH CLAP_PATH VST3_PATH
export XDG_CONFIG_HOME=$HOME/config-of-the-plug-ins

lv2_before=$(command -v lv2ls >/dev/null && lv2ls | sort || true)
log=$("$install" --from "$plugins")
expect_installed "$plugins" "$HOME" .
for item in $(plugins_of "$plugins"); do
  grep -qF "$HOME/.$(folder_of "$item")/$(basename "$item")" <<< "$log" || fail "the output does not name $(basename "$item")"
done
grep -q 'Rescan' <<< "$log" || fail "the output does not ask for a rescan"
grep -q 'add ~/.vst' <<< "$log" || fail "the output does not tell how to add ~/.vst"

# Loadable from where it was put: every VST 2.4 library, and each plug-in of another format that
# the velda tool loads from the build tree.
for item in $(plugins_of "$plugins"); do
  target=$HOME/.$(folder_of "$item")/$(basename "$item")
  if [ "$(folder_of "$item")" != vst ] && ! "$velda" info "$item" >/dev/null 2>&1; then continue; fi
  info=$("$velda" info "$target") || fail "velda info $target"
  grep -q '^vendor version' <<< "$info" || fail "velda info $target shows no vendor version"
done

bundles=0
[ -d "$HOME/.lv2" ] && bundles=$(find "$HOME/.lv2" -mindepth 1 -maxdepth 1 -name '*.lv2' | wc -l)
if [ "$bundles" -gt 0 ]; then
  command -v lv2ls >/dev/null || fail "lv2ls is missing (lilv-utils)"
  mapfile -t found < <(comm -13 <(echo "$lv2_before") <(lv2ls | sort))
  [ ${#found[@]} -ge "$bundles" ] || fail "lv2ls lists ${#found[@]} new plug-ins for $bundles bundles in ~/.lv2"
  for uri in "${found[@]}"; do
    grep -rqF "$uri" "$HOME/.lv2" || fail "lv2ls lists $uri, which no bundle in ~/.lv2 declares"
  done
fi

before=$(snapshot "$HOME")
"$install" --from "$plugins" >/dev/null
diff <(echo "$before") <(snapshot "$HOME") >&2 || fail "a second install changed what the first put there"

"$install" --uninstall >/dev/null
rm -rf "$XDG_CONFIG_HOME"
left=$(find "$HOME" -mindepth 1)
[ -z "$left" ] || fail "uninstall left: $left"
echo "user install: $(plugins_of "$plugins" | wc -l) plug-ins installed, loaded and removed"
