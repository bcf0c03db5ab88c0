// The button bar as the user meets it: which buttons it shows and how they
// share the control, the keyboard and the mouse, colours and dimming, and the
// names and states accessibility tools read. With nothing open every button
// is disabled; the tests that press buttons open a real MP3 and pause it,
// which enables all five.

#include "tests/mplayer/FastPlayback.h"
#include "tests/mplayer/PlayerWindow.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "vcl/mplayer/internal/MPGlyphs.h"
#include "vcl/mplayer/MPButtonRules.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace mplayer_tests;

namespace {

// Exercises the button bar from outside: keys and clicks go in through QTest, presses also through
// the accessibility interface, and the effect is read back from the player's mode and position and
// the bar's enabled and focused buttons. Drawing is checked by grabbing the bar as an image and
// counting pixels of an exact colour. Tests that need working buttons call OpenPaused, since pause
// is the mode in which all five can be enabled. Messages collect in the shared Reports(), which
// the tests expect to stay empty. This list is in display order, and its positions serve as
// accessibility child indexes.
const std::vector<TMPBtnType> kStoredFive = {btPlay, btPause, btStop, btNext, btPrev};
constexpr TButtonSet kStoredSet =
    ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);

// A short tone, encoded once for the whole program.
const std::string& TonePath()
{
    // Statics in a function are initialised in the order they are declared, on the first call, and
    // `path` is made inside `dir`.
    static test_support::TempDir dir;
    static const std::string path = test_support::MakeMp3(dir.path(), "tone.mp3", {.seconds = 3}).string();
    return path;
}

// Opens the tone and leaves it paused a little way in, where every player button makes sense.
void OpenPaused(TMediaPlayer& player)
{
    // The memory device runs at four times real time, so the three-second tone lasts about 750 ms;
    // the pause has to come within that time.
    PlayFast(player);
    player.FileName = TonePath();
    player.Open();
    player.Play();
    // An ASSERT in a helper returns from the helper only. Callers therefore wrap the call in
    // ASSERT_NO_FATAL_FAILURE, or they would carry on with a player that is not paused.
    ASSERT_TRUE(test_support::SpinUntil([&] { return player.Position() >= 100; })) << "the tone does not play";
    // Pause toggles, so it pauses here only because the wait above has shown the player to be
    // playing.
    player.Pause();
    ASSERT_EQ(player.Mode(), mpPaused);
}

class MediaPlayerFace : public ::testing::Test {
protected:
    // The reports are shared between tests, so what an earlier one left would fail the checks for
    // an empty list.
    void SetUp() override { Reports().clear(); }
    void Key(Qt::Key key) { QTest::keyClick(&window.Bar(), key); }
    // The point is in the bar's own coordinates, which is what QTest's mouse functions expect for
    // that widget.
    QPoint Centre(TMPBtnType button) { return window.Bar().ButtonRect(button).center(); }

    PlayerWindow window;
    TMediaPlayer& player = window.Player();
};

// `index` counts the shown buttons from the left and is not a TMPBtnType value. With the five
// stored buttons, 0 is Play and 1 is Pause.
QAccessibleInterface* AccessibleButton(vcl::MPButtonBar& bar, int index)
{
    return QAccessible::queryAccessibleInterface(&bar)->child(index);
}

std::vector<std::string> AccessibleNames(vcl::MPButtonBar& bar)
{
    std::vector<std::string> names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
    // Without an accessible interface the loop does not run and the result is an empty list, so a
    // comparison fails instead of crashing.
    for (int i = 0; face && i < face->childCount(); ++i)
        names.push_back(face->child(i)->text(QAccessible::Name).toStdString());
    return names;
}

// Renders just this button's part of the bar afresh, so two images taken at different moments can
// be compared to see whether its look changed.
QImage ButtonImage(vcl::MPButtonBar& bar, TMPBtnType button) { return bar.grab(bar.ButtonRect(button)).toImage(); }

// Counts exact matches only, adding 1 for each true comparison. A pixel blended with its
// background does not count, so the callers ask for more than 20 matches, not for an exact number.
int PixelsOf(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y).rgb() == colour.rgb();
    return count;
}

} // namespace

