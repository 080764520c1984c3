#!/usr/bin/env bash
# Fails when a tracked C/C++ file drifts from .clang-format. To reformat the tree:
#   git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 clang-format-14 -i
set -euo pipefail
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format-14 is not installed (scripts/install-deps.sh installs it)" >&2
  exit 2
fi
if ! git ls-files -z '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' | xargs -0 -r -P 2 -n 50 "$format" --dry-run --Werror; then
  echo "check-format: the files above differ from .clang-format (reformat with the command in this script)" >&2
  exit 1
fi
echo "format: every C/C++ file follows .clang-format"
