#!/usr/bin/env bash
# Builds the fuzz targets' seed corpus with our own encoders and scripts:
#   bash fuzz/make-corpus.sh <formconv> <output dir>
# <output dir>/form_stream: the program's three forms and the stream tests'
#   forms, each as text and as the binary stream formconv makes of it.
# <output dir>/media_open: files shaped like the ones people have:
#   - MPEG-1, MPEG-2 and MPEG-2.5 layer III at every sample rate, mono and
#     stereo, CBR, VBR and free format (lame), layer II (twolame), layer I
#     (seed-shapes.py), and layer III changing its channel mode each frame;
#   - Xing, Info and VBRI headers with true counts and with counts that lie;
#   - ID3v2.2, v2.3 and v2.4 tags (plain, unsynchronised, extended header,
#     footer), APEv2, ID3v1 and Lyrics3 at the end;
#   - FLAC with padding, seek table, many comments and a picture, blocks of
#     16 and 65535 samples, its frames alone (no marker, no metadata), no
#     STREAMINFO, STREAMINFO understating the block size; Ogg Vorbis whose
#     comment header spans several pages, and after the capture pattern,
#     junk or part of a page; MP3 with a hole of zeros; WAV 8-bit, float,
#     A-law and extensible; AIFF and AIFF-C (sox, flac, metaflac, oggenc);
#   - each of them cut short by a few bytes and by a quarter.
# Headers and tags are shaped by fuzz/seed-shapes.py. Signals are a fifth of
# a second or less, so each execution stays cheap.
# Both also get the reproducers of past findings in fuzz/regressions/<target>/.
set -euo pipefail

formconv=$(realpath "$1")
out=$(realpath -m "$2")
repo=$(cd "$(dirname "$0")/.." && pwd)
shape=("python3" "$repo/fuzz/seed-shapes.py")

rm -rf "$out"
mkdir -p "$out/form_stream" "$out/media_open"
media=$out/media_open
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
tone() {  # rate channels seconds file [sox output options...]
  local rate=$1 channels=$2 seconds=$3 file=$4
  shift 4
  sox -n -r "$rate" -c "$channels" -b 16 "$@" "$file" synth "$seconds" sine 440 sine 660 gain -6
}

# The lowest bit rates each MPEG version allows, so the frames stay small.
cbr_for() { case $1 in 32000 | 44100 | 48000) echo 32 ;; 16000 | 22050 | 24000) echo 16 ;; *) echo 8 ;; esac; }

mpeg_rates() {
  for rate in 8000 11025 12000 16000 22050 24000 32000 44100 48000; do
    for mode in m j; do
      local channels=1 name
      [ "$mode" = j ] && channels=2
      name=$rate-$([ "$mode" = m ] && echo mono || echo stereo)
      tone "$rate" "$channels" 0.2 "$scratch/$name.wav"
      local khz
      khz=$(awk "BEGIN { print $rate / 1000 }")
      lame --quiet -m "$mode" --resample "$khz" -b "$(cbr_for "$rate")" "$scratch/$name.wav" "$media/cbr-$name.mp3"
      lame --quiet -m "$mode" --resample "$khz" -V 8 "$scratch/$name.wav" "$media/vbr-$name.mp3"
      # lame makes free format only where its encoder allows; the rest are left out.
      lame --quiet -m "$mode" --resample "$khz" --freeformat -b "$(cbr_for "$rate")" \
        "$scratch/$name.wav" "$media/free-$name.mp3" 2>/dev/null || rm -f "$media/free-$name.mp3"
    done
  done
  lame --quiet -t -b 32 "$scratch/44100-stereo.wav" "$media/no-info-header.mp3"
  for rate in 16000 22050 24000 32000 44100 48000; do
    twolame --quiet -b 64 "$scratch/$rate-stereo.wav" "$media/layer2-$rate.mp2"
  done
  for layout in "44100 0" "48000 2" "32000 3" "22050 0" "24000 3" "16000 2"; do
    read -r rate mode <<<"$layout"
    "${shape[@]}" layer1 "$media/layer1-$rate-$mode.mp1" "$rate" "$mode" 12
  done
  # Without bit reservoir each frame holds its own data, wherever it is put.
  local modes=()
  for mode in m s j d; do
    lame --quiet -t --nores -m "$mode" --resample 44.1 -b 32 "$scratch/44100-stereo.wav" "$scratch/$mode.mp3"
    modes+=("$scratch/$mode.mp3")
  done
  "${shape[@]}" interleave "$media/modes-frame-by-frame.mp3" "${modes[@]}"
}

length_headers() {
  # At the lowest rates lame leaves the Info frame out: these carry one.
  lame --quiet -b 64 "$scratch/16000-mono.wav" "$media/info-16000-mono.mp3"
  lame --quiet -b 64 "$scratch/22050-stereo.wav" "$media/info-22050-stereo.mp3"
  lame --quiet -b 64 "$scratch/48000-mono.wav" "$media/info-48000-mono.mp3"
  for base in cbr-44100-stereo vbr-44100-stereo; do
    "${shape[@]}" hole "$media/$base.mp3" "$media/$base-hole.mp3" 300
  done
  for base in vbr-44100-stereo vbr-16000-mono vbr-8000-mono info-16000-mono info-22050-stereo info-48000-mono; do
    for count in 0 1 100000 0x30000000 0xffffffff; do
      "${shape[@]}" count "$media/$base.mp3" "$media/$base-claims-$count.mp3" "$count"
    done
    "${shape[@]}" vbri "$media/$base.mp3" "$media/$base-vbri.mp3" 8
    "${shape[@]}" vbri "$media/$base.mp3" "$media/$base-vbri-claims-lots.mp3" 0x30000000
  done
}

