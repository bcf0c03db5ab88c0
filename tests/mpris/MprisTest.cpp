// The media player driven from the session bus as a desktop drives it: each
// command does what the control's button does, and nothing while that button
// cannot be pressed; status, what the file offers and its metadata follow
// the control and are announced as they change; a second copy takes the
// instance name, a third none and plays all the same. Real MP3s encoded at
// test time, played through SDL's disk driver.

#include "tests/mpris/BusClient.h"
#include "tests/mpris/BusPlayerWindow.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TempDir.h"
#include "vcl/forms/TCustomForm.h"

#include <QByteArray>
#include <QDBusObjectPath>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>

using namespace mplayer_tests;
using namespace mpris_tests;

namespace {

// Long enough that a case starting near 400 ms can still be seen moving 200 ms further before the
// file ends.
constexpr std::int64_t kToneMs = 3000;

// Indexes the table by the enum's value, so the names must stay in the order of TMPModes and
// `mode` must be one of these seven.
std::string ModeName(TMPModes mode)
{
    const char* names[] = {"not ready", "stopped", "playing", "recording", "seeking", "paused", "open"};
    return names[mode];
}

// Gives each test a shown, focused player that already owns its bus name, and a client to drive
// it. The members are destroyed in reverse order: first the client, then the window, and last the
// directory holding the file the player may have open.
class Mpris : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reports are shared by the tests of the process; what an earlier test left would fail
        // the checks for an empty list.
        Reports().clear();
        // An ASSERT inside ShowFocused only leaves that function, so this wrapper is what stops
        // the test when the window gets no focus.
        ASSERT_NO_FATAL_FAILURE(window->ShowFocused());
        ASSERT_TRUE(client.WaitForOwner(kName)) << "the player took no name on the bus";
    }

    TMediaPlayer& Player() const { return window->Player(); }

    std::string Mp3(const std::string& name)
    {
        return test_support::MakeMp3(dir.path(), name, {.seconds = kToneMs / 1000.0}).string();
    }

    void Load(const std::string& path)
    {
        Player().FileName = path;
        Player().Open();
    }

    QDBusMessage Command(const QString& method, const QVariantList& arguments = {})
    {
        return client.Call(kName, kPlayer, method, arguments);
    }

    QVariant Property(const QString& name, const QString& interface = kPlayer)
    {
        return client.Property(interface, name);
    }

    // Plays until the position is past `ms`, then leaves the player in `mode`.
    void Reach(TMPModes mode, std::int64_t ms)
    {
        // Every mode is reached by playing first, so a stopped or paused player also stands at or
        // after `ms` and not at the start. A mode other than playing, paused or stopped leaves it
        // playing and fails the last check.
        Player().Play();
        ASSERT_TRUE(test_support::SpinUntil([&] { return Player().Position() >= ms; })) << "playback does not move";
        if (mode == mpPaused)
            Player().Pause();
        if (mode == mpStopped)
            Player().Stop();
        ASSERT_EQ(Player().Mode(), mode);
    }

    test_support::TempDir dir;
    std::unique_ptr<BusPlayerWindow> window = std::make_unique<BusPlayerWindow>();
    BusClient client;
};

// Where the position is after a command, given where it was.
enum class Lands { Held, MovingOn, AtStart, AtEnd };

// One row of the table: the mode before the command, the D-Bus method, the mode after it, and what
// the position should have done. Where the button is off, `to` equals `from`.
struct CommandCase {
    TMPModes from;
    const char* method;
    TMPModes to;
    Lands lands;
};

