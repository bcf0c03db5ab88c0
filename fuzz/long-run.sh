#!/usr/bin/env bash
# A long fuzz run of one target in fork mode, after a build of build-fuzz/:
#   bash fuzz/long-run.sh <build-fuzz dir> <target> <seconds> [jobs]
# <target> is media_open or form_stream; jobs defaults to 6. The seed corpus is
# made first; what the run finds grows <build-fuzz dir>/long-run/<target>/,
# findings (crash-, timeout-, oom- files) go to <build-fuzz dir>/long-run/artifacts/,
# and the whole log to <build-fuzz dir>/long-run/<target>.log. The last status
# line holds the count: "#<executions>: cov: ... oom/timeout/crash: a/b/c".
# A finding does not end the run: every one is kept, as timeouts and
# out-of-memory inputs are in fork mode anyway.
set -euo pipefail

build=$(realpath "$1")
target=$2
seconds=$3
jobs=${4:-6}
repo=$(cd "$(dirname "$0")/.." && pwd)

runs=$build/long-run
mkdir -p "$runs/$target" "$runs/artifacts"
# Seeds of their own per run, so that two targets can run at once.
seeds=$runs/seeds-$target
bash "$repo/fuzz/make-corpus.sh" "$build/bin/formconv" "$seeds"

export LSAN_OPTIONS=suppressions=$repo/tests/leaks/lsan.supp:print_suppressions=0
"$build/bin/fuzz_$target" -fork="$jobs" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -ignore_crashes=1 \
  -artifact_prefix="$runs/artifacts/$target-" "$runs/$target" "$seeds/$target" 2>&1 |
  tee "$runs/$target.log" | grep --line-buffered -E '^#[0-9]+:|INFO: (log|fuzzed)|==ERROR|Test unit written'