tags() {
  local base=$media/cbr-44100-stereo.mp3
  for version in 2 3 4; do
    for style in plain unsync extended footer; do
      [ "$version" = 2 ] && [ "$style" != plain ] && [ "$style" != unsync ] && continue
      [ "$version" = 3 ] && [ "$style" = footer ] && continue
      "${shape[@]}" id3v2 "$version" "$style" "$base" "$media/id3v2$version-$style.mp3"
    done
  done
  for kind in ape id3v1 lyrics3 all; do
    "${shape[@]}" trailing "$kind" "$base" "$media/trailing-$kind.mp3"
  done
  "${shape[@]}" id3v2 4 footer "$media/trailing-all.mp3" "$media/tagged-both-ends.mp3"
  lame --quiet -b 32 --add-id3v2 --pad-id3v2-size 64 --tt seed --ta fuzz \
    "$scratch/22050-mono.wav" "$media/lame-id3v2.mp3"
}

flac_files() {
  tone 8000 1 0.1 "$scratch/flac.wav"
  flac --silent --padding=64 -S 1s "$scratch/flac.wav" -o "$media/padding-seektable.flac"
  flac --silent --no-padding --no-seektable "$scratch/flac.wav" -o "$media/bare.flac"
  cp "$media/bare.flac" "$media/comments-picture.flac"
  # A 1x1 PNG, written byte by byte: the picture block's contents do not matter.
  printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89\0\0\0\rIDATx\x9cc\xf8\x0f\0\0\x01\x01\0\x05\x18\xd8N\0\0\0\0IEND\xaeB`\x82' \
    >"$scratch/pixel.png"
  metaflac --set-tag=TITLE=seed --set-tag=ARTIST=fuzz --set-tag="COMMENT=$(printf 'x%.0s' {1..200})" \
    --import-picture-from="$scratch/pixel.png" "$media/comments-picture.flac"
  tone 44100 2 0.05 "$media/24bit-stereo.flac" -b 24
  # Block sizes at FLAC's bounds, and streams cut from longer ones or rewritten.
  flac --silent --lax -b 16 "$scratch/flac.wav" -o "$media/blocks-16.flac"
  tone 22050 1 0.1 "$scratch/flac22.wav"
  flac --silent --lax -b 65535 "$scratch/flac22.wav" -o "$media/blocks-65535.flac"
  for base in bare 24bit-stereo blocks-16; do
    "${shape[@]}" flac-frames "$media/$base.flac" "$media/$base-frames-only.flac"
    "${shape[@]}" flac-block-size "$media/$base.flac" "$media/$base-understated-blocks.flac" 16
  done
  "${shape[@]}" flac-no-streaminfo "$media/comments-picture.flac" "$media/no-streaminfo.flac"
}

ogg_files() {
  tone 8000 1 0.2 "$scratch/ogg.wav"
  oggenc --quiet -q 0 "$scratch/ogg.wav" -o "$media/vorbis.ogg"
  # A comment header longer than a page (4 kB) spans pages.
  oggenc --quiet -q 0 -c "COMMENT=$(printf 'y%.0s' {1..5000})" -c TITLE=seed "$scratch/ogg.wav" \
    -o "$media/vorbis-long-comments.ogg"
  for kind in capture junk tail; do
    "${shape[@]}" prefix "$kind" "$media/vorbis.ogg" "$media/vorbis-after-$kind.ogg"
  done
}

pcm_files() {
  tone 8000 1 0.1 "$media/pcm16.wav"
  tone 8000 1 0.1 "$media/pcm8.wav" -b 8 -e unsigned-integer
  tone 8000 2 0.1 "$media/float.wav" -b 32 -e floating-point
  tone 8000 1 0.1 "$media/alaw.wav" -b 8 -e a-law
  # sox writes WAVE_FORMAT_EXTENSIBLE for more than two channels or more than 16 bits.
  tone 8000 3 0.05 "$media/extensible-3ch.wav"
  tone 8000 1 0.1 "$media/extensible-24bit.wav" -b 24
  tone 8000 2 0.1 "$media/pcm.aiff"
  tone 8000 1 0.1 "$media/pcm.aifc" -t aifc
}

truncations() {
  for file in "$media"/*; do
    local name size
    name=$(basename "$file")
    size=$(stat -c %s "$file")
    head -c $((size - 3)) "$file" >"$media/cut3-$name"
    head -c $((size - size / 4)) "$file" >"$media/cutquarter-$name"
  done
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
mpeg_rates
length_headers
tags
flac_files
ogg_files
pcm_files
truncations
regressions
echo "seed corpus in $out: $(ls "$out/form_stream" | wc -l) forms, $(ls "$out/media_open" | wc -l) media files"
