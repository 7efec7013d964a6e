#!/usr/bin/env bash
# The engine's internal/ headers face its libraries; only the engine (and its own white-box
# tests in tests/platform) may include them. Fails naming every offending include.
set -euo pipefail
cd "$(dirname "$0")/.."
bad=$(grep -rnE '#include[[:space:]]*[<"][^">]*/internal/' src tests bench \
        --include='*.h' --include='*.cpp' --include='*.inc' |
      grep -vE '^(src/platform|tests/platform)/' || true)
if [ -n "$bad" ]; then
  echo "check_includes: these files include an engine-internal header (use the module's public header):" >&2
  echo "$bad" >&2
  exit 1
fi
