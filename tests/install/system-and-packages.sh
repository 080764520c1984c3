#!/usr/bin/env bash
# The checks that need root and change the system, on the built trees (scripts/test.sh runs them):
# - scripts/install.sh --system: every plug-in in /usr/local/lib, where Ardour looks by default,
#   and found there by Ardour's scanners (LV2 bundles by lv2ls); uninstall leaves nothing;
# - the Debian package: its paths, lintian without errors, dpkg -i, the plug-ins loaded from /usr/lib
#   (one with the vendor version of VERSION and its editor drawn), dpkg -r leaves nothing;
# - the Windows archive: every DLL, CLAP module and VST3 bundle in its folder, and the read-me.
set -euo pipefail
cd "$(dirname "$0")/../.."
source tests/install/checks.sh

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if sudo -n true 2>/dev/null; then SUDO=sudo; else echo "system install and packages: skipped (needs root)"; exit 0; fi
fi
linux=build/linux/plugins windows=build/windows/plugins velda=build/linux/tools/velda
version=$(cat VERSION)
work=$(mktemp -d)
system_install=0 package_install=0
cleanup() {
  [ "$system_install" = 1 ] && $SUDO scripts/install.sh --system --uninstall >/dev/null
  [ "$package_install" = 1 ] && $SUDO dpkg -r velda-plugins >/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Ardour's scanners load a plug-in as Ardour does and name what they found.
ardour_dir=$(find /usr/lib -maxdepth 1 -name 'ardour[0-9]*' -type d | sort | tail -n 1)
ardour_scan() {
  local scanner=$ardour_dir/ardour-$1-scanner output
  output=$(HOME=$work LD_LIBRARY_PATH=$ardour_dir "$scanner" -f "$2" 2>&1)
  grep -q "Found Plugin: .*Velda" <<< "$output" || fail "Ardour's $1 scanner does not find $2: $output"
}
# Ardour's built-in default search path of a format (its library holds it as one text).
ardour_default_path() {
  strings -n 8 "$ardour_dir"/libardour.so.* | grep -m 1 -E "$1" || true
}
scan_installed() {  # folder of the VST 2.4 libraries, folder of the VST3 bundles
  [ -n "$ardour_dir" ] || { echo "  Ardour not installed: no scan"; return; }
  local library bundle
  for library in "$1"/Velda*.so; do ardour_scan vst "$library"; done
  for bundle in "$2"/Velda*.vst3; do [ -d "$bundle" ] && ardour_scan vst3 "$bundle"; done
  return 0
}
# Our LV2 bundles in a folder are listed by lv2ls with no search path set.
unset LV2_PATH
lv2_before=$(lv2ls | sort)
expect_lv2_listed() {
  [ -d "$1" ] || return 0
  local count found
  count=$(find "$1" -maxdepth 1 -type d -name 'Velda*.lv2' | wc -l)
  found=$(comm -13 <(echo "$lv2_before") <(lv2ls | sort) | wc -l)
  [ "$found" -ge "$count" ] || fail "lv2ls lists $found new plug-ins for $count bundles in $1"
}
expect_none_left() {  # root, folder prefix
  local item
  for item in $(plugins_of "$linux"); do
    [ ! -e "$1/$2$(folder_of "$item")/$(basename "$item")" ] || fail "$(basename "$item") left in $1"
  done
}

echo "== scripts/install.sh --system"
if [ -e /usr/local/share/velda-plugins/installed ]; then
  echo "  skipped: this machine has a system install of its own"
else
  system_install=1
  $SUDO scripts/install.sh --system --no-build > "$work/log"
  expect_installed "$linux" /usr/local/lib ""
  if [ -n "$ardour_dir" ]; then
    path=$(ardour_default_path 'lxvst.*:/usr/(local/)?lib/vst')
    tr ':' '\n' <<< "$path" | grep -qx /usr/local/lib/vst || fail "Ardour's default VST path ($path) lacks /usr/local/lib/vst"
  fi
  scan_installed /usr/local/lib/vst /usr/local/lib/vst3
  expect_lv2_listed /usr/local/lib/lv2
  $SUDO scripts/install.sh --system --uninstall > /dev/null
  system_install=0
  expect_none_left /usr/local/lib ""
  [ ! -e /usr/local/share/velda-plugins ] || fail "uninstall left /usr/local/share/velda-plugins"
  echo "  $(plugins_of "$linux" | wc -l) plug-ins installed (VST 2.4 and VST3 ones found by Ardour's scanners), removed"
fi

echo "== Debian package and Windows archive"
scripts/package.sh --no-build > /dev/null
deb=build/packages/velda-plugins_${version}_amd64.deb
zip=build/packages/velda-plugins-${version}-windows-x64.zip

expected=$(
  for item in $(plugins_of "$linux"); do
    (cd "$(dirname "$item")" && find "$(basename "$item")" -type f) | sed "s|^|./usr/lib/$(folder_of "$item")/|"
  done
  echo ./usr/share/doc/velda-plugins/changelog.gz
  echo ./usr/share/doc/velda-plugins/copyright
)
listed=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }')
diff <(sort <<< "$expected") <(sort <<< "$listed") >&2 || fail "$deb holds other paths than expected"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package version is not $version"

