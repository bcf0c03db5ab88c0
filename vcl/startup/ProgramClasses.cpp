#include "vcl/startup/ProgramClasses.h"

#include "vcl/dialogs/TOpenDialog.h"
#include "vcl/filectrl/TDirectoryListBox.h"
#include "vcl/filectrl/TDriveComboBox.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/menus/TMainMenu.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/mpris/MprisLink.h"
#include "vcl/stdctrls/TEdit.h"
#include "vcl/stdctrls/TLabel.h"

namespace vcl {
namespace {

template <class T>
TComponent* Make(TComponent* owner)
{
    return CreateOwned<T>(owner);
}

// The link waits for the player's first paint before it joins the bus, so
// no window waits on the bus to be shown.
TComponent* MakePlayerOnTheBus(TComponent* owner)
{
    auto* player = CreateOwned<TMediaPlayer>(owner);
    player->SetChangeListener(std::make_unique<MprisLink>(*player));
    return player;
}

// One line each; only the media player's maker differs between the two tables.
template <ComponentFactory makePlayer>
constexpr ComponentClass kClasses[] = {
    {"TDirectoryListBox", &Make<TDirectoryListBox>},
    {"TDriveComboBox", &Make<TDriveComboBox>},
    {"TEdit", &Make<TEdit>},
    {"TFileListBox", &Make<TFileListBox>},
    {"TLabel", &Make<TLabel>},
    {"TMainMenu", &Make<TMainMenu>},
    {"TMediaPlayer", makePlayer},
    {"TMenuItem", &Make<TMenuItem>},
    {"TOpenDialog", &Make<TOpenDialog>},
};

} // namespace

ComponentClasses ProgramClasses() { return kClasses<&Make<TMediaPlayer>>; }

ComponentClasses ProgramClassesOnTheBus() { return kClasses<&MakePlayerOnTheBus>; }

} // namespace vcl
