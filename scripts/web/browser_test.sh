#!/usr/bin/env bash
# Builds the page (scripts/web.sh build) and plays it in Debian's headless Chromium through the
# DevTools protocol (tests/web/browser_test.mjs, with puppeteer-core from npm as locked in
# tests/web/package-lock.json; it never downloads a browser). Needs the desktop program in
# build/ (scripts/setup.sh) for the save's round trip. Pictures of the steps land in
# build-web/browser-test/. Exits non-zero, naming the step, when one fails.
set -euo pipefail
cd "$(dirname "$0")/../.."

# Chromium from Debian unless DEADHAUL_CHROMIUM names another browser.
if [ -z "${DEADHAUL_CHROMIUM:-}" ]; then bash scripts/setup.sh --web --browser --no-build; fi
[ -x build/deadhaul ] || { echo "browser test: build/deadhaul is missing (run scripts/setup.sh)" >&2; exit 1; }

bash scripts/web.sh build
# The locked puppeteer-core, installed again only when the lock changed.
stamp=tests/web/node_modules/.package-lock.json
if [ ! -f "$stamp" ] || [ tests/web/package-lock.json -nt "$stamp" ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
node tests/web/browser_test.mjs build-web/page build/deadhaul build-web/browser-test "$@"
