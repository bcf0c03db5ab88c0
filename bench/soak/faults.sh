# What the desktop and the disk do to the player behind its back, one at a
# time, each undone within its step but for the damage to files, which the
# next minute's checkpoint undoes. Sourced by soak.sh.

FAULTS=0 SECOND_PID=""

step_fault() {
    local fault
    fault=$(pick server_killed server_frozen file_cut file_deleted file_replaced folder_renamed second_copy)
    FAULTS=$((FAULTS + 1)) MINUTE_FAULTS=$((MINUTE_FAULTS + 1))
    "fault_$fault"
}

fault_server_killed() {
    stop_sound_server
    sleep "0.$((RANDOM % 10))"
    start_sound_server >/dev/null
    STEP_NOTE="fault: $(server_name) killed and started again"
}

# Frozen, the server answers nothing: the window must answer all the same.
fault_server_frozen() {
    freeze_sound_server
    probe_answer
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
    thaw_sound_server
    STEP_NOTE="fault: $(server_name) frozen and thawed"
}

# The file the player has open, if it is one of ours.
open_file() { [ -n "$EXPECTED" ] && [ -f "$EXPECTED" ] && [[ $EXPECTED == "$FIXTURES"/* ]]; }

fault_file_cut() {
    open_file || { STEP_NOTE="fault: no file to cut"; return 0; }
    local size
    size=$(stat -c %s "$EXPECTED")
    truncate -s $((size * (10 + RANDOM % 60) / 100)) "$EXPECTED"
    STEP_NOTE="fault: $EXPECTED cut short"
}

fault_file_deleted() {
    open_file || { STEP_NOTE="fault: no file to delete"; return 0; }
    rm -f "$EXPECTED"
    STEP_NOTE="fault: $EXPECTED deleted"
}

fault_file_replaced() {
    open_file || { STEP_NOTE="fault: no file to replace"; return 0; }
    local other
    other=$(pick $(find "$PRISTINE" -type f))
    cp "$other" "$EXPECTED.new"
    mv -f "$EXPECTED.new" "$EXPECTED"
    STEP_NOTE="fault: $EXPECTED replaced by ${other#"$PRISTINE"/}"
}

fault_folder_renamed() {
    mv "$FIXTURES" "$FIXTURES.away"
    sleep "$((RANDOM % 2)).$((RANDOM % 10))"
    mv "$FIXTURES.away" "$FIXTURES"
    STEP_NOTE="fault: folder renamed away and back"
}

# A second copy takes its own name on the bus and ends, closed as a user
# closes it, with status 0; the first goes on.
second_window() {
    SECOND_WIN=$(visible_windows "^${PLAYER_TITLE}\$" | grep -vx "$PLAYER_WIN" | head -n 1)
    [ -n "$SECOND_WIN" ]
}
fault_second_copy() {
    (cd "$FIXTURES" && exec "$PLAYER") >>"$WORK/second.log" 2>&1 </dev/null &
    SECOND_PID=$!
    wait_for 15 "the second copy's window" second_window
    sleep "0.$((RANDOM % 10))"
    x wmctrl -i -c "$SECOND_WIN"
    local deadline=$(($(date +%s%N) + 10000000000)) status=0
    while kill -0 "$SECOND_PID" 2>/dev/null; do
        [ "$(date +%s%N)" -lt "$deadline" ] || fail "the second copy did not end within 10 s of its window closing"
        sleep 0.05
    done
    wait "$SECOND_PID" || status=$?
    SECOND_PID=""
    [ "$status" -eq 0 ] || fail "the second copy ended with status $status: $(tail -n 3 "$WORK/second.log")"
    STEP_NOTE="fault: a second copy started and closed"
}