TEST_F(MediaPlayerFace, StoredSettingsShowFivePlayerButtonsSharingTheControlsWidth)
{
    vcl::MPButtonBar& bar = window.Bar();
    EXPECT_EQ(bar.Shown(), kStoredFive);
    EXPECT_EQ(bar.geometry(), QRect(152, 0, 141, 30));
    EXPECT_EQ(window.Player().VisibleButtons(), kStoredSet);
    // This is the set as stored, and it holds all five although no file is open. What the bar
    // really enables is this set narrowed by the mode.
    EXPECT_EQ(window.Player().EnabledButtons(), kStoredSet);
    EXPECT_EQ(window.Player().ColoredButtons(), kStoredSet);

    int left = 0;
    for (TMPBtnType button : kStoredFive) {
        QRect rect = bar.ButtonRect(button);
        EXPECT_EQ(rect.left(), left) << vcl::MPButtonCaption(button);
        // 141 does not divide by five: 141 / 5 is 28 with 1 left over, so four buttons are 28 wide
        // and one is 29. Either width is accepted for each button, and the running `left` checks
        // that they add up.
        EXPECT_GE(rect.width(), 141 / 5);
        EXPECT_LE(rect.width(), 141 / 5 + 1);
        EXPECT_EQ(rect.height(), 30);
        // QRect::right() is the last column inside the rectangle, so the next button starts one
        // further on, with no gap and no overlap.
        left = rect.right() + 1;
    }
    EXPECT_EQ(left, 141);
    EXPECT_EQ(AccessibleNames(bar), (std::vector<std::string>{"Play", "Pause", "Stop", "Next", "Prev"}));
    EXPECT_TRUE(Reports().empty());
}

TEST(MediaPlayerButtonSets, StoredVisibleButtonsPickTheButtonsAndKeepTheirOrder)
{
    struct Case {
        const char* stored;
        std::vector<TMPBtnType> shown;
    };
    // The buttons appear in their fixed order and not in the order of the text: "[btEject,
    // btStep]" shows Step first and "[btPrev, btPlay]" shows Play first.
    const Case cases[] = {
        {"[btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject]",
         {btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject}},
        {"[btEject, btStep]", {btStep, btEject}},
        {"[btPrev, btPlay]", {btPlay, btPrev}},
        {"[btRecord]", {btRecord}},
        {"[]", {}},
    };
    for (const Case& c : cases) {
        PlayerWindow window(WithProperty(StoredPlayerObject(), "VisibleButtons", c.stored));
        EXPECT_EQ(window.Bar().Shown(), c.shown) << c.stored;
        EXPECT_EQ(AccessibleNames(window.Bar()).size(), c.shown.size()) << c.stored;
        // An empty vector has no back(), so the case without buttons skips the check. In the
        // others the last button must end at column 140, the last of the 141, whether one button
        // is shown or nine.
        if (!c.shown.empty()) {
            EXPECT_EQ(window.Bar().ButtonRect(c.shown.back()).right(), 140) << c.stored;
        }
    }
}

TEST_F(MediaPlayerFace, ArrowKeysMoveTheFocusWithinTheShownButtons)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    vcl::MPButtonBar& bar = window.Bar();
    struct Move {
        Qt::Key key;
        TMPBtnType focused;
    };
    // Left and Up go back, Right and Down go forward, and neither end wraps round. The moves run
    // Play, Pause, Stop, Next, Prev, stay on Prev, then return through Next to Stop.
    const Move moves[] = {
        {Qt::Key_Left, btPlay}, // already the first
        {Qt::Key_Right, btPause}, {Qt::Key_Right, btStop}, {Qt::Key_Down, btNext},
        {Qt::Key_Right, btPrev},  {Qt::Key_Right, btPrev}, // already the last
        {Qt::Key_Up, btNext},     {Qt::Key_Left, btStop},
    };
    EXPECT_EQ(bar.Focused(), btPlay);
    // Taken while Play has the focus. No file is open in this test, so both buttons look disabled
    // throughout and the focus is what can change their images.
    QImage playFocused = ButtonImage(bar, btPlay), pauseUnfocused = ButtonImage(bar, btPause);
    for (const Move& move : moves) {
        Key(move.key);
        EXPECT_EQ(bar.Focused(), move.focused) << "after key " << move.key;
    }
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&bar)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "Stop");
    // Goes from Stop to Pause, so that the two images taken earlier must now both differ: Play has
    // lost the focus and Pause has gained it.
    Key(Qt::Key_Left);
    EXPECT_EQ(bar.Focused(), btPause);
    EXPECT_NE(ButtonImage(bar, btPlay), playFocused) << "no focus rectangle drawn";
    EXPECT_NE(ButtonImage(bar, btPause), pauseUnfocused) << "no focus rectangle drawn";
    EXPECT_TRUE(Reports().empty()) << "moving the focus pressed a button";
}

