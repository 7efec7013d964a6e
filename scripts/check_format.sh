#!/usr/bin/env bash
# Fails naming every C++ file that differs from the committed .clang-format, with the first
# line clang-format would change. check_includes.sh runs it (FORMAT_CHECK there); by hand:
#   bash scripts/check_format.sh            # check
#   bash scripts/check_format.sh --fix      # rewrite the files in place
set -euo pipefail
cd "$(dirname "$0")/.."
tool=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null; then tool=$candidate; break; fi
done
if [ -z "$tool" ]; then
  echo "check_format: clang-format is missing (Debian package clang-format-14)" >&2
  exit 1
fi
# Tracked and new sources alike; web/ holds a copy of a standard header, kept as it came.
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- \
  'src/*.h' 'src/*.cpp' 'src/*.inc' 'tests/*.h' 'tests/*.cpp' 'bench/*.h' 'bench/*.cpp' \
  'bench/*.inc' 'fuzz/*.h' 'fuzz/*.cpp')
if [ "${1:-}" = --fix ]; then
  "$tool" -i --style=file "${files[@]}"
  exit 0
fi
# One run over every file: each line clang-format would change is a warning naming it.
report=$("$tool" --style=file --dry-run "${files[@]}" 2>&1 >/dev/null || true)
mapfile -t bad < <(grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error): code should be clang-formatted' <<<"$report" |
  cut -d: -f1,2 | sort -t: -k1,1 -k2,2n -u | awk -F: '!seen[$1]++')
if ((${#bad[@]})); then
  echo "check_format: ${#bad[@]} files differ from .clang-format (bash scripts/check_format.sh --fix):" >&2
  printf '  %s: first change at this line\n' "${bad[@]}" >&2
  exit 1
fi
