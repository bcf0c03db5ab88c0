#!/usr/bin/env bash
# The program's name, command and bus name are said once, by the start-up,
# and handed down from there: each spelling stands on one line of the
# program's C++ sources, and that line is the start-up's.
#
#   name-once.sh <source root>
set -u
root=${1:?usage: name-once.sh <source root>}
cd "$root" || exit 2

status=0
for spelling in 'Tolvar MP3' 'tolvar-mp3' 'tolvar_mp3'; do
    hits=$(grep -rnF --include='*.h' --include='*.cpp' "$spelling" app vcl mci)
    if [[ $(grep -c . <<<"$hits") -ne 1 || $hits != vcl/startup/Startup.cpp:* ]]; then
        printf '"%s" must be said once, in vcl/startup/Startup.cpp; it stands at:\n%s\n' "$spelling" "${hits:-(nowhere)}"
        status=1
    fi
done
exit $status
