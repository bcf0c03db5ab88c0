# Through the desktop's sound server (SOUND_SERVER: pulseaudio or pipewire):
# the player's stream follows the clicks on Play, Pause, Play and Stop within
# 100 ms, and what the sink plays follows the stream; the stream is corked
# while paused and gone while stopped; a server that stops answering freezes
# no window and costs one report; a server that goes away costs one report,
# and Play works again once it is back; closing the window while a frozen
# server is being asked for a stream ends the player at once. tone.mp3 is
# 1 s of 440 Hz, then 4 s of 880 Hz, tagged here with a title and an artist.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/lib-server.sh"

make_fixtures
tag_id3v2 "$FIXTURES/tone.mp3" "Nocturne 夜" "Zoë" "Night Pieces" "4/9"
start_x
start_sound_server
start_stream_watch
start_recording
start_player_on_server
measure_player
load_tone
expect_eq "streams with a file loaded and nothing played" "" "$(player_streams | tr '\n' ' ')"

click_at played $BTN_PLAY
sleep 0.6
# The server lists the stream by the names the start-up gave, which the
# outputs' module takes when the first Play loads it.
stream_names=$(x pactl list sink-inputs 2>/dev/null | grep -oE 'application\.(name|icon_name) = "[^"]*"' | tr '\n' ' ')
expect_eq "the stream's names on the server" 'application.name = "Tolvar MP3" application.icon_name = "tolvar-mp3" ' "$stream_names"
# The mixer lists it by what plays, in the tags' words; its role stays music.
stream_media=$(x pactl list sink-inputs 2>/dev/null | grep -oE 'media\.(name|role) = "[^"]*"' | sort | tr '\n' ' ')
expect_eq "the stream's media names" 'media.name = "Zoë - Nocturne 夜" media.role = "music" ' "$stream_media"
click_at paused $BTN_PAUSE
wait_for 3 "one corked stream while paused" streams_are "corked "
sleep 1
click_at resumed $BTN_PLAY
sleep 1.5
click_at stopped $BTN_STOP
wait_for 3 "no stream while stopped" streams_are ""
sleep 0.5
stop_recording

spans=$(heard_spans)
log "clicks: play=$played pause=$paused play=$resumed stop=$stopped"
log "heard: $(tr '\n' ';' <<<"$spans")"
log "stream changes: $(tr '\n' ';' <"$STREAM_CHANGES")"
expect_eq "stretches of sound heard" 2 "$(grep -c . <<<"$spans")"

# How soon a click is followed is measured in two parts, each with a limit
# that holds on a machine busy with the rest of the suite. The player's own
# part: from the click to the server telling of its stream's change (within
# 100 ms). The server's: from there to the change heard at the sink (within
# 500 ms, as a PipeWire graph is heard a period or two later, and a busy
# machine's server later still); a player that writes its first sound late
# shows here. The whole, click to sound, is the benchmark's to time.
#
# responded WHAT CLICKED STATE: the server saw the player's stream become
# STATE within 100 ms of the click; sets CHANGED to when.
responded() {
    CHANGED=$(stream_change_ms "$2" "$3")
    [ -n "$CHANGED" ] || fail "$1: the server saw no stream $3 after the click"
    local late=$((CHANGED - $2))
    log "$1: the stream $3 ${late} ms after the click"
    [ "$late" -le 100 ] || fail "$1: the server saw the stream $3 ${late} ms after the click (limit 100 ms)"
}
# heard_after WHAT HEARD CLICKED CHANGED: the sink's sound changed after the
# click (the recording is laid on this shell's clock to within a server's
# period, 50 ms), and within 500 ms of the stream's change.
heard_after() {
    local since_click=$(($2 - $3)) since_change=$(($2 - $4))
    log "$1 heard ${since_click} ms after the click, ${since_change} ms after the stream's change"
    [ "$since_click" -ge -50 ] || fail "$1 heard ${since_click} ms before the click"
    [ "$since_change" -le 500 ] || fail "$1 heard ${since_change} ms after the stream's change (limit 500 ms)"
}
read -r start1 end1 tones1 <<<"$(sed -n 1p <<<"$spans")"
read -r start2 end2 tones2 <<<"$(sed -n 2p <<<"$spans")"
# The first Play makes the stream: the player's part ends when the server has
# it; the server's answer and the uncork that follows it are the server's part.
responded "first Play" "$played" new
heard_after "first Play" "$start1" "$played" "$CHANGED"
responded "Pause" "$paused" corked
heard_after "Pause" "$end1" "$paused" "$CHANGED"
responded "Play after Pause" "$resumed" live
heard_after "Play after Pause" "$start2" "$resumed" "$CHANGED"
responded "Stop" "$stopped" gone
heard_after "Stop" "$end2" "$stopped" "$CHANGED"

