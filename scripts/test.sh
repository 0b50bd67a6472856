#!/usr/bin/env bash
# Builds everything and runs every test: unit and end-to-end tests (gcc build, under a
# virtual X server), the unit tests once more with AddressSanitizer, LeakSanitizer and UBSan
# (clang build), and the fuzz corpus replay (clang build with AddressSanitizer and UBSan).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"

# The same tree bench/stress uses; only the test programs are built in it.
CC=clang CXX=clang++ cmake -S . -B build-asan -DVORREL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-asan -j"$jobs" --target test_programs

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DVORREL_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers

export NO_AT_BRIDGE=1
# The session's accessibility bus gets a socket of its own: without a runtime folder its launcher
# puts it at ~/.cache/at-spi/bus, shared by every session of the user, and the first session to
# end removes it under the others (the engine's web process then warns that it cannot connect).
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
status=0
# GTK needs a display and a session bus even for tests that never map a window. One test at
# a time: the window tests share that display and its pointer. Each test runs once: one that
# fails only sometimes has a fault to find.
dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --test-dir build --output-on-failure || status=1
# The tests labelled "unit" (no window, no web view) under the sanitizers; every finding fails
# its test. Leaks inside the system libraries are suppressed as for bench/stress.
LSAN_OPTIONS="suppressions=$PWD/bench/lsan.supp" UBSAN_OPTIONS="print_stacktrace=1" \
  dbus-run-session -- xvfb-run -a -s "-screen 0 1280x800x24" \
  ctest --test-dir build-asan --output-on-failure -L unit || status=1
ctest --test-dir build-fuzz --output-on-failure || status=1
exit $status
