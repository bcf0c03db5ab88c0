# The music the soak plays: a folder of every format the player takes, each
# a few seconds long so that files end often, one long enough to keep playing,
# and damaged ones; a subfolder of more, some of them not what their names
# say. A pristine copy of both is kept, to undo what the faults do to them.
# Sourced by soak.sh after tests/e2e/lib.sh (WORK, FIXTURES).

PRISTINE=$WORK/pristine
MORE=$FIXTURES/more

# tone_wav FILE SECONDS HZ [RATE] [CHANNELS]
tone_wav() {
    sox -n -r "${4:-44100}" -c "${5:-2}" -b 16 "$1" synth "$2" sine "$3" vol 0.5
}

make_media() {
    local scratch=$WORK/scratch
    mkdir -p "$FIXTURES" "$MORE" "$scratch"
    tone_wav "$scratch/a.wav" 4 440
    tone_wav "$scratch/b.wav" 3 660
    tone_wav "$scratch/long.wav" 40 550
    tone_wav "$scratch/mono.wav" 3 880 22050 1
    lame --quiet -b 128 "$scratch/a.wav" "$FIXTURES/tone.mp3"
    lame --quiet -V 5 "$scratch/b.wav" "$FIXTURES/vbr.mp3"
    lame --quiet -b 96 "$scratch/long.wav" "$FIXTURES/long.mp3"
    twolame --quiet -b 192 "$scratch/b.wav" "$FIXTURES/layer2.mp2"
    flac --silent "$scratch/a.wav" -o "$FIXTURES/song.flac"
    oggenc --quiet -q 2 "$scratch/b.wav" -o "$FIXTURES/song.ogg"
    python3 "$SOAK_DIR/make-opus.py" "$FIXTURES/song.opus" 3 440
    cp "$scratch/a.wav" "$FIXTURES/song.wav"
    sox "$scratch/b.wav" "$FIXTURES/song.aiff"
    # Damaged: cut inside a frame, a middle overwritten, text named as MP3, a
    # FLAC cut short, an Ogg Vorbis cut short.
    head -c 30000 "$FIXTURES/tone.mp3" >"$FIXTURES/cut.mp3"
    cp "$FIXTURES/tone.mp3" "$FIXTURES/holed.mp3"
    head -c 4000 /dev/urandom | dd of="$FIXTURES/holed.mp3" bs=1 seek=20000 conv=notrunc status=none
    echo "this is not audio" >"$FIXTURES/notes.mp3"
    head -c 20000 "$FIXTURES/song.flac" >"$FIXTURES/cut.flac"
    head -c 9000 "$FIXTURES/song.ogg" >"$FIXTURES/cut.ogg"
    lame --quiet -b 64 "$scratch/mono.wav" "$MORE/mono.mp3"
    lame --quiet -b 160 "$scratch/b.wav" "$MORE/Other.MP3"
    cp "$FIXTURES/layer2.mp2" "$MORE/layer2-named.mp3"
    cp "$FIXTURES/song.flac" "$MORE/flac-named.mp3"
    : >"$MORE/empty.mp3"
    rm -rf "$scratch"
    cp -a "$FIXTURES" "$PRISTINE"
}

# Every file of the music, for the open dialog and the faults.
all_media() { find "$FIXTURES" -type f | sort; }

# The files the list shows in DIR (its mask: *.mp3 in any case), in its order.
listed_files() { find "$1" -maxdepth 1 -type f -iname '*.mp3' -printf '%f\n' 2>/dev/null | LC_ALL=C sort -f; }

# Puts every file back as it was made: cut, deleted or replaced ones too.
restore_media() {
    [ -d "$FIXTURES" ] || return 0
    cp -a "$PRISTINE/." "$FIXTURES/"
}
