#!/usr/bin/env bash
# Builds what is missing, then the Debian package and the Windows archive of every built format:
#   build/packages/velda-plugins_<version>_amd64.deb          (/usr/lib/{vst,clap,lv2,vst3})
#   build/packages/velda-plugins-<version>-windows-x64.zip    (VST2\, CLAP\, VST3\ and README.txt)
# scripts/package.sh [--no-build]  (--no-build packages what build/linux and build/windows hold)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/plugin-formats.sh

build=1
case "${1:-}" in
  "") ;;
  --no-build) build=0 ;;
  *) echo "usage: scripts/package.sh [--no-build]" >&2; exit 2 ;;
esac
[ "$build" = 1 ] && scripts/install-deps.sh
version=$(cat VERSION)
changelog_version=$(dpkg-parsechangelog -l packaging/changelog -S Version)
if [ "$changelog_version" != "$version" ]; then
  echo "package.sh: packaging/changelog starts with $changelog_version but VERSION is $version: add an entry" >&2
  exit 1
fi
[ "$build" = 1 ] && scripts/build.sh linux windows
out=build/packages
mkdir -p "$out"

# Items of a plugins folder, refusing an empty one.
plugin_items() {
  mapfile -t items < <(velda_plugin_items "$1")
  if [ ${#items[@]} -eq 0 ]; then
    echo "package.sh: no plug-ins in $1 (scripts/build.sh $2 builds them)" >&2
    exit 1
  fi
}

# Files end up 0644 and folders 0755, whatever the build tree's permissions were.
normalise_modes() { chmod -R u=rwX,go=rX -- "$1"; find "$1" -type f -exec chmod 0644 {} +; }

build_deb() {
  local stage=$out/deb root=$out/deb/velda-plugins
  local deb=$out/velda-plugins_${version}_amd64.deb
  rm -rf -- "$stage"
  mkdir -p "$root/DEBIAN" "$root/usr/share/doc/velda-plugins"
  plugin_items build/linux/plugins linux
  local item format formats=() seen=" "
  for item in "${items[@]}"; do
    format=$(velda_plugin_format "$item")
    mkdir -p "$root/usr/lib/$format"
    cp -R -- "$item" "$root/usr/lib/$format/"
    if [[ $seen != *" $format "* ]]; then
      seen+="$format "
      formats+=("  - $(velda_format_title "$format"): /usr/lib/$format")
    fi
  done
  # Every ELF object (VST 2.4 and bundle libraries, CLAP modules) is stripped as Debian wants.
  local libraries=() file
  while IFS= read -r file; do
    [ "$(head -c 4 -- "$file")" = $'\x7fELF' ] && libraries+=("$file")
  done < <(find "$root/usr/lib" -type f | sort)
  strip --strip-unneeded --remove-section=.comment --remove-section=.note -- "${libraries[@]}"
  cp packaging/copyright "$root/usr/share/doc/velda-plugins/copyright"
  gzip -9n < packaging/changelog > "$root/usr/share/doc/velda-plugins/changelog.gz"
  normalise_modes "$root/usr"

  # dpkg-shlibdeps reads the package names from a source package's control file.
  mkdir -p "$stage/debian"
  printf 'Source: velda-plugins\n\nPackage: velda-plugins\nArchitecture: amd64\n' > "$stage/debian/control"
  local depends
  depends=$(cd "$stage" && dpkg-shlibdeps -O "${libraries[@]#"$stage/"}" | sed -n 's/^shlibs:Depends=//p')
  [ -n "$depends" ] || { echo "package.sh: dpkg-shlibdeps found no dependencies" >&2; exit 1; }

  local size
  size=$(du -sk --apparent-size "$root/usr" | cut -f1)
  awk -v version="$version" -v size="$size" -v depends="$depends" -v formats="$(printf '%s\n' "${formats[@]}")" '
    /@FORMATS@/ { print formats; next }
    { gsub(/@VERSION@/, version); gsub(/@INSTALLED_SIZE@/, size); gsub(/@DEPENDS@/, depends); print }
  ' packaging/control.in > "$root/DEBIAN/control"
  (cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
  chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$deb.new" >/dev/null
  mv -f -- "$deb.new" "$deb"
  echo "$deb"
}

build_zip() {
  local name=velda-plugins-$version-windows-x64
  local stage=$out/zip top=$out/zip/$name zip=$out/$name.zip
  rm -rf -- "$stage"
  mkdir -p "$top"
  plugin_items build/windows/plugins windows
  local item folder sections="" 
  for item in "${items[@]}"; do
    case "$(velda_plugin_format "$item")" in
      vst) folder=VST2 ;;
      clap) folder=CLAP ;;
      vst3) folder=VST3 ;;
      *) continue ;;
    esac
    mkdir -p "$top/$folder"
    cp -R -- "$item" "$top/$folder/"
    [[ $sections == *" $(velda_plugin_format "$item")"* ]] || sections+=" $(velda_plugin_format "$item")"
  done
  # The read-me keeps the sections of the formats the archive holds, with Windows line ends.
  awk -v keep="$sections end" -v version="$version" '
    BEGIN { n = split(keep, k, " "); for (i = 1; i <= n; i++) wanted[k[i]] = 1; on = 1 }
    /^\[[a-z0-9]+\]$/ { on = (substr($0, 2, length($0) - 2) in wanted); next }
    on { gsub(/@VERSION@/, version); printf "%s\r\n", $0 }
  ' packaging/windows-readme.txt > "$top/README.txt"
  normalise_modes "$top"
  rm -f -- "$zip.new"
  (cd "$stage" && zip -qrX "../$name.zip.new" "$name")
  mv -f -- "$zip.new" "$zip"
  echo "$zip"
}

build_deb
build_zip
