#!/usr/bin/env bash
# Whether scripts/package.sh builds the package, its tests and all, on a
# Debian 12 machine that has nothing but a minimal system: the tree is copied
# into a fresh minimal Debian 12 root (lib-root.sh) and package.sh runs there,
# installing its tools and the package's Build-Depends alone. scripts/test.sh
# leaves it out, as it fetches a whole build system.
#
#   bash tests/package/clean-build.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
source "$here/lib-root.sh"

fresh_root build
mkdir -p "$ROOT/root/src"
(cd "$repo" && tar -c --exclude='./build*' --exclude=./.git .) | tar -x -C "$ROOT/root/src"
in_root_namespace '
    chroot "$ROOT" apt-get update -qq
    chroot "$ROOT" env -u TMPDIR HOME=/root bash /root/src/scripts/package.sh
'
log "passed: built and judged in a fresh Debian 12 root from its Build-Depends alone"
