#!/usr/bin/env bash
# Whether the package installs and runs on a Debian 12 machine that has never
# built anything, its Depends alone bringing what it needs (the machine that
# builds it holds every library already): apt installs the .deb without
# Recommends into a fresh minimal Debian 12 root (lib-root.sh), and the X11
# scenario of the installed program runs with the player started inside that
# root, on an X server outside it. scripts/test.sh leaves it out, as it
# fetches a whole system.
#
#   bash tests/package/clean-root.sh PACKAGE.deb ARTIFACT_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
deb=$(realpath "${1:?usage: clean-root.sh PACKAGE.deb ARTIFACT_DIR}")
artifacts=$(realpath -m "${2:?usage: clean-root.sh PACKAGE.deb ARTIFACT_DIR}")
source "$here/lib-root.sh"

fresh_root install
cp "$deb" "$ROOT/root/"
run=$(mktemp -d "${TMPDIR:-/tmp}/tolvar-root.XXXXXX")
trap 'rm -rf "$run"' EXIT

# The player is started inside the root, in the directory and with the
# environment the scenario gives it; /tmp, where the scenario keeps its
# fixtures, sound pipe and X socket, is the same inside.
cat >"$run/player" <<SCRIPT
#!/bin/sh
exec chroot "$ROOT" /bin/sh -c 'cd "\$1" && exec /usr/bin/tolvar-mp3' sh "\$PWD"
SCRIPT
chmod +x "$run/player"
mkdir -p "$run/probes" "$artifacts"
for probe in pcm:PcmProbe layout:LayoutProbe; do
    g++ -std=c++20 -O2 -o "$run/probes/${probe%%:*}" "$here/../e2e/tools/${probe##*:}.cpp"
done

export DEB_NAME=$(basename "$deb") RUN=$run ARTIFACTS=$artifacts HERE=$here
in_root_namespace '
    mount --bind /tmp "$ROOT/tmp"
    echo "[clean-root] apt-get install --no-install-recommends $DEB_NAME"
    chroot "$ROOT" apt-get update -qq
    chroot "$ROOT" apt-get install -y -qq --no-install-recommends "/root/$DEB_NAME" >"$RUN/install.log" 2>&1 ||
        { tail -n 30 "$RUN/install.log"; exit 1; }
    echo "[clean-root] $(grep -c "^Setting up" "$RUN/install.log") packages set up"
    missing=$(chroot "$ROOT" ldd /usr/bin/tolvar-mp3 | grep "not found" || true)
    [ -z "$missing" ] || { echo "[clean-root] FAIL: libraries not found: $missing"; exit 1; }
    PACKAGE_DESKTOP_ENTRY=$(ls "$ROOT"/usr/share/applications/*.tolvar_mp3.desktop) \
        bash "$HERE/installed-x11.sh" "$RUN/player" "$RUN/probes/pcm" "$RUN/probes/layout" "$ARTIFACTS"
'
log "passed: installed with its Depends alone into a fresh Debian 12 root, and played there"