TEST_F(Mpris, EachCommandDoesWhatItsButtonDoesAndNothingWhileTheButtonIsOff)
{
    // All six commands are tried from all three modes. Next ends stopped at the end from each of
    // them, while Previous keeps the mode and only moves the position.
    const CommandCase cases[] = {
        {mpStopped, "Play", mpPlaying, Lands::MovingOn},
        {mpStopped, "Pause", mpStopped, Lands::Held}, // Pause is off when stopped
        {mpStopped, "PlayPause", mpPlaying, Lands::MovingOn},
        {mpStopped, "Stop", mpStopped, Lands::Held}, // Stop is off when stopped
        {mpStopped, "Next", mpStopped, Lands::AtEnd},
        {mpStopped, "Previous", mpStopped, Lands::AtStart},
        {mpPlaying, "Play", mpPlaying, Lands::MovingOn}, // Play is off while playing
        {mpPlaying, "Pause", mpPaused, Lands::Held},
        {mpPlaying, "PlayPause", mpPaused, Lands::Held},
        {mpPlaying, "Stop", mpStopped, Lands::Held},
        {mpPlaying, "Next", mpStopped, Lands::AtEnd},
        {mpPlaying, "Previous", mpPlaying, Lands::AtStart},
        {mpPaused, "Play", mpPlaying, Lands::MovingOn},
        {mpPaused, "Pause", mpPaused, Lands::Held}, // never resumes, unlike the button
        {mpPaused, "PlayPause", mpPlaying, Lands::MovingOn},
        {mpPaused, "Stop", mpStopped, Lands::Held},
        {mpPaused, "Next", mpStopped, Lands::AtEnd},
        {mpPaused, "Previous", mpPaused, Lands::AtStart},
    };
    std::string tone = Mp3("tone.mp3");
    for (const CommandCase& c : cases) {
        std::string step = c.method + std::string(" when ") + ModeName(c.from);
        // Opening the file anew gives each case the same starting point, whatever mode and
        // position the last one left.
        Load(tone);
        // Starting at 400 ms or later keeps a held position apart from a return to the start,
        // which must read below 200.
        ASSERT_NO_FATAL_FAILURE(Reach(c.from, 400)) << step;
        std::int64_t before = Player().Position();

        QDBusMessage reply = Command(QString::fromLatin1(c.method));
        // A command whose button is off must still be answered with a normal reply; doing nothing
        // is not an error on the bus.
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << step << ": " << reply.errorMessage().toStdString();
        EXPECT_EQ(ModeName(Player().Mode()), ModeName(c.to)) << step;
        std::int64_t now = Player().Position();
        switch (c.lands) {
        case Lands::Held:
            // The position is what was heard, which moves on while the command travels on the bus.
            EXPECT_GE(now, before) << step;
            EXPECT_LE(now, before + 100) << step;
            // Two equal readings 150 ms apart show that the position really stands still, which
            // the 100 ms allowance above could not tell.
            QTest::qWait(150);
            EXPECT_EQ(Player().Position(), now) << step << ": moved after the command";
            break;
        case Lands::MovingOn:
            EXPECT_GE(now, before) << step;
            // Measured from the reading after the command: with `now` at 420, the position has to
            // pass 620.
            EXPECT_TRUE(test_support::SpinUntil([&] { return Player().Position() > now + 200; }))
                << step << ": not moving";
            break;
        // Not exactly 0, because a player that goes on playing has already moved a little by the
        // time it is read.
        case Lands::AtStart: EXPECT_LT(now, 200) << step; break;
        case Lands::AtEnd: EXPECT_EQ(now, Player().Length()) << step; break;
        }
        EXPECT_TRUE(Reports().empty()) << step << ": " << (Reports().empty() ? "" : Reports().front());
        // Keeps a report from being counted against the cases that follow.
        Reports().clear();
    }
}

