#!/usr/bin/env bash
# Builds what is missing and installs every built plug-in format where hosts look for it:
#   scripts/install.sh               for the current user: ~/.vst ~/.clap ~/.lv2 ~/.vst3
#   scripts/install.sh --system      for everyone: /usr/local/lib/{vst,clap,lv2,vst3}
#   scripts/install.sh --uninstall [--system]   removes exactly what the install put there
#   --no-build                       installs what build/linux holds without building
#   --from DIR                       installs the plug-ins of DIR (a plugins folder), without building
# A list of what was installed (the manifest) lets uninstall and the next install remove it.
set -euo pipefail
script="$(cd "$(dirname "$0")" && pwd)/$(basename "$0")"

usage() { echo "usage: scripts/install.sh [--system] [--uninstall] [--no-build] [--from DIR]" >&2; exit 2; }
system=0 uninstall=0 build=1 tree=build/linux/plugins
while [ $# -gt 0 ]; do
  case "$1" in
    --system) system=1 ;;
    --uninstall) uninstall=1 ;;
    --no-build) build=0 ;;
    --from) [ $# -ge 2 ] || usage; tree=$(realpath -m -- "$2"); build=0; shift ;;
    *) usage ;;
  esac
  shift
done
cd "$(dirname "$script")/.."
source scripts/plugin-formats.sh

# Plug-ins go into $root/$prefix<format>.
if [ "$system" = 1 ]; then
  root=/usr/local/lib prefix=""
  manifest=/usr/local/share/velda-plugins/installed
else
  root=$HOME prefix=.
  manifest=${XDG_DATA_HOME:-$HOME/.local/share}/velda-plugins/installed
fi

# The system folders need root; the build stays the user's own.
if [ "$system" = 1 ] && [ "$(id -u)" -ne 0 ]; then
  if [ "$uninstall" = 0 ] && [ "$build" = 1 ]; then scripts/install-deps.sh; scripts/build.sh linux; fi
  command -v sudo >/dev/null || { echo "install.sh: --system needs root (sudo is not installed)" >&2; exit 1; }
  args=(--system --from "$tree"); [ "$uninstall" = 1 ] && args+=(--uninstall)
  exec sudo "$script" "${args[@]}"
fi

# Manifest lines: "file PATH", "bundle PATH" (a folder installed as a whole) and "dir PATH" (a
# folder this script created, removed again when it is left empty).
declare -a old_entries=()
[ -f "$manifest" ] && mapfile -t old_entries < "$manifest"
declare -a new_entries=()
declare -A installed_now=()

created_dirs() { for e in "${old_entries[@]}" "${new_entries[@]}"; do [[ $e == dir\ * ]] && echo "${e#dir }"; done; }

# mkdir -p that remembers each folder it had to create.
make_dir() {
  local dir=$1 missing=()
  while [ ! -d "$dir" ]; do missing=("$dir" "${missing[@]}"); dir=$(dirname "$dir"); done
  for dir in "${missing[@]}"; do
    mkdir -m 0755 "$dir"
    new_entries+=("dir $dir")
  done
}