// Nothing open: every button is dimmed and nothing presses one, yet the bar
// keeps the focus, its buttons and their names. Opening a file enables what
// its mode allows, and closing it disables all again.
TEST_F(MediaPlayerFace, WithNothingOpenEveryButtonIsDisabledAndPressesDoNothing)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    vcl::MPButtonBar& bar = window.Bar();
    const QColor green(0, 150, 0);
    EXPECT_EQ(bar.Enabled(), 0u);
    EXPECT_EQ(vcl::EnabledInMode(player.EnabledButtons(), player.Mode()), 0u);
    EXPECT_EQ(PixelsOf(ButtonImage(bar, btPlay), green), 0) << "Play is not dimmed";
    for (std::size_t i = 0; i < kStoredFive.size(); ++i) {
        TMPBtnType button = kStoredFive[i];
        const char* name = vcl::MPButtonCaption(button);
        EXPECT_FALSE(bar.IsEnabled(button)) << name;
        QAccessibleInterface* face = AccessibleButton(bar, static_cast<int>(i));
        EXPECT_TRUE(face->state().disabled) << name;
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), name);
        QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(button));
        face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        Key(Qt::Key_Space);
        Key(Qt::Key_Return);
        Key(Qt::Key_Right);
    }
    EXPECT_EQ(player.Mode(), mpNotReady);
    EXPECT_TRUE(bar.hasFocus());
    EXPECT_EQ(bar.Focused(), btPrev) << "the arrow keys still move among the disabled buttons";
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());

    player.FileName = TonePath();
    player.Open();
    EXPECT_EQ(bar.Enabled(), ButtonBit(btPlay) | ButtonBit(btNext) | ButtonBit(btPrev));
    const QColor shadedGreen = vcl::GlyphColor(btPlay, true, true, bar.palette().color(QPalette::Button));
    EXPECT_GT(PixelsOf(ButtonImage(bar, btPlay), shadedGreen), 20) << "Play is still dimmed";
    EXPECT_FALSE(AccessibleButton(bar, 0)->state().disabled);
    EXPECT_TRUE(AccessibleButton(bar, 1)->state().disabled);

    player.Close();
    EXPECT_EQ(bar.Enabled(), 0u);
    EXPECT_TRUE(AccessibleButton(bar, 0)->state().disabled);
    EXPECT_TRUE(bar.hasFocus());
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

TEST_F(MediaPlayerFace, SpaceOrEnterPressesTheFocusedButton)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    ASSERT_NO_FATAL_FAILURE(OpenPaused(player));
    // OpenPaused calls the player directly and leaves the focus on Play, so two steps to the right
    // reach Stop.
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    EXPECT_EQ(player.Mode(), mpStopped) << "Space on Stop";

    // Once stopped, the Stop button is itself disabled but keeps the focus, and the arrows still
    // lead from it back to Play.
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Return);
    EXPECT_EQ(player.Mode(), mpPlaying) << "Enter on Play";
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

TEST_F(MediaPlayerFace, AClickPressesTheButtonUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    ASSERT_NO_FATAL_FAILURE(OpenPaused(player));
    vcl::MPButtonBar& bar = window.Bar();
    // Prev is judged by the position becoming 0, which would prove nothing if it had been 0
    // already.
    ASSERT_GT(player.Position(), 0);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(btPrev));
    EXPECT_EQ(player.Position(), 0) << "a click on Prev";
    EXPECT_EQ(bar.Focused(), btPrev);

    // A press counts only if it is released over the same button. The player is paused, so a press
    // of Play would have made it play and one of Stop would have stopped it; staying paused rules
    // out both.
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(btPlay));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(btStop));
    EXPECT_EQ(player.Mode(), mpPaused) << "letting go over another button still pressed one";
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