# Resuming goes on where the pause left off: the 440 Hz second is heard
# once in all, neither cut short by what the server dropped nor heard again.
low=0 high=0 other=0
for hz in ${tones1//,/ } ${tones2//,/ }; do
    if [ "$hz" -ge 420 ] && [ "$hz" -le 460 ]; then
        low=$((low + 1))
    elif [ "$hz" -ge 860 ] && [ "$hz" -le 900 ]; then
        high=$((high + 1))
    else
        other=$((other + 1))
    fi
done
log "100 ms windows: $low at 440 Hz, $high at 880 Hz, $other between"
[ "$low" -ge 8 ] && [ "$low" -le 10 ] || fail "$low windows of 440 Hz, expected 8 to 10 (1 s)"
[ "$high" -ge 8 ] || fail "only $high windows of 880 Hz after resuming"
[ "$other" -le 2 ] || fail "$other windows of neither tone"

# The server stops answering while playing: the window still answers at
# once (the caption follows what is typed), Play is told once that the server
# stopped, and Play plays again once it answers.
press_button $BTN_PLAY
wait_for 3 "a live stream" streams_are "live "
freeze_sound_server
press_button $BTN_PAUSE
form_click 220 250
key ctrl+a BackSpace x
wait_for 1 "the window answering while the server is frozen" title_is "$PLAYER_WIN" "$FIXTURES\\x"
press_button $BTN_PLAY
wait_for 6 "report of the server that stopped answering" report_shown
report=$(read_report)
log "report: $report"
grep -q "stopped answering" <<<"$report" || fail "the report does not say the server stopped answering: $report"
dismiss_report
thaw_sound_server
press_button $BTN_PLAY
wait_for 5 "a live stream once the server answers again" streams_are "live "
press_button $BTN_STOP
wait_for 3 "no stream while stopped" streams_are ""

# The server goes away while playing: one report, and playback stops.
start_recording
press_button $BTN_PLAY
wait_for 3 "a live stream" streams_are "live "
stop_sound_server
wait_for 5 "report of the lost sound server" report_shown
report=$(read_report)
log "report: $report"
grep -q "lost" <<<"$report" || fail "the report does not say the output was lost: $report"
dismiss_report
sleep 0.5
expect_eq "reports after the server went away" 0 "$(window_count "^${REPORT_TITLE}\$")"

# Back again, Play plays through it.
start_sound_server
start_recording
press_button $BTN_PLAY
wait_for 3 "a live stream on the new server" streams_are "live "
sleep 0.5
stop_recording
spans=$(heard_spans)
[ -n "$spans" ] || fail "nothing heard after the server came back"
log "heard after the server came back: $(tr '\n' ';' <<<"$spans")"

# Frozen while Play opens a stream: closing the window ends the player at
# once, rather than once the server answers again.
press_button $BTN_STOP
wait_for 3 "no stream while stopped" streams_are ""
freeze_sound_server
press_button $BTN_PLAY
sleep 0.5
closed=$(now_ms)
x wmctrl -i -c "$PLAYER_WIN"
wait_exit 5
log "ended $(($(now_ms) - closed)) ms after the window was closed, the server frozen"
expect_eq "exit status after closing the player window" 0 "$EXIT_STATUS"
[ $(($(now_ms) - closed)) -lt 1000 ] || fail "the player took $(($(now_ms) - closed)) ms to end, the server frozen"
thaw_sound_server
log "passed"
