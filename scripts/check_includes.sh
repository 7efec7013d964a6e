#!/usr/bin/env bash
# The include rules that keep the layers apart. Fails naming every offending include.
#  - The engine (src/platform) includes nothing of the game folders above it.
#  - Its modules come in one order, bottom first; a module includes only itself and the
#    modules below it. Files at the top of src/platform (EngineModules) sit above them all and
#    hand the modules to core; no module includes them.
#  - A module's internal/ headers face its libraries: only that module and the engine's own
#    white-box tests (tests/platform) include them.
#  - The engine names its own headers by their platform/ path, so every include is checked.
#   bash scripts/check_includes.sh [ROOT]   # ROOT defaults to this checkout
set -euo pipefail

# The engine's modules, bottom first. A new module gets its place here.
MODULES=(core tween physics navigation animation audio haptics save sdk ui render)

# The formatting check (scripts/check_format.sh): the tree is formatted, so drift fails.
# Set to off only in a checkout that lacks clang-format-14 (setup.sh installs it).
FORMAT_CHECK=on

here=$(cd "$(dirname "$0")" && pwd)
cd "${1:-$here/..}"

# The game's folders: everything under src/ but the engine.
game=$(find src -mindepth 1 -maxdepth 1 -type d ! -name platform -printf '%f\n' | sort | tr '\n' ' ')

problems=$(
  {
    # Every engine folder has its place in the order.
    for dir in src/platform/*/; do
      name=$(basename "$dir")
      [[ " ${MODULES[*]} " == *" $name "* ]] ||
        echo "$dir: not in the module order; give it its place in MODULES (scripts/check_includes.sh)"
    done

    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' src/platform \
      --include='*.h' --include='*.cpp' --include='*.inc' |
      awk -v modules="${MODULES[*]}" -v game="$game" '
        BEGIN {
          n = split(modules, list, " ")
          for (i = 1; i <= n; ++i) rank[list[i]] = i
          split(game, g, " ")
          for (i in g) if (g[i] != "") isGame[g[i]] = 1
        }
        {
          # file:line:text
          file = $0; sub(/:.*/, "", file)
          rest = substr($0, length(file) + 2)
          line = rest; sub(/:.*/, "", line)
          text = substr(rest, length(line) + 2)
          sub(/^[[:space:]]*/, "", text)
          inc = text
          sub(/^#[[:space:]]*include[[:space:]]*[<"]/, "", inc)
          quoted = (text ~ /^#[[:space:]]*include[[:space:]]*"/)
          sub(/[">].*/, "", inc)
          where = file ":" line ": " text ": "

          # src/platform/FILE is above every module; src/platform/MODULE/... is in MODULE.
          nf = split(file, f, "/")
          own = nf == 3 ? "" : f[3]
          if (own != "" && !(own in rank)) next  # reported above

          np = split(inc, p, "/")
          if (p[1] in isGame) { print where "the engine includes nothing of the game (" p[1] "/)"; next }
          if (p[1] != "platform") {
            if (quoted) print where "the engine names its headers by their platform/ path"
            next
          }
          if (np == 2) {
            if (own != "") print where own " may not include " inc ": it sits above every module"
            next
          }
          target = p[2]
          if (!(target in rank)) { print where "no engine module " target; next }
          if (own == "") next
          if (rank[target] > rank[own])
            print where own " may not include " target ": a module includes only those below it (" modules ")"
          else if (target != own && inc ~ /\/internal\//)
            print where target "/internal/ is for " target " alone; use its public header"
        }'

    # Outside the engine, no internal/ header but in its white-box tests.
    grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"][^">]*/internal/' src tests bench fuzz \
      --include='*.h' --include='*.cpp' --include='*.inc' 2>/dev/null |
      grep -vE '^(src/platform|tests/platform)/' |
      sed -E 's/^([^:]+:[0-9]+:)[[:space:]]*/\1 /; s/$/: an engine-internal header; use the module'"'"'s public header/' || true
  } || true
)

if [ -n "$problems" ]; then
  echo "check_includes: these includes break the layers:" >&2
  echo "$problems" >&2
  exit 1
fi

if [ "$FORMAT_CHECK" = on ]; then
  bash "$here/check_format.sh"
fi
