# The installed program under X11 with a window manager, as its menu entry
# starts it: its window shows, a double-clicked tone plays through SDL's disk
# driver, closing the window ends it with status 0, and it wrote no file.
# Run by install-run-purge.sh with the arguments of an end-to-end scenario;
# PACKAGE_DESKTOP_ENTRY names the installed desktop entry.
source "$(dirname "$0")/../e2e/lib.sh"
source "$(dirname "$0")/lib-installed.sh"

make_fixtures
start_x
private_home
start_player
shot installed-x11-shown

# The desktop ties the window to the menu entry by its WM_CLASS.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$PACKAGE_DESKTOP_ENTRY")
x xprop -id "$PLAYER_WIN" WM_CLASS | grep -qF "\"$wm_class\"" ||
    fail "WM_CLASS is $(x xprop -id "$PLAYER_WIN" WM_CLASS), the menu entry's StartupWMClass is $wm_class"

measure_player
load_tone() { file_row_click 3 2; }
retry_until load_tone title_is "$PLAYER_WIN" "$FIXTURES\\tone.mp3"
press_button $BTN_PLAY
expect_tone 400 480
shot installed-x11-playing

close_player
expect_nothing_written
log "passed"
