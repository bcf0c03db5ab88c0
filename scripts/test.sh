#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources (scripts/check-format.sh),
# then builds and tests four ways, and the Debian package:
#   build/       the normal build: every test, among them a 3-minute soak of the
#                player on each sound server beside the rest (bench/soak/);
#   build-deb/   the Debian package (scripts/package.sh), judged by lintian,
#                appstreamcli and desktop-file-validate, then installed with
#                apt, run under X11 and Wayland, and purged;
#   build-fuzz/  clang with libFuzzer: each fuzz target for a short, fixed time
#                from the seed corpus (fuzz/make-corpus.sh);
#   build-asan/  AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer:
#                every test again, the end-to-end ones last and one at a time;
#                any report fails its test;
#   build-tsan/  ThreadSanitizer: mci's tests and the in-process programs that
#                play, drive the player control or hand work between threads;
#                any report fails the run.
# A failing pass does not skip the ones after it; the status says whether all
# passed. A build that fails stops the script.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

status=0

# The sources as clang-format writes them; a file that is not fails the run, but the
# builds and tests below still go ahead.
bash scripts/check-format.sh || status=1

cmake -S . -B build -G Ninja
cmake --build build
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600 || status=1

# The package's own checks are the tests just run, so it is built without them.
(DEB_BUILD_OPTIONS="nocheck terse" bash scripts/package.sh &&
    bash tests/package/install-run-purge.sh build-deb/tolvar-mp3_*_"$(dpkg --print-architecture)".deb \
        build-deb/artifacts) || status=1

cmake -S . -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLVAR_FUZZ=ON -DTOLVAR_FUZZ_SECONDS=20
cmake --build build-fuzz --target fuzzers
ctest --test-dir build-fuzz -L fuzz --output-on-failure -j "$(nproc)" || status=1

cmake -S . -B build-asan -G Ninja -DTOLVAR_SANITIZE=ON
cmake --build build-asan
# abort_on_error: a report ends the process with SIGABRT, which CTest counts
# as a failure whatever the test's own exit code would have been.
export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
# Third-party leaks only; each line says why it is there.
export LSAN_OPTIONS=suppressions=$PWD/tests/leaks/lsan.supp:print_suppressions=0
ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 900 -LE e2e || status=1
# The end-to-end scenarios wait for sound and windows within a few seconds;
# the instrumented player meets those waits only with the machine to itself.
ctest --test-dir build-asan --output-on-failure --timeout 900 -L e2e || status=1

# Only the test programs this build holds are built (tests/CMakeLists.txt
# picks them): the rest would cost build time and find nothing a thread could
# race on. Each is built with its options and suppressions
# (tests/support/ThreadSanitizerDefaults.cpp.in): a report aborts its
# process, which CTest counts as a failure.
cmake -S . -B build-tsan -G Ninja -DTOLVAR_SANITIZE_THREAD=ON
cmake --build build-tsan --target test_programs
# Here the reports go to tsan-reports/ (report.<program>.<pid>) and are
# printed below, and any file there fails the pass too, so that a report in a
# process whose exit status no test looks at still counts. Open to all, as a
# test run again as nobody writes there too.
tsan_reports=$PWD/build-tsan/tsan-reports
rm -rf "$tsan_reports"
mkdir -m 1777 "$tsan_reports"
TSAN_OPTIONS=log_path=$tsan_reports/report:log_exe_name=1 \
  ctest --test-dir build-tsan --output-on-failure -j "$(nproc)" --timeout 900 || status=1
if compgen -G "$tsan_reports/*" >/dev/null; then
  echo "ThreadSanitizer reported (build-tsan/tsan-reports/):" >&2
  cat "$tsan_reports"/* >&2
  status=1
fi

exit $status
