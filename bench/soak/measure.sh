# What the soak measures of the player, and the limits it holds it to.
# Sourced by soak.sh.
#
# Every step: the player's CPU time (/proc/PID/stat, exited threads included),
# laid on the state MPRIS gave at the step's start (PlaybackStatus), and any
# report on screen (read, checked to name the file the walk last opened, and
# closed). Every minute, a checkpoint: the file damage undone, the player
# stopped, then its resident memory, descriptors and threads, and its CPU over
# 2 s of rest while stopped (the threads' own run time, schedstat).

readonly ANSWER_LIMIT_MS=1000      # the window answers an input within this
readonly STOPPED_CPU_LIMIT=0.5     # % of one core while stopped and left alone
readonly WARMUP_MINUTES=2          # caches fill, libraries load: not growth
# Least-squares slopes over the minutes after the warm-up, per minute.
readonly RSS_SLOPE_LIMIT_KIB=256 FD_SLOPE_LIMIT=0.25 THREAD_SLOPE_LIMIT=0.1
# ... and only once the high-water mark has risen by more than a worker or a
# stream alive at one minute's reading holds (a thread, two descriptors).
readonly RSS_RISE_LIMIT_KIB=2048 FD_RISE_LIMIT=2 THREAD_RISE_LIMIT=1

REPORTS=0 WRONG_REPORTS=0 LONGEST_ANSWER_MS=0 PROBE_NO=0
MINUTE_STEPS=0 MINUTE_FAULTS=0 MINUTE_REPORTS=0 MINUTE_ANSWER_MS=0
declare -A CPU_TICKS WALL_MS
SAMPLES=$WORK/minutes.tsv
: >"$SAMPLES"

now_ms() { local us=${EPOCHREALTIME/./}; echo $((us / 1000)); }

player_alive() {
    kill -0 "$APP_PID" 2>/dev/null && return 0
    local status=0
    wait "$APP_PID" || status=$?
    APP_PID=""
    fail "the player ended by itself with status $status$([ "$status" -gt 128 ] && echo " (signal $((status - 128)))")"
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$APP_PID/stat"; }
# "TID NS" for each thread now: the run time the kernel counted for it.
thread_run_times() {
    local task
    for task in /proc/"$APP_PID"/task/*; do
        read -r ns _ 2>/dev/null <"$task/schedstat" && echo "${task##*/} $ns"
    done
    return 0
}
playback_status() { mpris status || echo None; }

# ---- responsiveness ----------------------------------------------------------

# probe_answer: types a fresh word into the file-name box and times until the
# window's caption (which follows that box) shows it. The key events, the
# box's change and the caption's X property all go through the GUI thread, so
# this is how long the GUI thread took to answer, xdotool's own start-up
# (a few ms) included. A report popping up takes the keys; then it is handled
# and the probe tried again.
caption_shows() { SEEN=$(title_of "$PLAYER_WIN" 2>/dev/null || true); [[ $SEEN == *"\\$1" ]]; }
probe_answer() {
    local try word started took
    for try in 1 2 3; do
        handle_reports
        PROBE_NO=$((PROBE_NO + 1))
        word=probe$PROBE_NO
        form_click 220 250
        started=$(now_ms)
        key ctrl+a BackSpace
        x xdotool type --delay 0 "$word"
        if holds_within "$((ANSWER_LIMIT_MS / 1000 + 2))" caption_shows "$word"; then
            took=$(($(now_ms) - started))
            if [ "$took" -gt "$LONGEST_ANSWER_MS" ]; then LONGEST_ANSWER_MS=$took; fi
            if [ "$took" -gt "$MINUTE_ANSWER_MS" ]; then MINUTE_ANSWER_MS=$took; fi
            [ "$took" -le "$ANSWER_LIMIT_MS" ] || fail "hang: the window took $took ms to answer typing (limit $ANSWER_LIMIT_MS ms)"
            STEP_NOTE="probe: ${took} ms"
            return 0
        fi
        report_shown && continue
        player_alive
        fail "hang: the window did not show what was typed within $((ANSWER_LIMIT_MS / 1000 + 2)) s (caption: $SEEN)"
    done
    fail "reports kept taking the probe's keys"
}
step_probe() { probe_answer; }

# ---- reports -------------------------------------------------------------------

names_opened_file() { # TEXT
    local file
    for file in "$EXPECTED" "$EARLIER"; do
        if [ -n "$file" ] && grep -qF -- "$file${EXPECTED_SUFFIX:-}" <<<"$1"; then return 0; fi
    done
    return 1
}

# Each report shown is read and must name the file the walk last opened, or
# the one before it (as opened says): a report about another file, or about
# none, is a fault of the player's.
handle_reports() {
    local text
    while report_shown; do
        text=$(read_report)
        REPORTS=$((REPORTS + 1)) MINUTE_REPORTS=$((MINUTE_REPORTS + 1))
        log "report $REPORTS: $(tr '\n' ' ' <<<"$text")"
        if ! names_opened_file "$text"; then
            WRONG_REPORTS=$((WRONG_REPORTS + 1))
            log "WRONG FILE: the report does not name ${EXPECTED:-a file the walk opened}"
        fi
        dismiss_report
    done
}

# ---- CPU by state ----------------------------------------------------------------

# account STATE TICKS_BEFORE MS_BEFORE: the step's CPU and wall time, laid on STATE.
account() {
    local ticks ms
    ticks=$(cpu_ticks) ms=$(now_ms)
    CPU_TICKS[$1]=$((${CPU_TICKS[$1]:-0} + ticks - $2))
    WALL_MS[$1]=$((${WALL_MS[$1]:-0} + ms - $3))
}

