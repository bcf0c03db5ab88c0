# Shared by the scenarios of the installed program, after tests/e2e/lib.sh:
# a home of the player's own, to show it writes nothing, and a Wayland
# compositor to run it under.

# private_home: the player gets its own HOME, XDG directories and runtime
# directory, apart from those of the X server, window manager and compositor.
private_home() {
    PLAYER_HOME=$WORK/player
    mkdir -p "$PLAYER_HOME"/{home,config,cache,data,state,runtime}
    chmod 700 "$PLAYER_HOME/runtime"
    export HOME=$PLAYER_HOME/home XDG_CONFIG_HOME=$PLAYER_HOME/config XDG_CACHE_HOME=$PLAYER_HOME/cache \
        XDG_DATA_HOME=$PLAYER_HOME/data XDG_STATE_HOME=$PLAYER_HOME/state XDG_RUNTIME_DIR=$PLAYER_HOME/runtime
}

# expect_nothing_written: once the player has ended, its directories are as
# it found them: empty.
expect_nothing_written() {
    local written
    written=$(find "$PLAYER_HOME" -mindepth 2 | sed "s|^$PLAYER_HOME/||" | tr '\n' ' ')
    [ -z "$written" ] || fail "the player wrote into its home and XDG directories: $written"
}

# start_weston BACKEND SHELL [OPTIONS...]: a compositor on a socket of its
# own (WESTON_SOCKET, a full path, so the player can keep its own runtime
# directory); with the X11 backend, WESTON_WIN is its window on the X server.
WESTON_PID="" WESTON_WIN=""
start_weston() {
    local backend=$1 shell=$2
    shift 2
    WESTON_SOCKET=$XDG_RUNTIME_DIR/tolvar-weston
    weston --backend="$backend" --shell="$shell" --socket=tolvar-weston --idle-time=0 "$@" \
        >"$WORK/weston.log" 2>&1 </dev/null &
    WESTON_PID=$!
    wait_for 10 "weston's socket" weston_listening
    if [ "$backend" = x11-backend.so ]; then
        wait_for 10 "weston's window on the X server" weston_window_shown
        wait_for 5 "frame around weston's window" frame_known "$WESTON_WIN"
    fi
    log "weston ($backend, $shell) on $WESTON_SOCKET"
}

weston_listening() {
    kill -0 "$WESTON_PID" 2>/dev/null || fail "weston ended at start: $(tail -n 3 "$WORK/weston.log" | tr '\n' ' ')"
    [ -S "$WESTON_SOCKET" ]
}

weston_window_shown() {
    WESTON_WIN=$(x xwininfo -root -tree | awk '/"Weston Compositor/ {print $1; exit}')
    [ -n "$WESTON_WIN" ]
}

# home_weston_pointer: weston's X11 backend places its pointer by where the
# X pointer entered its window, taken as the output's top-left corner: a
# pointer that came in anywhere else is off by that much from then on. So
# the pointer leaves the window and enters it at that very corner, and a
# move is then seen by the player where it was made.
home_weston_pointer() {
    local ox oy
    read -r ox oy < <(client_origin "$WESTON_WIN")
    x xdotool mousemove $((ox - 5)) $((oy - 5))
    sleep 0.1
    x xdotool mousemove "$ox" "$oy"
    sleep 0.1
    x xdotool mousemove $((ox + 40)) $((oy + 30))
    wait_for 5 "the pointer seen by the player at 40,30" \
        grep -qE 'wl_pointer@[0-9]+\.motion\([0-9]+, 40\.0+, 30\.0+\)' "$WORK/app.log"
}

stop_weston() {
    [ -n "$WESTON_PID" ] || return 0
    kill "$WESTON_PID" 2>/dev/null || true
    wait "$WESTON_PID" 2>/dev/null || true
    WESTON_PID=""
}

# start_wayland_player: the player in the fixture directory with no X
# display, on the compositor's socket, its protocol traffic logged (where its
# app id and window titles are read), its sound going to the disk file.
start_wayland_player() {
    start_disk_recorder
    (cd "$FIXTURES" && exec env -u DISPLAY WAYLAND_DISPLAY="$WESTON_SOCKET" WAYLAND_DEBUG=client \
        PULSE_SERVER=unix:$WORK/no-sound-server SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$AUDIO_FIFO" \
        "$PLAYER") >"$WORK/app.log" 2>&1 </dev/null &
    APP_PID=$!
    wait_for 15 "the player on Qt's Wayland platform" on_wayland_platform
    local id
    id=$(basename "$PACKAGE_DESKTOP_ENTRY" .desktop)
    wait_for 10 "the Wayland app id $id (the menu entry's name)" grep -qF "set_app_id(\"$id\")" "$WORK/app.log"
}

on_wayland_platform() {
    kill -0 "$APP_PID" 2>/dev/null || fail "the player ended at start"
    grep -q 'platforms/libqwayland' "/proc/$APP_PID/maps"
}

# input_context_plugin -> the Qt input context plugin the player loaded, if any.
input_context_plugin() {
    grep -o 'platforminputcontexts/[^ ]*\.so' "/proc/$APP_PID/maps" | sort -u | tr '\n' ' '
}
