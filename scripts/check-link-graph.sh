#!/usr/bin/env bash
# Fails when the libraries of a configured tree link in a circle: scripts/check-link-graph.sh [build/linux]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=${1:-build/linux}
dot=$(mktemp -d)
trap 'rm -rf "$dot"' EXIT
cmake --graphviz="$dot/links.dot" "$tree" >/dev/null
# Edge lines end in "// <target> -> <dependency>"; tsort reports any loop among them.
sed -n 's|.*// \(.*\) -> \(.*\)$|\1 \2|p' "$dot/links.dot" >"$dot/edges"
if ! tsort "$dot/edges" >/dev/null 2>"$dot/loops"; then
  echo "libraries linking in a circle:" >&2
  cat "$dot/loops" >&2
  exit 1
fi
echo "link graph: $(wc -l <"$dot/edges") links, no cycle"