# Removes an installed plug-in; a manifest line naming anything else is left alone.
remove_entry() {
  local path=${1#* } format name ours=0
  for format in vst clap lv2 vst3; do
    name=${path#"$root/$prefix$format/"}
    [[ $name != "$path" && $name == Velda* && $name != */* ]] && ours=1
  done
  if [ "$ours" = 0 ]; then
    echo "install.sh: $manifest names $path, which is no plug-in of ours: left alone" >&2
    return 1
  fi
  case "$1" in
    file\ *) rm -f -- "$path" ;;
    bundle\ *) rm -rf -- "$path" ;;
  esac
}

# Removes the folders this script created once they are empty, deepest first.
remove_empty_dirs() {
  local dir
  while read -r dir; do
    [ -n "$dir" ] && rmdir -- "$dir" 2>/dev/null || true
  done < <(created_dirs | sort -u | awk '{ print length, $0 }' | sort -rn | cut -d' ' -f2-)
}

# A host scanning meanwhile sees the old library or the new one, never part of one: files are
# copied beside the target and renamed over it; a bundle is copied whole, then renamed into place.
install_file() {
  local source=$1 target=$2
  local temporary
  temporary="$(dirname "$target")/.$(basename "$target").new.$$"
  install -m 0644 "$source" "$temporary"
  mv -f -- "$temporary" "$target"
}

install_bundle() {
  local source=$1 target=$2
  local base temporary previous
  base="$(dirname "$target")/.$(basename "$target")"
  temporary="$base.new.$$" previous="$base.old.$$"
  rm -rf -- "$temporary" "$previous"
  cp -R -- "$source" "$temporary"
  chmod -R u=rwX,go=rX -- "$temporary"
  if [ -e "$target" ]; then mv -- "$target" "$previous"; fi
  mv -- "$temporary" "$target"
  rm -rf -- "$previous"
}

write_manifest() {
  if [ ${#new_entries[@]} -eq 0 ]; then
    rm -f -- "$manifest"
    return
  fi
  make_dir "$(dirname "$manifest")"
  printf '%s\n' "${new_entries[@]}" | sort -u > "$manifest.new.$$"
  mv -f -- "$manifest.new.$$" "$manifest"
}

if [ "$uninstall" = 1 ]; then
  if [ ${#old_entries[@]} -eq 0 ]; then
    echo "Nothing to uninstall: no Velda plug-ins were installed in $root (no $manifest)."
    exit 0
  fi
  for e in "${old_entries[@]}"; do
    if [[ $e == file\ * || $e == bundle\ * ]]; then
      remove_entry "$e" && echo "removed ${e#* }"
    fi
  done
  rm -f -- "$manifest"
  new_entries=()
  remove_empty_dirs
  echo "Velda plug-ins uninstalled. Rescan plug-ins in your host."
  exit 0
fi

if [ "$build" = 1 ]; then
  scripts/install-deps.sh
  scripts/build.sh linux
fi

mapfile -t items < <(velda_plugin_items "$tree")
if [ ${#items[@]} -eq 0 ]; then
  echo "install.sh: no plug-ins in $tree (scripts/build.sh linux builds them)" >&2
  exit 1
fi

# Created folders stay recorded, so uninstall removes them even after several installs.
for e in "${old_entries[@]}"; do [[ $e == dir\ * ]] && new_entries+=("$e"); done

echo "Installing Velda plug-ins $(cat VERSION):"
for item in "${items[@]}"; do
  format=$(velda_plugin_format "$item")
  folder=$root/$prefix$format
  make_dir "$folder"
  target=$folder/$(basename "$item")
  if [ -d "$item" ]; then
    install_bundle "$item" "$target"
    new_entries+=("bundle $target")
  else
    install_file "$item" "$target"
    new_entries+=("file $target")
  fi
  installed_now[$target]=1
  printf '  %-8s %s\n' "$(velda_format_title "$format")" "$target"
done

# What an earlier install put there and this build no longer has.
for e in "${old_entries[@]}"; do
  if [[ $e == file\ * || $e == bundle\ * ]] && [ -z "${installed_now[${e#* }]:-}" ]; then
    remove_entry "$e" && echo "  removed  ${e#* } (no longer built)"
  fi
done
write_manifest
remove_empty_dirs

declare -A formats_now=()
for target in "${!installed_now[@]}"; do formats_now[$(velda_plugin_format "$target")]=1; done
option=""; [ "$system" = 1 ] && option=" --system"
echo
echo "Rescan plug-ins in your host to see them. To remove them: scripts/install.sh --uninstall$option"
if [ "$system" = 0 ] && [ -n "${formats_now[vst]:-}" ]; then
  cat <<'EOF2'
Hosts that do not search ~/.vst by themselves need it added once to their VST 2.4 path. Ardour:
Edit > Preferences > Plugins > VST, "Linux VST Path": Edit, add ~/.vst, then "Scan for Plugins";
or install for everyone with scripts/install.sh --system (Ardour searches /usr/local/lib/vst).
EOF2
fi
if [ "$system" = 1 ] && [ -n "${formats_now[clap]:-}" ]; then
  cat <<'EOF2'
CLAP hosts search ~/.clap and /usr/lib/clap; to find /usr/local/lib/clap they need
CLAP_PATH=/usr/local/lib/clap in their environment (or install for the user: scripts/install.sh).
EOF2
fi
