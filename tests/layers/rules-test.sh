#!/usr/bin/env bash
# The layer check itself: on a tree of empty layers it passes; with one
# include planted that crosses a layer it fails, under the rule that include
# breaks; with the same include where that layer may have it, it passes.
#
#   rules-test.sh <forbidden-includes.sh>
set -u
check=${1:?usage: rules-test.sh <forbidden-includes.sh>}
tree=$(mktemp -d "${TMPDIR:-/tmp}/layer-rules.XXXXXX")
trap 'rm -rf "$tree"' EXIT

# file the include is planted in | the include | the rule it must break ("" where it is allowed)
cases=(
    'app/Unit1.cpp|<QWidget>|Qt outside vcl/'
    'mci/Player.cpp|<QString>|Qt outside vcl/'
    'threadname/ThreadName.cpp|<QThread>|Qt outside vcl/'
    'vcl/forms/TApplication.cpp|<QApplication>|'
    'vcl/mplayer/TMediaPlayer.cpp|<SDL2/SDL.h>|a decoder or sound output outside mci/'
    'mci/outputs/sdl/SdlOutput.cpp|<SDL2/SDL.h>|'
    'app/Unit1.cpp|"mci/Player.h"|the media control interface inside app/'
    'app/Unit1.cpp|"vcl/mplayer/internal/MPButtonBar.h"|a component library internal inside app/'
    'app/Unit1.cpp|"vcl/mplayer/TMediaPlayer.h"|'
    'vcl/forms/FormLoader.cpp|"vcl/stdctrls/TLabel.h"|a control inside vcl/forms/'
    'vcl/forms/TCustomForm.cpp|"vcl/menus/TMainMenu.h"|a control inside vcl/forms/'
    'vcl/forms/internal/FormWindow.cpp|"vcl/mplayer/TMediaPlayer.h"|a control inside vcl/forms/'
    'vcl/forms/TApplication.h|"vcl/startup/ProgramClasses.h"|a control inside vcl/forms/'
    'vcl/startup/ProgramClasses.cpp|"vcl/stdctrls/TLabel.h"|'
    'vcl/mplayer/TMediaPlayer.cpp|"vcl/mpris/MprisLink.h"|the bus link inside vcl/mplayer/'
    'vcl/mplayer/internal/MPButtonBar.h|"vcl/mpris/MprisState.h"|the bus link inside vcl/mplayer/'
    'vcl/mpris/MprisLink.cpp|"vcl/mplayer/TMediaPlayer.h"|'
    'mci/probe/FlacProbe.cpp|"mci/decoders/flac/FlacStream.h"|a decoder inside mci/probe/'
    'mci/decoders/OpenMedia.cpp|"mci/probe/ProbedFile.h"|'
    'vcl/filectrl/filesystem/DirectoryReader.cpp|<QDir>|Qt inside vcl/filectrl/filesystem/'
    'vcl/filectrl/filesystem/EntrySort.cpp|"vcl/forms/internal/GuiPost.h"|the component library inside vcl/filectrl/filesystem/, but for its Qt-free parts'
    'vcl/filectrl/filesystem/MountTable.h|"vcl/classes/TComponent.h"|the component library inside vcl/filectrl/filesystem/, but for its Qt-free parts'
    'vcl/filectrl/filesystem/PathNames.cpp|"vcl/system/Messages.h"|'
    'vcl/filectrl/filesystem/FileMask.cpp|"vcl/classes/AsciiCase.h"|'
    'vcl/filectrl/TFileListBox.cpp|<QListView>|'
    'tools/formconv/FormConv.cpp|"vcl/forms/FormLoader.h"|the component library inside tools/, but for its form-stream codecs'
    'tools/formconv/FormConv.cpp|"vcl/system/AnsiString.h"|the component library inside tools/, but for its form-stream codecs'
    'tools/formconv/FormConv.cpp|"vcl/stream/FormStream.h"|'
)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

fresh_tree() {
    rm -rf "${tree:?}"/*
    mkdir -p "$tree"/{app,vcl,mci,tools,syserror,threadname,fuzz}
}

fresh_tree
bash "$check" "$tree" >/dev/null 2>&1 || fail "a tree of empty layers does not pass"

for entry in "${cases[@]}"; do
    IFS='|' read -r file include rule <<<"$entry"
    fresh_tree
    mkdir -p "$tree/$(dirname "$file")"
    printf '#include %s\n' "$include" >"$tree/$file"
    output=$(bash "$check" "$tree" 2>&1)
    status=$?
    if [[ -z $rule ]]; then
        ((status == 0)) || fail "$include in $file is allowed, but the check said: $output"
    elif ((status == 0)); then
        fail "$include in $file passed; it breaks: $rule"
    elif ! grep -qxF "$rule:" <<<"$output"; then
        fail "$include in $file failed, but not under \"$rule\": $output"
    fi
done

((failures == 0)) && echo "layer rules: ${#cases[@]} cases as expected"
exit $((failures > 0))
