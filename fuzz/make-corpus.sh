#!/usr/bin/env bash
# Builds the fuzz targets' seed corpus:
#   bash fuzz/make-corpus.sh <formconv> <output dir>
# <output dir>/form_stream: the program's three forms and the stream tests'
#   forms, each as text and as the binary stream formconv makes of it.
# <output dir>/media_open: short MP3s from lame in the shapes the decoder
#   must handle (CBR, VBR, no Xing header, free format, tags, MPEG-2 and 2.5
#   rates, mono), and WAV, AIFF, FLAC and Ogg from sox.
# Both also get the reproducers of past findings in fuzz/regressions/<target>/.
set -euo pipefail

formconv=$(realpath "$1")
out=$(realpath -m "$2")
repo=$(cd "$(dirname "$0")/.." && pwd)

rm -rf "$out"
mkdir -p "$out/form_stream" "$out/media_open"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

forms() {
  for dfm in "$repo"/app/*.dfm "$repo"/tests/stream/*.dfm; do
    name=$(basename "$(dirname "$dfm")")-$(basename "$dfm" .dfm)
    cp "$dfm" "$out/form_stream/$name.dfm"
    "$formconv" text2bin "$dfm" "$out/form_stream/$name.bin"
  done
}

# A short two-tone signal: enough frames for the probe's header chain and
# the decoder, small enough that libFuzzer's mutations stay cheap.
tone() {  # rate channels seconds file
  sox -n -r "$1" -c "$2" -b 16 "$4" synth "$3" sine 440 sine 660 gain -6
}

mp3s() {
  local media=$out/media_open
  tone 44100 2 0.3 "$scratch/stereo44.wav"
  tone 22050 2 0.3 "$scratch/stereo22.wav"
  tone 8000 1 0.3 "$scratch/mono8.wav"
  lame --quiet -b 64 "$scratch/stereo44.wav" "$media/cbr64.mp3"
  lame --quiet -V 6 "$scratch/stereo44.wav" "$media/vbr.mp3"
  lame --quiet -t -b 32 "$scratch/stereo44.wav" "$media/no-info-header.mp3"
  lame --quiet --freeformat -b 40 "$scratch/stereo44.wav" "$media/free-format.mp3"
  lame --quiet -b 32 --add-id3v2 --pad-id3v2-size 256 --tt seed --ta fuzz "$scratch/stereo44.wav" "$media/id3v2.mp3"
  lame --quiet -b 32 --id3v1-only --tt seed "$scratch/stereo44.wav" "$media/id3v1.mp3"
  lame --quiet -b 32 "$scratch/stereo22.wav" "$media/mpeg2.mp3"
  lame --quiet -m m -b 8 "$scratch/mono8.wav" "$media/mpeg25-mono.mp3"
}

sound_files() {
  local media=$out/media_open
  tone 8000 1 0.2 "$media/pcm.wav"
  tone 8000 2 0.2 "$media/pcm.aiff"
  tone 8000 1 0.2 "$media/lossless.flac"
  # Vorbis has no bit depth: sox takes the tone from a WAV instead.
  tone 8000 1 0.3 "$scratch/mono8-long.wav"
  sox "$scratch/mono8-long.wav" "$media/vorbis.ogg"
}

regressions() {
  shopt -s nullglob
  for target in form_stream media_open; do
    for reproducer in "$repo/fuzz/regressions/$target"/*; do
      cp "$reproducer" "$out/$target/"
    done
  done
}

forms
mp3s
sound_files
regressions
echo "seed corpus in $out: $(ls "$out/form_stream" | wc -l) forms, $(ls "$out/media_open" | wc -l) media files"
