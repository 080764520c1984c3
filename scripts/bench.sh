#!/usr/bin/env bash
# Builds the plug-ins and the host tool in build/bench-linux and times them beside the Debian
# peers with `velda bench` (CPU seconds of the processing thread, times realtime), and against
# floors: skeletons of the defined arithmetic of each configuration (velda_floor_bench), and by
# each host block's fastest pass (velda_instances_bench --passes), also across block sizes.
#   scripts/bench.sh [--seconds S] [--repeat N] [--quick]
# Each table is run N times (default 3); the best run of each row is what BENCHMARKS.md quotes,
# because other work on the machine only ever adds time.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=10
repeat=3
quick=0
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --repeat) repeat="$2"; shift 2 ;;
    --quick) quick=1; shift ;;
    *) echo "usage: scripts/bench.sh [--seconds S] [--repeat N] [--quick]" >&2; exit 2 ;;
  esac
done

build=${VELDA_BENCH_BUILD:-build/bench-linux}
[ -f "$build/build.ninja" ] || cmake -G Ninja -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target velda VeldaEmberline2.so VeldaEmberline.so VeldaCindermote.so \
  VeldaFixture.so velda_instances_bench velda_floor_bench >/dev/null

velda="$build/tools/velda"
p="$build/plugins"
fixture="$build/tests/fixtures/VeldaFixture.so"
lsp_limiter=$(dpkg -L lsp-plugins-vst | grep '/limiter-stereo.so$')
lsp_compressor=$(dpkg -L lsp-plugins-vst | grep '/compressor-stereo.so$')
zam_multi=$(dpkg -L zam-plugins | grep 'ZaMultiCompX2-vst.so$')

# Parameter settings: Emberline2 26 = FAT, 1 = three-band, 3 = link, 28 = Auto;
# LSP limiter 14 = oversampling (0 none, 0.1 "Half x2").
ours_default="$p/VeldaEmberline2.so"
ours_fat="$p/VeldaEmberline2.so:26=1"
ours_multi="$p/VeldaEmberline2.so:1=1,3=0,28=1,26=1"

echo "# machine"
lscpu | grep -E 'Model name|^CPU\(s\)|L1d|L2|L3' || true
echo "compiler: $(c++ --version | head -1)"
echo

table() {  # title, then velda bench arguments
  local title="$1"; shift
  echo "# $title"
  for run in $(seq "$repeat"); do
    echo "## run $run: velda bench $*"
    "$velda" bench "$@" 2>&1
  done
  echo
}

table "main table: 44.1 kHz, blocks of 512" \
  "$fixture" "$ours_default" "$lsp_limiter:14=0" "$ours_fat" "$lsp_limiter:14=0.1" \
  "$ours_multi" "$zam_multi" "$p/VeldaCindermote.so" "$lsp_compressor" "$p/VeldaEmberline.so" \
  --rate 44100 --block 512 --seconds "$seconds"

# The same pairs through velda_instances_bench with one instance, which renders once. The
# configurations take turns, round after round, and each row keeps its best round: the pairs
# then meet the same conditions, and outside load only ever adds time.
pairs=(
  "$fixture"
  "$p/VeldaEmberline2.so"
  "$lsp_limiter --set 14=0"
  "$p/VeldaEmberline2.so --set 26=1"
  "$lsp_limiter --set 14=0.1"
  "$p/VeldaEmberline2.so --set 1=1 --set 3=0 --set 28=1 --set 26=1"
  "$p/VeldaEmberline2.so --set 1=1 --set 3=0 --set 28=1"
  "$zam_multi"
  "$p/VeldaCindermote.so"
  "$lsp_compressor"
  "$p/VeldaEmberline.so"
)
declare -A best
rounds=$((repeat * 2))
for round in $(seq "$rounds"); do
  for cfg in "${pairs[@]}"; do
    # shellcheck disable=SC2086  # the configuration is a library followed by its options
    t=$("$build/tests/velda_instances_bench" $cfg --instances 1 --block 512 --seconds "$seconds" | \
        sed -n 's/^1 instance: \([0-9.]*\) CPU s.*/\1/p')
    if [ -z "${best[$cfg]:-}" ] || awk -v a="$t" -v b="${best[$cfg]}" 'BEGIN { exit !(a < b) }'; then
      best[$cfg]=$t
    fi
  done