# cpu_percent STATE: its CPU over its wall time this minute, % of one core ("-" if never in it).
cpu_percent() {
    local wall=${WALL_MS[$1]:-0}
    [ "$wall" -gt 0 ] || { echo "-"; return; }
    awk -v t="${CPU_TICKS[$1]:-0}" -v w="$wall" -v hz="$(getconf CLK_TCK)" 'BEGIN {printf "%.1f", 100 * t / hz * 1000 / w}'
}

# ---- the checkpoint --------------------------------------------------------------

# Sets IDLE: the player's CPU over 2 s of rest once stopped, % of one core.
stopped_idle_cpu() {
    local before after
    mpris stop || true
    holds_within 5 status_not_playing || fail "MPRIS Stop did not stop the player (status $SEEN)"
    sleep 1
    handle_reports
    thread_run_times >"$WORK/threads.before"
    sleep 2
    thread_run_times >"$WORK/threads.after"
    # A thread that ended meanwhile counts for nothing; one that started, for all it ran.
    IDLE=$(awk 'NR == FNR {before[$1] = $2; next} {d += $2 - before[$1]} END {printf "%.2f", 100 * d / 2e9}' \
        "$WORK/threads.before" "$WORK/threads.after")
}
status_not_playing() { SEEN=$(playback_status); [ "$SEEN" != Playing ] && [ "$SEEN" != Paused ]; }

print_header() {
    printf '%-6s %6s %6s %8s %4s %7s %7s %7s %7s %8s %7s %7s %9s\n' minute steps faults rss_MiB fds threads \
        cpu%play cpu%paus cpu%stop idle%stop reports wrong answer_ms
}

checkpoint() {
    local minute=$1 rss fds threads idle
    restore_media
    stopped_idle_cpu
    idle=$IDLE
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$APP_PID/status")
    threads=$(awk '/^Threads:/ {print $2}' "/proc/$APP_PID/status")
    fds=$(find "/proc/$APP_PID/fd" -mindepth 1 -maxdepth 1 2>/dev/null | wc -l)
    printf '%s\t%s\t%s\t%s\t%s\n' "$minute" "$rss" "$fds" "$threads" "$idle" >>"$SAMPLES"
    printf '%-6s %6s %6s %8.1f %4s %7s %7s %7s %7s %8s %7s %7s %9s\n' "$minute" "$MINUTE_STEPS" "$MINUTE_FAULTS" \
        "$(awk -v k="$rss" 'BEGIN {print k / 1024}')" "$fds" "$threads" "$(cpu_percent Playing)" "$(cpu_percent Paused)" \
        "$(cpu_percent Stopped)" "$idle" "$MINUTE_REPORTS" "$WRONG_REPORTS" "$MINUTE_ANSWER_MS" | tee -a "$TABLE"
    awk -v i="$idle" -v l="$STOPPED_CPU_LIMIT" 'BEGIN {exit !(i > l)}' &&
        fail "CPU while stopped: $idle % of a core over 2 s of rest (limit $STOPPED_CPU_LIMIT %)"
    [ "$WRONG_REPORTS" -eq 0 ] || fail "$WRONG_REPORTS report(s) named another file than the one opened"
    MINUTE_STEPS=0 MINUTE_FAULTS=0 MINUTE_REPORTS=0 MINUTE_ANSWER_MS=0
    CPU_TICKS=() WALL_MS=()
}

# slope COLUMN: least-squares slope per minute of the running maximum of a
# column of SAMPLES (from the first minute), over the minutes after the
# warm-up; empty where fewer than 3 minutes are left. The maximum, as what
# leaks only adds: a minute that finds a stream or a worker closed is no
# shrinking, and a high-water mark that keeps rising is growth.
slope() {
    awk -v c="$1" -v w="$WARMUP_MINUTES" '$c > top {top = $c}
        $1 > w {n++; x += $1; y += top; xx += $1 * $1; xy += $1 * top}
        END {if (n >= 3) printf "%.3f", (n * xy - x * y) / (n * xx - x * x)}' "$SAMPLES"
}

# rise COLUMN: how far the running maximum of a column rose after the warm-up.
rise() {
    awk -v c="$1" -v w="$WARMUP_MINUTES" '$c > top {top = $c} $1 == w {from = top} END {print top - from}' "$SAMPLES"
}

# grows WHAT COLUMN SLOPE_LIMIT RISE_LIMIT UNIT: logs and succeeds where the column grows past both limits.
grows() {
    local slope rise
    slope=$(slope "$2") rise=$(rise "$2")
    log "$1: $slope${5:+ $5} a minute (limit $3), risen by $rise${5:+ $5} after minute $WARMUP_MINUTES (limit $4)"
    over "$slope" "$3" && over "$rise" "$4" && log "FAIL: $1 grow(s) $slope${5:+ $5} a minute"
}

# Memory, descriptors and threads must not grow minute on minute.
judge_growth() {
    if [ -z "$(slope 2)" ]; then
        log "growth: fewer than 3 minutes after the ${WARMUP_MINUTES}-minute warm-up; not judged"
        return 0
    fi
    local verdict=0
    grows "resident memory" 2 "$RSS_SLOPE_LIMIT_KIB" "$RSS_RISE_LIMIT_KIB" KiB && verdict=1
    grows "open descriptors" 3 "$FD_SLOPE_LIMIT" "$FD_RISE_LIMIT" "" && verdict=1
    grows threads 4 "$THREAD_SLOPE_LIMIT" "$THREAD_RISE_LIMIT" "" && verdict=1
    [ "$verdict" -eq 0 ] || fail "memory, descriptors or threads grow minute on minute"
}
over() { awk -v v="$1" -v l="$2" 'BEGIN {exit !(v > l)}'; }
