# Shared by the install and package checks: failure reports and where each format belongs.
fail() { echo "FAIL: $*" >&2; exit 1; }

# The folder conventions: a plug-in's format, from its name, is its folder's name.
folder_of() {
  case "$1" in
    *.so | *.dll) echo vst ;;
    *.clap) echo clap ;;
    *.lv2) echo lv2 ;;
    *.vst3) echo vst3 ;;
    *) fail "no format for $1" ;;
  esac
}

# The plug-ins (files and bundle folders) of a build tree's plugins folder.
plugins_of() { find "$1" -mindepth 1 -maxdepth 1 -name 'Velda*' \( -name '*.so' -o -name '*.dll' -o -name '*.clap' -o -name '*.lv2' -o -name '*.vst3' \) | sort; }

# Every plug-in of $1 in $2/<prefix><format>/, identical to the built one (bundles file for file),
# readable by everyone and not writable by others.
expect_installed() {
  local plugins=$1 root=$2 prefix=$3 item target
  for item in $(plugins_of "$plugins"); do
    target=$root/$prefix$(folder_of "$item")/$(basename "$item")
    [ -e "$target" ] || fail "$(basename "$item") is not in $(dirname "$target")"
    diff -r -- "$item" "$target" >/dev/null || fail "$target differs from $item"
    if find "$target" \( -type f ! -perm -0444 \) -o -perm /0022 | grep -q .; then
      fail "$target: wrong permissions"
    fi
  done
}

# A listing of a folder tree (paths, types, sizes, contents) to compare before and after.
snapshot() { (cd "$1" && find . -mindepth 1 -printf '%p %y %s\n' | sort && find . -type f -print0 | sort -z | xargs -0 -r md5sum); }

# The VST 2.4 vendor version a release number gives: major * 1000 + minor * 100 + patch * 10.
vendor_version_of() { local IFS=.; set -- $1; echo $(($1 * 1000 + $2 * 100 + $3 * 10)); }
