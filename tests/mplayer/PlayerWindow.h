#pragma once
// A window holding only the media player, built from a form stream the way
// the program's player window is, with the player object copied from the
// program's own form description. Plus the waits the tests need, each bounded.

#include "tests/support/EventLoopWait.h"
#include "tests/support/Reports.h"
#include "vcl/forms/TCustomForm.h"
#include "vcl/mplayer/internal/MPButtonBar.h"
#include "vcl/mplayer/TMediaPlayer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace mplayer_tests {

using test_support::Reports;

// The "object MediaPlayer1: TMediaPlayer ... end" block of the program's player window.
std::string StoredPlayerObject();
// `object` with the line setting `property` replaced by one setting it to `value`.
std::string WithProperty(const std::string& object, const std::string& property, const std::string& value);

class Tplayerform : public TForm {
public:
    TMediaPlayer* MediaPlayer1 = nullptr;

    explicit Tplayerform(TComponent* Owner) : TForm(Owner) {}
    const vcl::FormClass& FormClass() const override;
};

class PlayerWindow {
public:
    explicit PlayerWindow(const std::string& playerObject = StoredPlayerObject());
    ~PlayerWindow();

    TMediaPlayer& Player() const { return *form_->MediaPlayer1; }
    vcl::MPButtonBar& Bar() const;
    // Shows the window and waits until it is active.
    void Show();
    // Shows the window and gives the player the keyboard focus.
    void ShowFocused();

private:
    std::unique_ptr<Tplayerform> form_;
};

using std::chrono::milliseconds;
using test_support::SpinFor;
using test_support::SpinUntil;

} // namespace mplayer_tests
