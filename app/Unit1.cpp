#include "Unit1.h"

#include "Unit3.h"

Tmainform* mainform = nullptr;

Tmainform::Tmainform(TComponent* Owner) : TForm(Owner) {}

const vcl::FormClass& Tmainform::FormClass() const
{
    static const vcl::FormClass published = vcl::FormClass("Tmainform")
                                                .Field("MainMenu1", &Tmainform::MainMenu1)
                                                .Field("N1", &Tmainform::N1)
                                                .Field("N2", &Tmainform::N2)
                                                .Field("N3", &Tmainform::N3)
                                                .Field("MediaPlayer1", &Tmainform::MediaPlayer1)
                                                .Field("OpenDialog1", &Tmainform::OpenDialog1)
                                                .Field("DriveComboBox1", &Tmainform::DriveComboBox1)
                                                .Field("DirectoryListBox1", &Tmainform::DirectoryListBox1)
                                                .Field("FileListBox1", &Tmainform::FileListBox1)
                                                .Field("Edit1", &Tmainform::Edit1)
                                                .Field("Label1", &Tmainform::Label1)
                                                .Method("N1Click", &Tmainform::N1Click)
                                                .Method("N2Click", &Tmainform::N2Click)
                                                .Method("Edit1Change", &Tmainform::Edit1Change)
                                                .Method("FileListBox1DblClick", &Tmainform::FileListBox1DblClick);
    return published;
}

// "開檔": load the file confirmed in the dialog; a cancel leaves the player alone.
void Tmainform::N1Click(TObject*)
{
    if (!OpenDialog1->Execute())
        return;
    MediaPlayer1->FileName = OpenDialog1->GetFileName();
    MediaPlayer1->Open();
}

// "加檔": the one add window, made at start-up, shown again each time.
void Tmainform::N2Click(TObject*) { addform->Show(); }

// The caption is always the directory label, a backslash and the edit box,
// joined as they are. The window is reached through mainform, because this
// runs while the window is still being built.
void Tmainform::Edit1Change(TObject*) { mainform->SetText(Label1->GetText() + "\\" + Edit1->GetText()); }

// Open, close and open again: the device is left holding the file fresh and
// ready, whatever it held before.
void Tmainform::FileListBox1DblClick(TObject*)
{
    MediaPlayer1->FileName = FileListBox1->GetFileName();
    MediaPlayer1->Open();
    MediaPlayer1->Close();
    MediaPlayer1->Open();
}
