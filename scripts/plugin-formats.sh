# Sourced by install.sh and package.sh: the plug-ins a build tree holds and the format of each.
# VST 2.4 libraries (.so, .dll) and CLAP modules (.clap) are single files; LV2 (.lv2) and VST3
# (.vst3) plug-ins are bundle folders, installed as a whole.

# Prints the plug-in files and bundles of a plugins folder (build/<tree>/plugins), one a line.
velda_plugin_items() {
  local item
  for item in "$1"/Velda*; do
    case "$item" in
      *.so | *.dll | *.clap) [ -f "$item" ] && echo "$item" ;;
      *.lv2 | *.vst3) [ -d "$item" ] && echo "$item" ;;
    esac
  done
  return 0
}

# The format of an item: vst, clap, lv2 or vst3 (also the name of the folder it goes into).
velda_plugin_format() {
  case "$1" in
    *.so | *.dll) echo vst ;;
    *.clap) echo clap ;;
    *.lv2) echo lv2 ;;
    *.vst3) echo vst3 ;;
    *) return 1 ;;
  esac
}

velda_format_title() {
  case "$1" in
    vst) echo "VST 2.4" ;;
    clap) echo CLAP ;;
    lv2) echo LV2 ;;
    vst3) echo VST3 ;;
  esac
}
