# What a person and a desktop do to the player, one step at a time, chosen by
# the seeded $RANDOM. Sourced by soak.sh. EXPECTED is the file the walk last
# asked the player to open: a report must name it.

readonly MPRIS_NAME=tolvar_mp3
EXPECTED="" EARLIER="" EMPTY_LISTINGS=0

pick() { # WORD... -> one of them
    local words=("$@")
    echo "${words[RANDOM % ${#words[@]}]}"
}

# Polls COMMAND for up to SECONDS; true if it held. For steps whose effect a
# modal report may have swallowed, so missing it is no failure.
holds_within() {
    local deadline=$(($(date +%s%N) + $1 * 1000000000))
    shift
    until "$@"; do
        [ "$(date +%s%N)" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

# The folder the window shows: the caption is that folder, a backslash and
# the file-name box (the form's own caption until the box first changes).
shown_folder() {
    local title
    title=$(title_of "$PLAYER_WIN" 2>/dev/null || true)
    if [[ $title == *\\* ]]; then echo "${title%\\*}"; else echo "$FIXTURES"; fi
}

# opened FILE: the walk has asked the player to open FILE. Its outcome (the
# desktop told of the file, or a report) is awaited. A report may still name
# the file before: one played to its damaged end just as this one was asked
# for is reported when the player gets to that end's news, before or after it
# tells of this file. So the file before stays one a report may name until
# the next file is opened.
open_settled() {
    report_shown && return 0
    [ "$(mpris metadata xesam:url || true)" = "file://$1" ]
}
opened() {
    EARLIER=$EXPECTED EXPECTED=$1
    holds_within 3 open_settled "$1" || true
}

# The file list is sorted by name regardless of case (as listed_files), and
# holds what the folder held when the window last listed it (on entering it):
# a file deleted since stays listed until then, one added later is not. A
# double-click opens the row's file. The caption shows the current row's
# name; where that row was current already it does not change.
declare -A LISTED
remember_listing() { LISTED[$1]=$(listed_files "$1"); }

step_row() {
    local rows row name dir
    dir=$(shown_folder)
    # Not entered by the walk: listed at start, as made.
    [ -n "${LISTED[$dir]+set}" ] || LISTED[$dir]=$(listed_files "$PRISTINE${dir#"$FIXTURES"}")
    rows=$(grep -c . <<<"${LISTED[$dir]}" || true)
    [ "$rows" -gt 0 ] || return 0
    row=$((RANDOM % rows))
    name=$(sed -n "$((row + 1))p" <<<"${LISTED[$dir]}")
    file_row_click "$row" 2
    opened "$dir/$name"
    if holds_within 2 title_is "$PLAYER_WIN" "$dir\\$name"; then
        STEP_NOTE="row $row: $name"
    else
        STEP_NOTE="row $row: $name (caption still $SEEN)"
    fi
}

step_button() {
    local button
    button=$(pick PLAY PAUSE STOP NEXT PREV)
    local var=BTN_$button
    press_button "${!var}"
    STEP_NOTE=$button
}

dialog_shown() { DIALOG_WIN=$(visible_windows '^Open$' | head -n 1); [ -n "$DIALOG_WIN" ]; }
no_dialog() { [ "$(window_count '^Open$')" -eq 0 ]; }

step_dialog() {
    local path
    path=$(pick $(all_media))
    choose_menu 1
    holds_within 10 dialog_shown || { STEP_NOTE="dialog: not shown"; return 0; }
    x xdotool windowactivate --sync "$DIALOG_WIN" >/dev/null 2>&1 || true
    x xdotool type --delay 5 "$path"
    key Return
    if holds_within 5 no_dialog; then
        opened "$path"
        STEP_NOTE="dialog: $path"
    else
        # The path was refused (a folder renamed away at that moment): a person cancels.
        key Escape
        holds_within 5 no_dialog || fail "the open dialog did not close on Escape within 5 s"
        STEP_NOTE="dialog: cancelled"
    fi
}

add_shown() { [ "$(window_count '^addform$')" -gt 0 ]; }
no_add() { [ "$(window_count '^addform$')" -eq 0 ]; }

step_add_window() {
    choose_menu 2
    holds_within 5 add_shown || { STEP_NOTE="add window: not shown"; return 0; }
    sleep 0.$((RANDOM % 5))
    # A report that pops up meanwhile is modal: it holds the add window open until it is closed.
    x wmctrl -c addform
    until holds_within 5 no_add; do
        report_shown || fail "the add window did not close within 5 s"
        handle_reports
        x wmctrl -c addform
    done
    STEP_NOTE="add window"
}

mpris() { x playerctl --player="$MPRIS_NAME" "$@" 2>/dev/null; }

step_mpris_command() {
    local command
    command=$(pick play pause stop next previous play-pause)
    mpris "$command" || true
    STEP_NOTE="mpris $command"
}

step_mpris_read() {
    local what
    what=$(pick status metadata position bus)
    if [ "$what" = bus ]; then
        x dbus-send --session --print-reply --dest="org.mpris.MediaPlayer2.$MPRIS_NAME" /org/mpris/MediaPlayer2 \
            org.freedesktop.DBus.Properties.GetAll string:org.mpris.MediaPlayer2.Player >/dev/null ||
            fail "the player does not answer GetAll on the bus"
    else
        mpris "$what" >/dev/null || true
    fi
    STEP_NOTE="read $what"
}

# Into the subfolder by a double-click on its row, or up as a person does it
# in this list: the current folder's row, Up, Return. The caption shows the
# new folder only once the file-name box changes, so the first file is then
# picked (a single click): the caption names folder and file.
step_folder() {
    local target try
    if [ "$(shown_folder)" = "$FIXTURES" ]; then
        target=$MORE
        dir_row_click $(($(dir_row_of "$FIXTURES") + 1)) 2
    else
        target=$FIXTURES
        dir_row_click $(($(dir_row_of "$FIXTURES") + 1))
        key Up Return
    fi
    for try in 1 2 3; do
        file_row_click 0
        if holds_within 3 caption_names_a_first_file; then
            remember_listing "$(shown_folder)"
            STEP_NOTE="folder $(shown_folder) (for $target)"
            return 0
        fi
        handle_reports
    done
    # The list shows no file (listed while the folder held none): no rule of
    # the soak's, but recorded, and no row is picked here until it is entered again.
    EMPTY_LISTINGS=$((EMPTY_LISTINGS + 1))
    LISTED[$(shown_folder)]=""
    log "NOTE: after a folder change the file list shows no file (caption: $SEEN)"
    shot empty-file-list
    STEP_NOTE="folder: the list shows no file"
}
caption_names_a_first_file() {
    local folder
    SEEN=$(title_of "$PLAYER_WIN" 2>/dev/null || true)
    # The first file as made, or as the folder holds it now (one may be deleted).
    for folder in "$FIXTURES" "$MORE"; do
        [ "$SEEN" = "$folder\\$(listed_files "$PRISTINE${folder#"$FIXTURES"}" | head -n 1)" ] && return 0
        [ "$SEEN" = "$folder\\$(listed_files "$folder" | head -n 1)" ] && return 0
    done
    return 1
}

step_rest() {
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
    STEP_NOTE=rest
}

# The steps and how often each comes, out of the sum of the weights.
readonly STEPS=(row:20 button:24 dialog:5 add_window:4 mpris_command:12 mpris_read:8 folder:5 probe:8 rest:6 fault:8)

random_step() {
    local total=0 entry roll
    for entry in "${STEPS[@]}"; do total=$((total + ${entry#*:})); done
    roll=$((RANDOM % total))
    for entry in "${STEPS[@]}"; do
        roll=$((roll - ${entry#*:}))
        [ "$roll" -lt 0 ] && echo "${entry%%:*}" && return
    done
}