TEST_F(MediaPlayerFace, DisabledButtonsCannotBePressed)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    ASSERT_NO_FATAL_FAILURE(OpenPaused(player));
    // The paused mode would allow all five, so taking Play out of the set is the only reason it is
    // disabled here.
    player.SetEnabledButtons(kStoredSet & ~ButtonBit(btPlay));
    vcl::MPButtonBar& bar = window.Bar();
    EXPECT_FALSE(bar.IsEnabled(btPlay));

    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(btPlay));
    Key(Qt::Key_Space); // the focus is still on Play
    auto* play = AccessibleButton(bar, 0);
    EXPECT_TRUE(play->state().disabled);
    // The accessible action does not come in as a mouse or key event, so it needs its own check
    // that a disabled button ignores it.
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(player.Mode(), mpPaused) << "a disabled Play resumed";

    // Pause on a paused player resumes it, so the mode changes visibly. This shows that accessible
    // presses do work and that Play stayed silent because it was disabled.
    AccessibleButton(bar, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(player.Mode(), mpPlaying) << "Pause, pressed through accessibility, did not resume";
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());
}

TEST(MediaPlayerGlyphs, ColouredGreyOrDimmedAsTheSetsSay)
{
    const QColor green(0, 150, 0), yellow(210, 170, 0), red(200, 0, 0), blue(0, 60, 200);
    const QColor grey(64, 64, 64), dimmed(160, 160, 160);
    struct Case {
        const char* colored;
        const char* enabled;
        TMPBtnType button;
        QColor drawn;
        QColor absent;
    };
    const Case cases[] = {
        {"[btPlay]", "[btPlay]", btPlay, green, grey}, {"[btPause]", "[btPause]", btPause, yellow, grey},
        {"[btStop]", "[btStop]", btStop, red, grey},   {"[btNext]", "[btNext]", btNext, blue, grey},
        {"[btPrev]", "[btPrev]", btPrev, blue, grey},  {"[]", "[btPlay]", btPlay, grey, green},
        {"[btPlay]", "[]", btPlay, dimmed, green},     {"[]", "[]", btStop, dimmed, grey},
    };
    for (const Case& c : cases) {
        PlayerWindow window(
            WithProperty(WithProperty(StoredPlayerObject(), "ColoredButtons", c.colored), "EnabledButtons", c.enabled));
        ASSERT_NO_FATAL_FAILURE(OpenPaused(window.Player()));
        vcl::MPButtonBar& bar = window.Bar();
        QImage image = bar.grab().toImage();
        QRect rect = bar.ButtonRect(c.button);
        // An enabled glyph's colour (its own or grey) is shaded for the face it is drawn on.
        const QColor face = bar.palette().color(QPalette::Button);
        auto shaded = [&](const QColor& base) {
            return base == dimmed ? base : vcl::GlyphColor(c.button, base != grey, true, face);
        };
        const QColor expected = shaded(c.drawn), unexpected = shaded(c.absent);
        int drawn = 0, absent = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                QColor pixel = image.pixelColor(x, y);
                drawn += pixel.rgb() == expected.rgb();
                absent += pixel.rgb() == unexpected.rgb();
            }
        std::string what =
            std::string(vcl::MPButtonCaption(c.button)) + " coloured " + c.colored + " enabled " + c.enabled;
        EXPECT_GT(drawn, 20) << what;
        EXPECT_EQ(absent, 0) << what;
    }
}

namespace {

// The light palette the tests start with, and a dark one as a dark desktop gives Fusion.
QPalette DarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::Text, Qt::white);
    return dark;
}

// The colour most pixels of the glyph's square share, other than the face's shades.
QColor GlyphPixelsColour(const QImage& image, const QRect& square, QRgb face)
{
    std::map<QRgb, int> counts;
    for (int y = square.top(); y <= square.bottom(); ++y)
        for (int x = square.left(); x <= square.right(); ++x)
            // The style's shading of the face is no glyph.
            if (QRgb pixel = image.pixel(x, y); vcl::Contrast(QColor::fromRgb(pixel), QColor::fromRgb(face)) > 1.3)
                ++counts[pixel];
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor::fromRgb(most->first);
}

