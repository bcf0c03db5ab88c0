#!/usr/bin/env bash
# The player starts without the sound and decoding libraries: libpulse and
# SDL2 (and some forty libraries of theirs) come with the outputs' module,
# loaded when a file is opened; libmpg123, libsndfile, libFLAC and
# libvorbisfile (and their codecs) with the decoders' module, loaded once the
# window is up. Each module must carry its own, or the package's dependencies
# would lose them.
#
#   libraries-in-modules.sh <player> <outputs module> <decoders module>
set -u
usage="usage: libraries-in-modules.sh <player> <outputs module> <decoders module>"
player=${1:?$usage}
outputs=${2:?$usage}
decoders=${3:?$usage}

status=0
at_start=$(ldd "$player") || { echo "ldd cannot read $player" >&2; exit 2; }
if grep -E 'libpulse|libSDL2|libmpg123|libsndfile|libFLAC|libvorbis|libogg' <<<"$at_start"; then
    echo "$player loads the libraries above at start-up: link them into their module only" >&2
    status=1
fi

# Each module loads each of the libraries named after it.
carries() {
    local module=$1 libraries
    shift
    libraries=$(ldd "$module") || { echo "ldd cannot read $module" >&2; exit 2; }
    for library in "$@"; do
        if ! grep -q "$library => /" <<<"$libraries"; then
            printf '%s does not load %s:\n%s\n' "$module" "$library" "$libraries" >&2
            status=1
        fi
    done
}
carries "$outputs" libpulse.so.0 libSDL2-2.0.so.0
carries "$decoders" libmpg123.so.0 libsndfile.so.1 libFLAC.so.12 libvorbisfile.so.3
exit $status
