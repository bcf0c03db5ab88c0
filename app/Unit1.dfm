object mainform: Tmainform
  Left = 187
  Top = 109
  Width = 312
  Height = 331
  Caption = 'Tolvar_MP3'
  Color = clBtnFace
  Font.Name = 'MS Sans Serif'
  Font.Height = -11
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Style = []
  Menu = MainMenu1
  ActiveControl = MediaPlayer1
  PixelsPerInch = 96
  TextHeight = 13
  OldCreateOrder = False
  object Label1: TLabel
    Left = 16
    Top = 240
    Width = 62
    Height = 13
    Caption = 'Label1'
  end
  object MediaPlayer1: TMediaPlayer
    Left = 152
    Top = 0
    Width = 141
    Height = 30
    TabOrder = 0
    VisibleButtons = [btPlay, btPause, btStop, btNext, btPrev]
    EnabledButtons = [btPlay, btPause, btStop, btNext, btPrev]
    ColoredButtons = [btPlay, btPause, btStop, btNext, btPrev]
  end
  object DriveComboBox1: TDriveComboBox
    Left = 0
    Top = 8
    Width = 145
    Height = 19
    TabOrder = 1
    DirList = DirectoryListBox1
  end
  object DirectoryListBox1: TDirectoryListBox
    Left = 0
    Top = 32
    Width = 145
    Height = 201
    TabOrder = 2
    DirLabel = Label1
    FileList = FileListBox1
    ItemHeight = 16
  end
  object FileListBox1: TFileListBox
    Left = 152
    Top = 32
    Width = 145
    Height = 201
    TabOrder = 3
    FileEdit = Edit1
    Mask = '*.MP3'
    FileType = [ftDirectory, ftNormal]
    MultiSelect = True
    ItemHeight = 13
    OnDblClick = FileListBox1DblClick
  end
  object Edit1: TEdit
    Left = 152
    Top = 240
    Width = 145
    Height = 21
    TabOrder = 4
    Text = '*.MP3'
    OnChange = Edit1Change
  end
  object MainMenu1: TMainMenu
    Left = 640
    Top = 8
    object N1: TMenuItem
      Caption = #38283#27284
      OnClick = N1Click
    end
    object N2: TMenuItem
      Caption = #21152#27284
      OnClick = N2Click
    end
    object N3: TMenuItem
      Caption = #38364#38281
    end
  end
  object OpenDialog1: TOpenDialog
    Left = 152
    Top = 264
  end
end
