// The button bar as the user meets it: which buttons it shows and how they
// share the control, the keyboard and the mouse, colours and dimming, and the
// names accessibility tools read. Nothing is open, so every press ends in the
// "no file is open" report of the default handling.

#include "tests/mplayer/PlayerWindow.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mplayer_tests;

namespace {

const std::vector<TMPBtnType> kStoredFive = {btPlay, btPause, btStop, btNext, btPrev};
constexpr TButtonSet kStoredSet =
    ButtonBit(btPlay) | ButtonBit(btPause) | ButtonBit(btStop) | ButtonBit(btNext) | ButtonBit(btPrev);

class MediaPlayerFace : public ::testing::Test {
protected:
    void SetUp() override { Reports().clear(); }
    void Key(Qt::Key key) { QTest::keyClick(&window.Bar(), key); }
    QPoint Centre(TMPBtnType button) { return window.Bar().ButtonRect(button).center(); }

    PlayerWindow window;
};

std::vector<std::string> AccessibleNames(vcl::MPButtonBar& bar)
{
    std::vector<std::string> names;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&bar);
    for (int i = 0; face && i < face->childCount(); ++i)
        names.push_back(face->child(i)->text(QAccessible::Name).toStdString());
    return names;
}

QImage ButtonImage(vcl::MPButtonBar& bar, TMPBtnType button)
{
    return bar.grab(bar.ButtonRect(button)).toImage();
}

bool ReportedOnce(const std::string& words)
{
    return Reports().size() == 1 && Reports().front().find(words) != std::string::npos;
}

} // namespace

TEST_F(MediaPlayerFace, StoredSettingsShowFivePlayerButtonsSharingTheControlsWidth)
{
    vcl::MPButtonBar& bar = window.Bar();
    EXPECT_EQ(bar.Shown(), kStoredFive);
    EXPECT_EQ(bar.geometry(), QRect(152, 0, 141, 30));
    EXPECT_EQ(window.Player().VisibleButtons(), kStoredSet);
    EXPECT_EQ(window.Player().EnabledButtons(), kStoredSet);
    EXPECT_EQ(window.Player().ColoredButtons(), kStoredSet);

    int left = 0;
    for (TMPBtnType button : kStoredFive) {
        QRect rect = bar.ButtonRect(button);
        EXPECT_EQ(rect.left(), left) << vcl::MPButtonCaption(button);
        EXPECT_GE(rect.width(), 141 / 5);
        EXPECT_LE(rect.width(), 141 / 5 + 1);
        EXPECT_EQ(rect.height(), 30);
        EXPECT_TRUE(bar.IsEnabled(button)) << vcl::MPButtonCaption(button);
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
    const Move moves[] = {
        {Qt::Key_Left, btPlay}, // already the first
        {Qt::Key_Right, btPause}, {Qt::Key_Right, btStop}, {Qt::Key_Down, btNext}, {Qt::Key_Right, btPrev},
        {Qt::Key_Right, btPrev}, // already the last
        {Qt::Key_Up, btNext},     {Qt::Key_Left, btStop},
    };
    EXPECT_EQ(bar.Focused(), btPlay);
    QImage playFocused = ButtonImage(bar, btPlay), pauseUnfocused = ButtonImage(bar, btPause);
    for (const Move& move : moves) {
        Key(move.key);
        EXPECT_EQ(bar.Focused(), move.focused) << "after key " << move.key;
    }
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(&bar)->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), "Stop");
    Key(Qt::Key_Left);
    EXPECT_EQ(bar.Focused(), btPause);
    EXPECT_NE(ButtonImage(bar, btPlay), playFocused) << "no focus rectangle drawn";
    EXPECT_NE(ButtonImage(bar, btPause), pauseUnfocused) << "no focus rectangle drawn";
    EXPECT_TRUE(Reports().empty()) << "moving the focus pressed a button";
}

TEST_F(MediaPlayerFace, SpaceOrEnterPressesTheFocusedButton)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    Key(Qt::Key_Space);
    EXPECT_TRUE(ReportedOnce("Cannot stop: no file is open")) << ::testing::PrintToString(Reports());

    Reports().clear();
    Key(Qt::Key_Left);
    Key(Qt::Key_Left);
    Key(Qt::Key_Return);
    EXPECT_TRUE(ReportedOnce("Cannot play: no file is open")) << ::testing::PrintToString(Reports());
}

TEST_F(MediaPlayerFace, AClickPressesTheButtonUnderTheMouse)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    vcl::MPButtonBar& bar = window.Bar();
    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(btPrev));
    EXPECT_TRUE(ReportedOnce("Cannot go to the start: no file is open")) << ::testing::PrintToString(Reports());
    EXPECT_EQ(bar.Focused(), btPrev);

    Reports().clear();
    QTest::mousePress(&bar, Qt::LeftButton, {}, Centre(btPlay));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, Centre(btStop));
    EXPECT_TRUE(Reports().empty()) << "letting go over another button still pressed one";
}

TEST_F(MediaPlayerFace, DisabledButtonsCannotBePressed)
{
    ASSERT_NO_FATAL_FAILURE(window.ShowFocused());
    window.Player().SetEnabledButtons(kStoredSet & ~ButtonBit(btPlay));
    vcl::MPButtonBar& bar = window.Bar();
    EXPECT_FALSE(bar.IsEnabled(btPlay));

    QTest::mouseClick(&bar, Qt::LeftButton, {}, Centre(btPlay));
    Key(Qt::Key_Space); // the focus is still on Play
    auto* play = QAccessible::queryAccessibleInterface(&bar)->child(0);
    EXPECT_TRUE(play->state().disabled);
    play->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(Reports().empty()) << ::testing::PrintToString(Reports());

    auto* pause = QAccessible::queryAccessibleInterface(&bar)->child(1);
    pause->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(ReportedOnce("Cannot pause: no file is open")) << ::testing::PrintToString(Reports());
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
        {"[btPlay]", "[btPlay]", btPlay, green, grey},
        {"[btPause]", "[btPause]", btPause, yellow, grey},
        {"[btStop]", "[btStop]", btStop, red, grey},
        {"[btNext]", "[btNext]", btNext, blue, grey},
        {"[btPrev]", "[btPrev]", btPrev, blue, grey},
        {"[]", "[btPlay]", btPlay, grey, green},
        {"[btPlay]", "[]", btPlay, dimmed, green},
        {"[]", "[]", btStop, dimmed, grey},
    };
    for (const Case& c : cases) {
        PlayerWindow window(
            WithProperty(WithProperty(StoredPlayerObject(), "ColoredButtons", c.colored), "EnabledButtons", c.enabled));
        vcl::MPButtonBar& bar = window.Bar();
        QImage image = bar.grab().toImage();
        QRect rect = bar.ButtonRect(c.button);
        int drawn = 0, absent = 0;
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            for (int x = rect.left(); x <= rect.right(); ++x) {
                QColor pixel = image.pixelColor(x, y);
                drawn += pixel.rgb() == c.drawn.rgb();
                absent += pixel.rgb() == c.absent.rgb();
            }
        std::string what = std::string(vcl::MPButtonCaption(c.button)) + " coloured " + c.colored + " enabled " +
                           c.enabled;
        EXPECT_GT(drawn, 20) << what;
        EXPECT_EQ(absent, 0) << what;
    }
}
