#!/usr/bin/env bash
# The Debian package as a user meets it: installed by apt from its .deb,
# started from its menu entry under X11 and under Wayland, then purged, after
# which none of its files may be left. Nothing comes from a build tree: the
# scenarios use the end-to-end tests' helpers (tests/e2e/lib.sh), whose two
# probes are compiled here from their sources.
#
#   bash tests/package/install-run-purge.sh PACKAGE.deb ARTIFACT_DIR
#
# Run as root on a test machine: a tolvar-mp3 already installed is purged
# first, saying so.
set -Eeuo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
deb=$(realpath "${1:?usage: install-run-purge.sh PACKAGE.deb ARTIFACT_DIR}")
artifacts=$(realpath -m "${2:?usage: install-run-purge.sh PACKAGE.deb ARTIFACT_DIR}")
readonly PACKAGE=tolvar-mp3 DESKTOP_ID=example.c_seed_32680711.tolvar_mp3
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
log() { printf '[%s package] %s\n' "$(date +%T.%3N)" "$*"; }
failed=0
problem() { log "FAIL: $*"; failed=1; }

installed() { dpkg-query -W -f='${db:Status-Status}' "$PACKAGE" 2>/dev/null | grep -qv '^not-installed$'; }

if installed; then
    log "$PACKAGE is on this machine already ($(dpkg-query -W -f='${Version} ${db:Status-Status}' "$PACKAGE")): purging it first"
    apt-get purge -y -qq "$PACKAGE" >/dev/null
fi

log "installing $deb"
apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 || {
    cat "$work/install.log"
    log "FAIL: apt-get install $deb"
    exit 1
}
dpkg-query -L "$PACKAGE" | sort >"$work/files"
dpkg-query -W -f='${Version}' "$PACKAGE" >"$work/version"

# ---- what the package put in place --------------------------------------------

version=$(sed -n 's/^project([a-z_0-9]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[ "$(cat "$work/version")" = "$version" ] ||
    problem "installed version $(cat "$work/version"), but CMakeLists.txt says $version"
icons=(/usr/share/icons/hicolor/scalable/apps/tolvar-mp3.svg)
for size in 16 22 24 32 48 64 128 256; do
    icons+=("/usr/share/icons/hicolor/${size}x${size}/apps/tolvar-mp3.png")
done
for file in /usr/bin/tolvar-mp3 \
    "/usr/share/applications/$DESKTOP_ID.desktop" "/usr/share/metainfo/$DESKTOP_ID.metainfo.xml" "${icons[@]}" \
    /usr/share/man/man1/tolvar-mp3.1.gz /usr/share/doc/tolvar-mp3/copyright /usr/share/doc/tolvar-mp3/changelog.gz \
    /usr/lib/tolvar-mp3/outputs.so /usr/lib/tolvar-mp3/decoders.so; do
    grep -qxF "$file" "$work/files" && [ -f "$file" ] || problem "the package does not install $file"
done
# The player links no sound or decoding library: they come with the modules,
# so their dependencies are the package's only if dh_shlibdeps read them.
depends=$(dpkg-query -W -f='${Depends}' "$PACKAGE")
for library in libpulse0 libsdl2-2.0-0 libmpg123-0 libsndfile1 libflac12 libvorbisfile3; do
    grep -qE "(^|, )$library( |,|$)" <<<"$depends" || problem "the package does not depend on $library: $depends"
done
release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "/usr/share/metainfo/$DESKTOP_ID.metainfo.xml" | head -n 1)
[ "$release" = "$version" ] || problem "the AppStream component's newest release is '$release', not $version"

# The menu entry starts the installed program by its Exec line.
entry=/usr/share/applications/$DESKTOP_ID.desktop
exec_line=$(sed -n 's/^Exec=//p' "$entry")
player=$(command -v "$exec_line" || true)
[ "$player" = /usr/bin/tolvar-mp3 ] || problem "the menu entry's Exec=$exec_line runs '${player:-nothing}', not /usr/bin/tolvar-mp3"
player=/usr/bin/tolvar-mp3

# ---- the installed program, run as a person runs it ----------------------------

mkdir -p "$work/probes" "$artifacts"
for probe in pcm:PcmProbe layout:LayoutProbe; do
    g++ -std=c++20 -O2 -o "$work/probes/${probe%%:*}" "$root/tests/e2e/tools/${probe##*:}.cpp"
done
export PACKAGE_DESKTOP_ENTRY=$entry
scenario() { # NAME [WRAPPER...]
    local name=$1
    shift
    log "scenario $name"
    "$@" bash "$here/$name.sh" "$player" "$work/probes/pcm" "$work/probes/layout" "$artifacts" ||
        problem "scenario $name (its screenshots are in $artifacts)"
}
scenario installed-x11
scenario installed-wayland dbus-run-session --
scenario installed-seatless

# ---- gone without a trace --------------------------------------------------------

log "purging $PACKAGE"
apt-get purge -y -qq "$PACKAGE" >"$work/purge.log" 2>&1 || { cat "$work/purge.log"; problem "apt-get purge $PACKAGE"; }
! installed || problem "dpkg still knows $PACKAGE: $(dpkg-query -W -f='${db:Status-Status}' "$PACKAGE")"
# A file of the package's list may not be left; nor may one of its
# directories that is empty now and that no other package holds.
while IFS= read -r path; do
    if [ -d "$path" ] && [ ! -L "$path" ]; then
        [ -z "$(ls -A "$path")" ] && ! dpkg-query -S "$path" >/dev/null 2>&1 &&
            problem "purge left the empty directory $path, which no package holds"
    elif [ -e "$path" ] || [ -L "$path" ]; then
        problem "purge left $path"
    fi
done <"$work/files"

[ "$failed" -eq 0 ] && log "passed: installed, ran under X11, Wayland and a seatless compositor, purged without a trace"
exit "$failed"
