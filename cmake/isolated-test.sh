#!/bin/sh
# Runs one test program with a fresh HOME, XDG folders and temporary folder, so no test reads or
# writes the user's own settings, data or caches, and whatever a test leaves behind in its
# temporary folder goes with the rest. Keeps the program's exit code. Every test case starts
# here, so it costs as few processes as it can: one mkdir for all the folders and one rm.
set -u
root=${TMPDIR:-/tmp}/lacewyn-test.$$
# A name left by an earlier process of the same id (or made by someone else) is never reused.
if ! mkdir -m 700 "$root" "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" \
    "$root/runtime" "$root/tmp" 2>/dev/null; then
    root=$(mktemp -d "${TMPDIR:-/tmp}/lacewyn-test.XXXXXX") || exit 1
    mkdir -m 700 "$root/home" "$root/config" "$root/data" "$root/cache" "$root/state" \
        "$root/runtime" "$root/tmp" || exit 1
fi
export TMPDIR="$root/tmp"
# Read only by programs built with ThreadSanitizer (LACEWYN_TSAN=ON) or LeakSanitizer (LACEWYN_SANITIZE=ON).
export TSAN_OPTIONS="suppressions=${0%/*}/tsan-suppressions.txt ${TSAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=${0%/*}/lsan-suppressions.txt ${LSAN_OPTIONS:-}"
export HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data"
export XDG_CACHE_HOME="$root/cache" XDG_STATE_HOME="$root/state" XDG_RUNTIME_DIR="$root/runtime"
"$@"
rc=$?
rm -rf "$root"
exit $rc
