# Shared by clean-root.sh and clean-build.sh: a fresh minimal Debian 12 root,
# made by debootstrap once (build-cleanroot/base) and copied for each run.
# Needs root and Debian's archive.
readonly CLEAN_ROOTS=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build-cleanroot
readonly MIRROR=http://deb.debian.org/debian
export DEBIAN_FRONTEND=noninteractive
log() { printf '[%s %s] %s\n' "$(date +%T.%3N)" "$(basename "$0" .sh)" "$*"; }

[ "$(id -u)" -eq 0 ] || { echo "$(basename "$0"): makes a chroot: run it as root" >&2; exit 1; }

# fresh_root NAME: sets ROOT to a copy of the base root, made first if need be.
fresh_root() {
    local base=$CLEAN_ROOTS/base
    if [ ! -x "$base/usr/bin/apt-get" ]; then
        command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap
        log "debootstrap: a minimal Debian 12 in $base"
        rm -rf "$base.part"
        mkdir -p "$CLEAN_ROOTS"
        debootstrap --variant=minbase bookworm "$base.part" "$MIRROR" >"$CLEAN_ROOTS/debootstrap.log" 2>&1 ||
            { tail -n 20 "$CLEAN_ROOTS/debootstrap.log"; exit 1; }
        cp /etc/apt/sources.list.d/debian.sources "$base.part/etc/apt/sources.list.d/"
        rm -f "$base.part/etc/apt/sources.list"
        mv "$base.part" "$base"
    fi
    ROOT=$CLEAN_ROOTS/$1
    # A mount left inside an old root would take what it shows with it.
    ! findmnt -rno TARGET | grep -q "^$ROOT/" || { echo "$(basename "$0"): something is mounted under $ROOT" >&2; exit 1; }
    rm -rf "$ROOT"
    cp -a "$base" "$ROOT"
    cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
}

# in_root_namespace SCRIPT: runs SCRIPT (bash) with ROOT a mount of its own
# (so that, as on a machine, "/" is in the mount table seen inside), /proc
# and /dev mounted in it, in a mount namespace of its own, so the mounts end
# with it.
in_root_namespace() {
    ROOT=$ROOT unshare --mount --propagation private bash -euo pipefail -c '
        mount --bind "$ROOT" "$ROOT"
        mount -t proc proc "$ROOT/proc"
        mount --rbind /dev "$ROOT/dev"
        '"$1"
}
