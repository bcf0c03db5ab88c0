object menuform: Tmenuform
  Left = 187
  Top = 109
  Width = 312
  Height = 331
  Caption = 'Tolvar_MP3'
  Menu = MainMenu1
  ActiveControl = Edit1
  PixelsPerInch = 96
  object Edit1: TEdit
    Left = 152
    Top = 240
    Width = 145
    Height = 21
    TabOrder = 4
    Text = '*.MP3'
    OnChange = Edit1Change
  end
  object FileListBox1: TFileListBox
    FileType = [ftDirectory, ftNormal]
    MultiSelect = True
    Items.Strings = (
      'first.mp3'
      'it''s.mp3')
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
end
