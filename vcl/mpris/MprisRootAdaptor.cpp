#include "vcl/mpris/MprisRootAdaptor.h"

#include "vcl/classes/internal/QtString.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/mplayer/TMediaPlayer.h"
#include "vcl/mpris/MprisLink.h"
#include "vcl/system/ProgramIdentity.h"

namespace vcl {

MprisRootAdaptor::MprisRootAdaptor(MprisLink& link) : QDBusAbstractAdaptor(&link), link_(link) {}

QString MprisRootAdaptor::Identity() const { return ToQString(AnsiString(Program().name)); }
QString MprisRootAdaptor::DesktopEntry() const { return ToQString(AnsiString(Program().desktopId)); }

void MprisRootAdaptor::Raise()
{
    link_.Later([this] {
        if (TCustomForm* form = link_.Player().ParentForm())
            form->BringToFront();
    });
}

// As the window's close button: closing the main window ends the program.
void MprisRootAdaptor::Quit()
{
    link_.Later([this] {
        if (TCustomForm* form = link_.Player().ParentForm())
            form->Close();
    });
}

} // namespace vcl
