# Loading by double-click and the five buttons, heard through the disk file.
# tone.mp3 is 1 s of 440 Hz, then 4 s of 880 Hz.
source "$(dirname "$0")/lib.sh"

make_fixtures
start_x
start_player
measure_player

# Loading opens the file and plays nothing.
load_tone
sleep 0.5
listen
expect_eq "sound before Play" 0 "$LOUD"
shot loaded

press_button $BTN_PLAY
expect_tone 400 480
expect_tone 840 920
shot playing

# Prev goes back to the start and keeps playing.
press_button $BTN_PREV
expect_tone 400 480

# The rest is pressed during the 880 Hz tone, so a button that starts over
# instead of going on is heard at once as 440 Hz.
expect_tone 840 920

# Pause holds the sound; a second Pause resumes it where it was.
press_button $BTN_PAUSE
expect_silence_holds
shot paused
press_button $BTN_PAUSE
expect_first_tone 840 920

# Stop holds it too, and Play carries on from there.
press_button $BTN_STOP
expect_silence_holds
press_button $BTN_PLAY
expect_first_tone 840 920

# Next goes to the end, which stops; Play then starts again from the start.
press_button $BTN_NEXT
expect_silence_holds
press_button $BTN_PLAY
expect_first_tone 400 480

close_player
log "passed"