done
echo "# one render each, velda_instances_bench --instances 1 (44.1 kHz, blocks of 512, best of $rounds rounds)"
for cfg in "${pairs[@]}"; do
  lib=${cfg%% *}
  opts=${cfg#"$lib"}
  printf '%-28s %-44s %s CPU s (%s x realtime)\n' "$(basename "$lib")" "${opts# }" "${best[$cfg]}" \
    "$(awk -v t="${best[$cfg]}" -v s="$seconds" 'BEGIN { printf "%.0f", s / t }')"
done
echo

# The same pairs by each host block's fastest pass (time-stamp counter), which outside load
# disturbs far less than CPU time: ns per frame, with the plug-in shell, without the host's copies.
passes() {  # library and options, then the block size
  local cfg="$1" block="$2"
  # shellcheck disable=SC2086  # the configuration is a library followed by its options
  "$build/tests/velda_instances_bench" $cfg --block "$block" --seconds "$seconds" --passes $((repeat * 2)) | \
    sed -n 's/^fastest of [0-9]* passes: \([0-9.]*\) ns per frame/\1/p'
}
echo "# fastest pass per host block, velda_instances_bench --passes $((repeat * 2)) (44.1 kHz, blocks of 512, ns per frame)"
for cfg in "${pairs[@]}"; do
  lib=${cfg%% *}
  opts=${cfg#"$lib"}
  printf '%-28s %-44s %s ns per frame\n' "$(basename "$lib")" "${opts# }" "$(passes "$cfg" 512)"
done
echo

# Floors, and the engine alone against them (each work block's fastest round, which load
# disturbs little), then the floors against the one-render figures of the plug-ins (CPU time,
# best round: at a loaded machine these ratios read high). ns per stereo host frame, 44.1 kHz.
floors=$("$build/tests/velda_floor_bench" --seconds "$seconds" --rounds "$rounds")
echo "$floors" | grep -v '^check'
echo
floor() { echo "$floors" | awk -v n="$1" '$1 == "floor" && $2 == n { print $3 }'; }
ns() { awk -v t="${best[$1]}" -v s="$seconds" 'BEGIN { printf "%.1f", t * 1e9 / (s * 44100) }'; }
ratio_rows=(
  "Emberline2 Default|$p/VeldaEmberline2.so|default|$lsp_limiter --set 14=0|LSP Limiter None"
  "Emberline2 Default, FAT|$p/VeldaEmberline2.so --set 26=1|default-fat|$lsp_limiter --set 14=0.1|LSP Limiter Half x2"
  "Emberline2 three-band, unlinked, Auto, FAT|$p/VeldaEmberline2.so --set 1=1 --set 3=0 --set 28=1 --set 26=1|three-band-fat|$zam_multi|ZaMultiCompX2"
  "Emberline2 three-band, unlinked, Auto|$p/VeldaEmberline2.so --set 1=1 --set 3=0 --set 28=1|three-band|$zam_multi|ZaMultiCompX2"
)
echo "# against the floors (ns per stereo host frame; one render each, blocks of 512)"
printf '%-44s %8s %8s %8s   %s\n' configuration plug-in floor ratio "peer: ns, peer / plug-in"
for row in "${ratio_rows[@]}"; do
  IFS='|' read -r title cfg fl peer peername <<<"$row"
  printf '%-44s %8s %8s %8s   %s: %s, %s\n' "$title" "$(ns "$cfg")" "$(floor "$fl")" \
    "$(awk -v a="$(ns "$cfg")" -v b="$(floor "$fl")" 'BEGIN { printf "%.2f", a / b }')" "$peername" "$(ns "$peer")" \
    "$(awk -v a="$(ns "$peer")" -v b="$(ns "$cfg")" 'BEGIN { printf "%.2f", a / b }')"
done
printf '%-44s %8s\n' "floor of the oversampler alone" "$(floor oversampler)"
echo

[ "$quick" = 1 ] && exit 0

for block in 32 64 128 256 1024 4096; do
  table "block size $block at 44.1 kHz" \
    "$fixture" "$ours_default" "$ours_fat" "$ours_multi" "$p/VeldaCindermote.so" "$p/VeldaEmberline.so" \
    --rate 44100 --block "$block" --seconds "$seconds"
done

echo "# fastest pass per host block by block size (ns per frame, 44.1 kHz)"
printf '%-6s %10s %10s %10s %10s\n' block Default FAT three-band Cindermote
for block in 32 64 128 256 512 1024 4096; do
  printf '%-6s %10s %10s %10s %10s\n' "$block" "$(passes "$p/VeldaEmberline2.so" "$block")" \
    "$(passes "$p/VeldaEmberline2.so --set 26=1" "$block")" \
    "$(passes "$p/VeldaEmberline2.so --set 1=1 --set 3=0 --set 28=1 --set 26=1" "$block")" \
    "$(passes "$p/VeldaCindermote.so" "$block")"
done
echo

for rate in 96000 192000; do
  table "sample rate $rate, blocks of 512" \
    "$fixture" "$ours_default" "$ours_fat" "$ours_multi" "$p/VeldaCindermote.so" "$p/VeldaEmberline.so" \
    "$lsp_limiter:14=0" "$lsp_compressor" --rate "$rate" --block 512 --seconds "$seconds"
done

echo "# 64 Cindermote instances side by side against one (44.1 kHz, blocks of 512)"
for run in $(seq "$repeat"); do
  "$build/tests/velda_instances_bench" "$p/VeldaCindermote.so" --instances 64 --block 512 --seconds "$seconds"
done