TEST_F(Mpris, StatusAndWhatTheFileOffersFollowTheControl)
{
    Load(Mp3("tone.mp3"));
    const struct {
        TMPModes mode;
        const char* status;
    } modes[] = {{mpStopped, "Stopped"}, {mpPlaying, "Playing"}, {mpPaused, "Paused"}};
    for (const auto& m : modes) {
        // The file is not loaded again between modes, so each round plays on from where the last
        // one stopped.
        ASSERT_NO_FATAL_FAILURE(Reach(m.mode, 100));
        EXPECT_EQ(Property("PlaybackStatus").toString().toStdString(), m.status);
        // Play and Pause are the file's, not the moment's: a desktop hides a player that cannot play.
        for (const char* can : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"})
            EXPECT_TRUE(Property(QString::fromLatin1(can)).toBool()) << can << " when " << m.status;
        EXPECT_FALSE(Property("CanSeek").toBool()) << m.status;
        std::int64_t position = Player().Position();
        // The bus counts in microseconds, so 100 ms reads as 100,000. Stopped or paused, the two
        // must agree exactly; while playing, 300 ms are allowed for the time between the two
        // readings.
        EXPECT_NEAR(Property("Position").toLongLong(), position * 1000, m.mode == mpPlaying ? 300'000 : 0);
    }
    Player().Close();
    EXPECT_EQ(Property("PlaybackStatus").toString().toStdString(), "Stopped");
    EXPECT_TRUE(Property("Metadata").toMap().isEmpty());
    EXPECT_EQ(Property("Position").toLongLong(), 0);
}

TEST_F(Mpris, ButtonsTheFormHidesOrDisablesAreNotOffered)
{
    // The first player has to give up the name before the next one is built, since a second player
    // in the process stays off the bus while the first holds it.
    window.reset();
    ASSERT_TRUE(client.WaitForOwner(kName, false)) << "the closed player kept its name";
    // Play is left out of the enabled set only and Next out of the visible set only, so the test
    // shows that either lack is enough to withdraw a command. Pause and Previous are in both sets
    // and stay offered.
    std::string object = WithProperty(StoredPlayerObject(), "EnabledButtons", "[btPause, btStop, btNext, btPrev]");
    object = WithProperty(object, "VisibleButtons", "[btPlay, btPause, btStop, btPrev]");
    window = std::make_unique<BusPlayerWindow>(object);
    ASSERT_NO_FATAL_FAILURE(window->ShowFocused());
    ASSERT_TRUE(client.WaitForOwner(kName));
    Load(Mp3("tone.mp3"));

    EXPECT_FALSE(Property("CanPlay").toBool());
    EXPECT_FALSE(Property("CanGoNext").toBool());
    EXPECT_TRUE(Property("CanPause").toBool());
    EXPECT_TRUE(Property("CanGoPrevious").toBool());
    // PlayPause belongs in this list because from stopped it would have to press Play, which is
    // disabled here.
    for (const char* method : {"Play", "PlayPause", "Next"}) {
        Command(QString::fromLatin1(method));
        EXPECT_EQ(ModeName(Player().Mode()), ModeName(mpStopped)) << method;
        EXPECT_EQ(Player().Position(), 0) << method;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Mpris, MetadataNamesTheOpenFileByItsBytes)
{
    // The lone byte E9 cannot be turned into text and back unchanged, and a bare # would begin a
    // URL's fragment, so both must be percent-encoded for the path to survive.
    const std::string name = "t\xe9st #1.mp3"; // not UTF-8
    std::string path = Mp3(name);
    Load(path);

    QVariantMap metadata = Property("Metadata").toMap();
    QString track = metadata.value("mpris:trackid").value<QDBusObjectPath>().path();
    EXPECT_TRUE(track.startsWith("/test_player/track/")) << track.toStdString();
    EXPECT_EQ(metadata.value("mpris:length").toLongLong(), kToneMs * 1000);
    QString url = metadata.value("xesam:url").toString();
    EXPECT_TRUE(url.startsWith("file:///")) << url.toStdString();
    EXPECT_EQ(QByteArray::fromPercentEncoding(url.mid(7).toLatin1()).toStdString(), path);
    for (QChar c : url)
        EXPECT_LT(c.unicode(), 0x80) << "the URL holds a character that is not ASCII: " << url.toStdString();
    // The title is text, so the undecodable byte becomes U+FFFD, written here as its three UTF-8
    // bytes. Only the URL keeps the original byte.
    EXPECT_EQ(metadata.value("xesam:title").toString(), QString::fromUtf8("t\xef\xbf\xbdst #1.mp3"));

    Load(Mp3("other.mp3"));
    QVariantMap other = Property("Metadata").toMap();
    EXPECT_NE(other.value("mpris:trackid").value<QDBusObjectPath>().path(), track) << "a new file keeps the track id";
    EXPECT_EQ(other.value("xesam:title").toString(), "other.mp3");
}

TEST_F(Mpris, EveryChangeIsAnnouncedAndNothingElse)
{
    // Subscribing comes before loading, or the announcement of the opened file could pass
    // unrecorded.
    client.Listen();
    std::string tone = Mp3("tone.mp3");
    Load(tone);
    ASSERT_TRUE(test_support::SpinUntil([&] { return !client.Changes().empty(); }))
        << "no announcement of the opened file";
    QVariantMap opened = client.Changes().back().value("Metadata").toMap();
    EXPECT_EQ(opened.value("xesam:title").toString(), "tone.mp3");

    // A press in the window, as a person makes it.
    vcl::MPButtonBar& bar = window->Bar();
    // The click reaches the control without the bus, so the announcement has to come from the
    // player's own change and not from a command's handling.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(btPlay).center());
    EXPECT_TRUE(client.WaitForChange("PlaybackStatus", QStringLiteral("Playing")));
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.ButtonRect(btPause).center());
    EXPECT_TRUE(client.WaitForChange("PlaybackStatus", QStringLiteral("Paused")));

    // Paused, nothing changes and nothing is said.
    std::size_t said = client.Changes().size();
    // The count was taken once the pause had been announced; 600 ms of running loop then give a
    // repeated or periodic announcement time to show itself.
    test_support::SpinFor(milliseconds(600));
    EXPECT_EQ(client.Changes().size(), said);

    Player().Close();
    EXPECT_TRUE(client.WaitForChange("Metadata", QVariantMap()));
    EXPECT_TRUE(client.WaitForChange("PlaybackStatus", QStringLiteral("Stopped")));
}

TEST_F(Mpris, JumpsOfThePositionAreToldAsSeeks)
{
    client.Listen();
    Load(Mp3("tone.mp3"));
    // From 1000 ms, a return to the start is far more than the 250 ms by which a desktop's own
    // guess may be off, so it must count as a jump.
    ASSERT_NO_FATAL_FAILURE(Reach(mpPlaying, 1000));
    Command("Previous");
    ASSERT_TRUE(test_support::SpinUntil([&] { return !client.Seeks().empty(); }))
        << "Previous while playing told no seek";
    // Seeks are in microseconds, so this allows the player 250 ms of playing on after the jump.
    EXPECT_LT(client.Seeks().back(), 250'000);
    Command("Next");
    ASSERT_TRUE(test_support::SpinUntil([&] { return client.Seeks().size() == 2; })) << "Next told no seek";
    EXPECT_EQ(client.Seeks().back(), kToneMs * 1000);
}

TEST_F(Mpris, TheProgramNamesItselfAndOffersNoTracksUrisOrSeeking)
{
    EXPECT_EQ(Property("Identity", kRoot).toString().toStdString(), kIdentity.name);
    EXPECT_EQ(Property("DesktopEntry", kRoot).toString().toStdString(), kIdentity.desktopId);
    EXPECT_FALSE(Property("HasTrackList", kRoot).toBool());
    EXPECT_TRUE(Property("SupportedUriSchemes", kRoot).toStringList().isEmpty());

    Load(Mp3("tone.mp3"));
    // The refusal must be a D-Bus error and not a silent reply, and the file already open must
    // stay open.
    QDBusMessage open = Command("OpenUri", {QStringLiteral("file:///elsewhere.mp3")});
    EXPECT_EQ(open.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(open.errorName().toStdString(), "org.freedesktop.DBus.Error.NotSupported");
    EXPECT_EQ(Player().OpenedFile().str(), (dir / "tone.mp3").string());

    // One second lies well inside the tone, so a command that was obeyed would show in the
    // position, which stays 0 on a stopped player.
    Command("Seek", {qlonglong{1'000'000}});
    Command("SetPosition", {QVariant::fromValue(QDBusObjectPath("/test_player/track/1")), qlonglong{1'000'000}});
    EXPECT_EQ(Player().Position(), 0);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(Mpris, QuitClosesTheWindowAndRaiseShowsIt)
{
    // The reference stays usable after Quit, because closing only hides the form; Raise then shows
    // the same object again.
    TCustomForm& form = *Player().ParentForm();
    client.Call(kName, kRoot, "Quit");
    EXPECT_FALSE(form.Visible());
    client.Call(kName, kRoot, "Raise");
    EXPECT_TRUE(form.Visible());
}

TEST_F(Mpris, ASecondPlayerOfTheProcessStaysOffTheBusAndPlays)
{
    // Built while the fixture's window holds the name, so this player has to do without one.
    BusPlayerWindow second;
    second.ShowFocused();
    std::string tone = Mp3("tone.mp3");
    Load(tone);
    // Both players have the same file open, so only where the command arrives can make their modes
    // differ.
    second.Player().FileName = tone;
    second.Player().Open();
    client.Call(kName, kPlayer, "Play");
    EXPECT_EQ(ModeName(Player().Mode()), ModeName(mpPlaying));
    EXPECT_EQ(ModeName(second.Player().Mode()), ModeName(mpStopped)) << "the bus reached the second player";
    second.Player().Click(btPlay);
    EXPECT_EQ(ModeName(second.Player().Mode()), ModeName(mpPlaying));
    // The streamed text is evaluated only when the check fails, and then there is a report for
    // front() to return.
    EXPECT_TRUE(Reports().empty()) << Reports().front();

    // The second player is still alive here, so this also shows that it does not take over the
    // name when the first one goes.
    window.reset();
    EXPECT_TRUE(client.WaitForOwner(kName, false)) << "the name outlived its player";
}

// Does not use the fixture, whose window would own the name before the holder could take it.
TEST(MprisNames, WithBothNamesTakenThePlayerStaysOffTheBusAndPlays)
{
    Reports().clear();
    BusClient holder;
    // The name a further copy falls back to: the usual one with ".instance" and the process id,
    // such as ".instance1234".
    QString instance = kName + QStringLiteral(".instance%1").arg(getpid());
    ASSERT_TRUE(holder.Take(kName));
    ASSERT_TRUE(holder.Take(instance));
    test_support::TempDir dir;
    test_support::ToneShape tone;
    std::string path = test_support::MakeMp3(dir.path(), "tone.mp3", tone).string();

    BusPlayerWindow window;
    window.ShowFocused();
    // There is no name to wait for, so a fixed spell of running loop stands in before the player
    // is used.
    test_support::SpinFor(milliseconds(300));
    window.Player().FileName = path;
    window.Player().Open();
    window.Player().Click(btPlay);
    EXPECT_EQ(ModeName(window.Player().Mode()), ModeName(mpPlaying));
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

} // namespace
