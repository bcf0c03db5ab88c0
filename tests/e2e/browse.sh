# Start-up as the user sees it, then browsing: the file list under its mask,
# into a subdirectory and back, and the caption following the edit box.
source "$(dirname "$0")/lib.sh"

make_fixtures
start_x
start_player
shot started

expect_geometry "$PLAYER_WIN" "player window" "$PLAYER_GEOMETRY"
# Nothing has changed the edit box yet, so the caption is still the form's.
expect_eq "title at start" "$PLAYER_TITLE" "$(title_of "$PLAYER_WIN")"
expect_eq "open windows shown" 0 "$(window_count '^openform$')"
expect_eq "add windows shown" 0 "$(window_count '^addform$')"
measure_player

# Each entry made current puts its name in the edit box, and so in the
# caption: walking the list with the keyboard reads it. The mask matches
# regardless of case; the text file, the backup and "sub" stay out.
first_row() { file_row_click 0; }
retry_until first_row title_is "$PLAYER_WIN" "$FIXTURES\\Album.mp3"
for name in bad.mp3 Other.MP3 tone.mp3; do
    key Down
    expect_title "$PLAYER_WIN" "$FIXTURES\\$name"
done
key Down
sleep 0.3
expect_eq "title past the last entry" "$FIXTURES\\tone.mp3" "$(title_of "$PLAYER_WIN")"
shot file-list

# Into the subdirectory with a double-click (it comes after "Album.mp3"): the
# label and the list move there, and the edit box goes back to the mask.
dir_row_click $(($(dir_row_of "$FIXTURES") + 2)) 2
expect_title "$PLAYER_WIN" "$FIXTURES/sub\\*.MP3"
shot in-subdirectory
file_row_click 0
expect_title "$PLAYER_WIN" "$FIXTURES/sub\\high.mp3"

# Back up with the keyboard: the list holds the focus from the click above.
dir_row_click $(($(dir_row_of "$FIXTURES") + 1))
key Up Return
expect_title "$PLAYER_WIN" "$FIXTURES\\*.MP3"
file_row_click 3
expect_title "$PLAYER_WIN" "$FIXTURES\\tone.mp3"

# Typing rebuilds the caption at each keystroke; an empty box leaves the
# label and one backslash.
form_click 220 250
key ctrl+a BackSpace
expect_title "$PLAYER_WIN" "$FIXTURES\\"
key x
expect_title "$PLAYER_WIN" "$FIXTURES\\x"
key y
expect_title "$PLAYER_WIN" "$FIXTURES\\xy"
shot typed

close_player
log "passed"