bool InItsHue(TMPBtnType button, const QColor& c)
{
    switch (button) {
    case btPlay: return c.green() > c.red() + 40 && c.green() > c.blue() + 40;
    case btPause: return c.red() > c.blue() + 40 && c.green() > c.blue() + 40;
    case btStop: return c.red() > c.green() + 40 && c.red() > c.blue() + 40;
    default: return c.blue() > c.red() + 40 && c.blue() > c.green() + 20;
    }
}

} // namespace

// Each glyph, drawn by Fusion on the light and on a dark palette, stands out
// from the face around it by at least 3:1 and keeps its own hue.
TEST(MediaPlayerGlyphs, KeepThreeToOneAgainstTheFaceOnLightAndDarkPalettes)
{
    static std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
    ASSERT_NE(fusion, nullptr);
    struct Palette {
        const char* name;
        QPalette palette;
    };
    const Palette palettes[] = {{"light", QPalette()}, {"dark", DarkPalette()}};
    for (const Palette& p : palettes) {
        PlayerWindow window;
        ASSERT_NO_FATAL_FAILURE(OpenPaused(window.Player()));
        vcl::MPButtonBar& bar = window.Bar();
        bar.setStyle(fusion.get());
        bar.setPalette(p.palette);
        QImage image = bar.grab().toImage();
        for (TMPBtnType button : kStoredFive) {
            QRect rect = bar.ButtonRect(button);
            int side = std::min(rect.width(), rect.height()) / 2;
            QRect square(0, 0, side + 4, side + 4);
            square.moveCenter(rect.center());
            // The face just outside the glyph's square, beside it.
            QRgb face = image.pixel(square.left() - 2, rect.center().y());
            QColor glyph = GlyphPixelsColour(image, square, face);
            std::string what = std::string(vcl::MPButtonCaption(button)) + " on the " + p.name + " palette";
            ASSERT_TRUE(glyph.isValid()) << what << ": no glyph drawn";
            EXPECT_GE(vcl::Contrast(glyph, QColor::fromRgb(face)), 3.0)
                << what << ": glyph " << glyph.name().toStdString() << " on " << QColor(face).name().toStdString();
            EXPECT_TRUE(InItsHue(button, glyph)) << what << ": glyph " << glyph.name().toStdString();
        }
    }
}

TEST_F(MediaPlayerFace, EachButtonsTooltipIsItsName)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    vcl::MPButtonBar& bar = window.Bar();
    for (TMPBtnType button : kStoredFive) {
        QHelpEvent help(QEvent::ToolTip, Centre(button), bar.mapToGlobal(Centre(button)));
        QApplication::sendEvent(&bar, &help);
        EXPECT_EQ(QToolTip::text().toStdString(), vcl::MPButtonCaption(button));
    }
    QToolTip::hideText();
}

// Only the focused button says it is focused, never the bar: a reader that
// saw the bar focused would announce the bar.
TEST_F(MediaPlayerFace, OnlyTheFocusedButtonIsFocused)
{
    ASSERT_NO_FATAL_FAILURE(OpenPaused(player));
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    vcl::MPButtonBar& bar = window.Bar();
    Key(Qt::Key_Right);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
    EXPECT_FALSE(face->state().focused);
    EXPECT_TRUE(face->state().focusable);
    for (int i = 0; i < face->childCount(); ++i)
        EXPECT_EQ(face->child(i)->state().focused, i == 1) << i;
    EXPECT_EQ(face->focusChild(), face->child(1));
}

// Focus given to the bar lands on a button that can be pressed: here, with a
// file open and stopped, Next is the only one of those enabled.
TEST(MediaPlayerFocus, TheWindowFocusesThePlayerOnAButtonThatCanBePressed)
{
    {
        PlayerWindow window(WithProperty(StoredPlayerObject(), "EnabledButtons", "[btPause, btNext]"));
        PlayFast(window.Player());
        window.Player().FileName = TonePath();
        window.Player().Open();
        ASSERT_EQ(window.Player().PressableButtons(), ButtonBit(btNext));
        ASSERT_NO_FATAL_FAILURE(window.Show());
        EXPECT_TRUE(SpinUntil([&] { return window.Bar().hasFocus(); }));
        EXPECT_EQ(window.Bar().Focused(), btNext);
    }
}
