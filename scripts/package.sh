#!/usr/bin/env bash
# Builds the Debian package from this tree and judges it:
#
#   bash scripts/package.sh            # writes build-deb/tolvar-mp3_<version>_<arch>.deb
#   sudo apt install ./build-deb/tolvar-mp3_<version>_<arch>.deb
#
# Installs what is missing first: the packaging tools, then the package's own
# Build-Depends. The tree is copied to build-deb/tolvar-mp3/ and built there
# by dpkg-buildpackage, so nothing of the build lands in the tree. The
# package's tests run as in any Debian build (DEB_BUILD_OPTIONS=nocheck skips
# them). Then lintian --pedantic, appstreamcli validate --pedantic and
# desktop-file-validate judge what the package holds: an error or a warning
# from any of them fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly OUT=$PWD/build-deb SRC=$PWD/build-deb/tolvar-mp3

if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
apt_updated=""
apt_install() {
    [ -n "$apt_updated" ] || { "${sudo[@]}" apt-get update -qq; apt_updated=1; }
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$@"
}

tools=(build-essential dpkg-dev debhelper lintian appstream desktop-file-utils)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

rm -rf "$OUT"
mkdir -p "$SRC"
tar -c --exclude='./build*' --exclude=./.git . | tar -x -C "$SRC"
cd "$SRC"

profiles=()
case " ${DEB_BUILD_OPTIONS:-} " in *" nocheck "*) profiles=(-Pnocheck) ;; esac
if ! dpkg-checkbuilddeps "${profiles[@]}" 2>/dev/null; then
    [ -n "$apt_updated" ] || { "${sudo[@]}" apt-get update -qq; apt_updated=1; }
    "${sudo[@]}" apt-get build-dep -y -qq --no-install-recommends "${profiles[@]}" ./
fi

dpkg-buildpackage -b -us -uc -Jauto "${profiles[@]}"

version=$(dpkg-parsechangelog -S Version)
deb=$OUT/tolvar-mp3_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "package.sh: dpkg-buildpackage wrote no $deb" >&2; exit 1; }

# lintian warns against judging as root: nobody judges it where nobody may read it.
as_user=()
if [ "$(id -u)" -eq 0 ] && runuser -u nobody -- test -r "$deb"; then as_user=(runuser -u nobody --); fi
echo "== lintian --pedantic"
"${as_user[@]}" lintian --pedantic --display-info --fail-on error,warning "$deb"

tree=$OUT/contents
dpkg-deb -x "$deb" "$tree"
echo "== appstreamcli validate --pedantic --no-net"
appstreamcli validate --pedantic --no-net "$tree"/usr/share/metainfo/*.metainfo.xml
appstreamcli validate-tree --pedantic --no-net "$tree"
echo "== desktop-file-validate"
desktop-file-validate "$tree"/usr/share/applications/*.desktop

echo "package.sh: $deb"
