#include "tests/mplayer/PlayerWindow.h"

#include "PlayerForm.h"

#include "vcl/startup/ProgramClasses.h"
#include "vcl/forms/FormLoader.h"
#include "vcl/stream/FormStream.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <regex>
#include <stdexcept>

namespace mplayer_tests {

std::string StoredPlayerObject()
{
    std::smatch block;
    const std::string all = kPlayerForm;
    // Group 2 holds the object's indentation and \2 asks for it again before "end", so the deeper
    // "end" of a nested object does not close the match.
    if (!std::regex_search(all, block, std::regex(R"(\n(( *)object MediaPlayer1: TMediaPlayer\n[\s\S]*?\n\2end\n))")))
        throw std::runtime_error("no MediaPlayer1 object in the player's form");
    return block[1].str();
}

std::string WithProperty(const std::string& object, const std::string& property, const std::string& value)
{
    std::regex line("\n( *)" + property + " = [^\n]*\n");
    if (!std::regex_search(object, line))
        throw std::runtime_error("the player object sets no " + property);
    return std::regex_replace(object, line, "\n$1" + property + " = " + value + "\n");
}

const vcl::FormClass& Tplayerform::FormClass() const
{
    static const vcl::FormClass published =
        vcl::FormClass("Tplayerform").Field("MediaPlayer1", &Tplayerform::MediaPlayer1);
    return published;
}

PlayerWindow::PlayerWindow(const std::string& playerObject) : form_(std::make_unique<Tplayerform>(nullptr))
{
    // The player's block ends with its own newline, so the final "end" stands on a line of its own
    // and closes the form.
    std::string text = "object playerform: Tplayerform\n"
                       "  Left = 100\n  Top = 100\n  Width = 312\n  Height = 100\n"
                       "  Caption = 'player'\n  ActiveControl = MediaPlayer1\n" +
                       playerObject + "end\n";
    auto bytes = vcl::stream::WriteBinary(vcl::stream::ParseText(text, "playerform.dfm"));
    vcl::LoadForm(*form_, bytes, "TPLAYERFORM", vcl::ProgramClasses());
}

PlayerWindow::~PlayerWindow() = default;

vcl::MPButtonBar& PlayerWindow::Bar() const
{
    auto* bar = dynamic_cast<vcl::MPButtonBar*>(Player().Widget());
    if (!bar)
        throw std::runtime_error("the media player's widget is not its button bar");
    return *bar;
}

void PlayerWindow::Show()
{
    form_->Show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_->Widget()));
}

void PlayerWindow::ShowFocused()
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // With nothing open no button can be pressed, and the window does not focus the bar itself.
    Bar().setFocus();
    ASSERT_TRUE(SpinUntil([&] { return Bar().hasFocus(); }));
}

} // namespace mplayer_tests
