#!/usr/bin/env bash
# Whether the package installs and runs on a Debian 12 machine that has never
# built anything, its Depends alone bringing what it needs: the machine that
# builds it holds every library already. debootstrap makes a minimal Debian 12
# root (once, kept in build-cleanroot/base), each run installs the .deb with
# apt into a fresh copy of it without Recommends, and the X11 scenario of the
# installed program runs with the player started inside that root, on an X
# server outside it. Needs root and Debian's archive; scripts/test.sh leaves
# it out, as it fetches a whole system.
#
#   bash tests/package/clean-root.sh PACKAGE.deb ARTIFACT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
deb=$(realpath "${1:?usage: clean-root.sh PACKAGE.deb ARTIFACT_DIR}")
artifacts=$(realpath -m "${2:?usage: clean-root.sh PACKAGE.deb ARTIFACT_DIR}")
readonly DESKTOP_ID=example.c_seed_32680711.tolvar_mp3 MIRROR=http://deb.debian.org/debian
base=$repo/build-cleanroot/base
export DEBIAN_FRONTEND=noninteractive
log() { printf '[%s clean-root] %s\n' "$(date +%T.%3N)" "$*"; }

[ "$(id -u)" -eq 0 ] || { echo "clean-root.sh makes a chroot: run it as root" >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap

if [ ! -x "$base/usr/bin/apt-get" ]; then
    log "debootstrap: a minimal Debian 12 in $base"
    rm -rf "$base.part"
    debootstrap --variant=minbase bookworm "$base.part" "$MIRROR" >"$repo/build-cleanroot/debootstrap.log" 2>&1 ||
        { tail -n 20 "$repo/build-cleanroot/debootstrap.log"; exit 1; }
    cp /etc/apt/sources.list.d/debian.sources "$base.part/etc/apt/sources.list.d/"
    rm -f "$base.part/etc/apt/sources.list"
    mv "$base.part" "$base"
fi

run=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-root.XXXXXX")
root=$repo/build-cleanroot/run
trap 'rm -rf "$run"' EXIT
# A mount left inside the old root would take what it shows with it.
! findmnt -rno TARGET | grep -q "^$root/" || { echo "clean-root.sh: something is mounted under $root" >&2; exit 1; }
rm -rf "$root"
cp -a "$base" "$root"
cp "$deb" "$root/root/"
cp /etc/resolv.conf "$root/etc/resolv.conf"

# The player is started inside the root, in the directory and with the
# environment the scenario gives it.
cat >"$run/player" <<EOF
#!/bin/sh
exec chroot "$root" /bin/sh -c 'cd "\$1" && exec /usr/bin/tolvar-mp3' sh "\$PWD"
EOF
chmod +x "$run/player"
mkdir -p "$run/probes" "$artifacts"
for probe in pcm:PcmProbe layout:LayoutProbe; do
    g++ -std=c++20 -O2 -o "$run/probes/${probe%%:*}" "$repo/tests/e2e/tools/${probe##*:}.cpp"
done

# Mounts live in a namespace of this run's own: they end with it.
export ROOT=$root DEB_NAME=$(basename "$deb") RUN=$run ARTIFACTS=$artifacts HERE=$here DESKTOP_ID
unshare --mount --propagation private bash -euo pipefail -c '
    mount -t proc proc "$ROOT/proc"
    mount --rbind /dev "$ROOT/dev"
    mount --bind /tmp "$ROOT/tmp"
    echo "[clean-root] apt-get install --no-install-recommends $DEB_NAME"
    chroot "$ROOT" apt-get update -qq
    chroot "$ROOT" apt-get install -y -qq --no-install-recommends "/root/$DEB_NAME" >"$RUN/install.log" 2>&1 ||
        { tail -n 30 "$RUN/install.log"; exit 1; }
    echo "[clean-root] $(grep -c "^Setting up" "$RUN/install.log") packages set up"
    missing=$(chroot "$ROOT" ldd /usr/bin/tolvar-mp3 | grep "not found" || true)
    [ -z "$missing" ] || { echo "[clean-root] FAIL: libraries not found: $missing"; exit 1; }
    PACKAGE_DESKTOP_ENTRY=$ROOT/usr/share/applications/$DESKTOP_ID.desktop \
        bash "$HERE/installed-x11.sh" "$RUN/player" "$RUN/probes/pcm" "$RUN/probes/layout" "$ARTIFACTS"
'
log "passed: installed with its Depends alone into a fresh Debian 12 root, and played there"
