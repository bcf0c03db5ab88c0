#!/usr/bin/env bash
# The player starts without the sound libraries: libpulse and SDL2 (and some
# forty libraries of theirs) come with the outputs' module, loaded when sound
# is first played. The module must carry them, or the package's dependencies
# would lose them.
#
#   sound-libraries-on-play.sh <player> <outputs module>
set -u
player=${1:?usage: sound-libraries-on-play.sh <player> <outputs module>}
module=${2:?usage: sound-libraries-on-play.sh <player> <outputs module>}

status=0
at_start=$(ldd "$player") || { echo "ldd cannot read $player" >&2; exit 2; }
if grep -E 'libpulse|libSDL2' <<<"$at_start"; then
    echo "$player loads the sound libraries above at start-up: link them into the outputs' module only" >&2
    status=1
fi
on_play=$(ldd "$module") || { echo "ldd cannot read $module" >&2; exit 2; }
for library in libpulse.so.0 libSDL2-2.0.so.0; do
    if ! grep -q "$library => /" <<<"$on_play"; then
        printf '%s does not load %s:\n%s\n' "$module" "$library" "$on_play" >&2
        status=1
    fi
done
exit $status
