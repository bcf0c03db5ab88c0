#pragma once
// The player window: browsing controls on the left, the media player and the
// file list on the right, and the menu bar.

#include "Exports.h"
#include "vcl/dialogs/TOpenDialog.h"
#include "vcl/filectrl/TDirectoryListBox.h"
#include "vcl/filectrl/TDriveComboBox.h"
#include "vcl/filectrl/TFileListBox.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/menus/TMainMenu.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/stdctrls/TEdit.h"
#include "vcl/stdctrls/TLabel.h"

class Tmainform : public TForm {
public:
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* N1 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* N3 = nullptr;
    TMediaPlayer* MediaPlayer1 = nullptr;
    TOpenDialog* OpenDialog1 = nullptr;
    TDriveComboBox* DriveComboBox1 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    TFileListBox* FileListBox1 = nullptr;
    TEdit* Edit1 = nullptr;
    TLabel* Label1 = nullptr;

    void N1Click(TObject* Sender);
    void N2Click(TObject* Sender);
    void Edit1Change(TObject* Sender);
    void FileListBox1DblClick(TObject* Sender);

    explicit Tmainform(TComponent* Owner);
    const vcl::FormClass& FormClass() const override;
};

extern Tmainform* mainform EXPORTED_AS("_mainform");