lintian_report=$(lintian "$deb" 2>&1 | grep -v 'running with root privileges' || true)
if grep -q '^E:' <<< "$lintian_report"; then fail "lintian: $lintian_report"; fi
echo "  lintian: $(grep -c . <<< "$lintian_report" || true) remarks, no errors"

if dpkg -s velda-plugins >/dev/null 2>&1; then
  echo "  dpkg -i skipped: velda-plugins is installed on this machine"
else
  package_install=1
  $SUDO dpkg -i "$deb" > /dev/null
  # Every stripped plug-in loads: each VST 2.4 library, and each of another format that the velda
  # tool loads from the build tree.
  for item in $(plugins_of "$linux"); do
    target=/usr/lib/$(folder_of "$item")/$(basename "$item")
    if [ "$(folder_of "$item")" != vst ] && ! "$velda" info "$item" >/dev/null 2>&1; then continue; fi
    XDG_CONFIG_HOME=$work "$velda" info "$target" >/dev/null || fail "velda info $target"
  done
  library=$(find /usr/lib/vst -name 'Velda*.so' | sort | head -n 1)
  info=$(XDG_CONFIG_HOME=$work "$velda" info "$library") || fail "velda info $library"
  grep -qx "vendor version  $(vendor_version_of "$version")" <<< "$info" || fail "$library: vendor version is not that of $version"
  XDG_CONFIG_HOME=$work "$velda" screenshot "$library" "$work/editor.png" > /dev/null || fail "no editor from $library"
  scan_installed /usr/lib/vst /usr/lib/vst3
  expect_lv2_listed /usr/lib/lv2
  $SUDO dpkg -r velda-plugins > /dev/null
  package_install=0
  expect_none_left /usr/lib ""
  echo "  installed, every plug-in loaded from /usr/lib, removed"
fi

name=velda-plugins-$version-windows-x64
expected=$(
  for item in $(plugins_of "$windows"); do
    case "$(folder_of "$item")" in vst) folder=VST2 ;; clap) folder=CLAP ;; vst3) folder=VST3 ;; *) continue ;; esac
    (cd "$(dirname "$item")" && find "$(basename "$item")" -type f) | sed "s|^|$name/$folder/|"
  done
  echo "$name/README.txt"
)
listed=$(unzip -Z1 "$zip" | grep -v '/$')
diff <(sort <<< "$expected") <(sort <<< "$listed") >&2 || fail "$zip holds other paths than expected"
readme=$(unzip -p "$zip" "$name/README.txt")
for folder in $(unzip -Z1 "$zip" | sed -n "s|^$name/\([A-Z0-9]*\)/.*|\1|p" | sort -u); do
  grep -q "^$folder\\\\" <<< "$readme" || fail "README.txt does not say where $folder goes"
done
[ "$(grep -c $'\r$' <<< "$readme")" = "$(grep -c . <<< "$readme")" ] || fail "README.txt lacks Windows line ends"
echo "  $(grep -vc '^$' <<< "$expected") files in $(basename "$zip")"
