#include "vcl/forms/ComponentClasses.h"

#include "vcl/classes/NameCompare.h"
#include "vcl/dialogs/TOpenDialog.h"
#include "vcl/filectrl/TDirectoryListBox.h"
#include "vcl/filectrl/TDriveComboBox.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/menus/TMainMenu.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/stdctrls/TEdit.h"
#include "vcl/stdctrls/TLabel.h"

#include <utility>

namespace vcl {
namespace {

template <class T>
TComponent* Make(TComponent* owner)
{
    return CreateOwned<T>(owner);
}

// Every component kind a form stream may name, one line each.
constexpr std::pair<std::string_view, ComponentFactory> kClasses[] = {
    {"TDirectoryListBox", &Make<TDirectoryListBox>},
    {"TDriveComboBox", &Make<TDriveComboBox>},
    {"TEdit", &Make<TEdit>},
    {"TFileListBox", &Make<TFileListBox>},
    {"TLabel", &Make<TLabel>},
    {"TMainMenu", &Make<TMainMenu>},
    {"TMediaPlayer", &Make<TMediaPlayer>},
    {"TMenuItem", &Make<TMenuItem>},
    {"TOpenDialog", &Make<TOpenDialog>},
};

} // namespace

ComponentFactory FindComponentClass(std::string_view className)
{
    for (const auto& [name, factory] : kClasses)
        if (SameName(name, className))
            return factory;
    return nullptr;
}

} // namespace vcl
