#!/usr/bin/env bash
# Fails on any include that crosses a layer: Qt belongs to vcl/, the decoders
# and sound outputs to mci/, app/ sees only the component library's public
# headers, and the build-time tools see no part of the player but the
# form-stream codecs they share with it (vcl/stream/). Inside vcl/ the
# arrows point down: the forms name no control (the start-up hands them the
# table of classes), and the media player control knows nothing of the bus
# link the start-up attaches to it. The file controls' file-system code
# (vcl/filectrl/filesystem/) is a library without Qt, which sees of vcl only
# the Qt-free texts, strings and exceptions. In mci/, the probes only look at
# bytes: the decoders stand above them. Tests and benchmarks are left out on
# purpose: they measure against bare Qt and bare libmpg123, and check what each
# layer holds from outside.
#
#   forbidden-includes.sh <source root>
set -u
root=${1:?usage: forbidden-includes.sh <source root>}
cd "$root" || exit 2

qt='<Q[A-Za-z0-9_]*(\.h)?>|<Qt[A-Za-z]+/'
media='<SDL[^>]*>|<mpg123\.h>|<fmt123\.h>|<sndfile[^>]*>|<pulse/|<FLAC(\+\+)?/|<vorbis/|<ogg/'
product='app vcl mci tools syserror threadname fuzz'

found=0
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'

# Prints every line of the given folders that includes what matches, but not
# what `allowed` matches (empty: nothing is), under the rule it breaks.
forbid_except() {
    local rule=$1 pattern=$2 allowed=$3
    shift 3
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' "$include($pattern)" "$@")
    if [[ -n $allowed ]]; then
        hits=$(grep -vE ":[0-9]+:${include#^}($allowed)" <<<"$hits")
    fi
    if [[ -n $hits ]]; then
        printf '%s:\n%s\n' "$rule" "$hits"
        found=1
    fi
}

forbid() {
    local rule=$1 pattern=$2
    shift 2
    forbid_except "$rule" "$pattern" '' "$@"
}

forbid "Qt outside vcl/" "$qt" $(printf '%s\n' $product | grep -vx vcl)
forbid "a decoder or sound output outside mci/" "$media" $(printf '%s\n' $product | grep -vx mci)
forbid "the media control interface inside app/" '"mci/' app
forbid "the media control interface inside tools/" '"mci/' tools
forbid_except "the component library inside tools/, but for its form-stream codecs" '"vcl/' '"vcl/stream/' tools
forbid "a component library internal inside app/" '"vcl/([^"]*/internal|mpris)/' app
forbid "a control inside vcl/forms/" '"vcl/(stdctrls|filectrl|dialogs|menus|mplayer|mpris|startup)/' vcl/forms
forbid "the bus link inside vcl/mplayer/" '"vcl/mpris/' vcl/mplayer
forbid "a decoder inside mci/probe/" '"mci/decoders/' mci/probe
forbid "Qt inside vcl/filectrl/filesystem/" "$qt" vcl/filectrl/filesystem
forbid_except "the component library inside vcl/filectrl/filesystem/, but for its Qt-free parts" '"vcl/' \
    '"vcl/(filectrl/filesystem|system)/|"vcl/classes/AsciiCase\.h"' vcl/filectrl/filesystem

if (( found )); then
    echo "Move the include into its layer, or reach it through the layer above's own names." >&2
fi
exit $found
