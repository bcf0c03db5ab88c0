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
#include "tests/support/PositionCheck.h"
#include "tests/support/TempDir.h"
#include "tests/support/Tool.h"
#include "mci/testing/MemoryOutput.h"
#include "vcl/forms/TCustomForm.h"

#include <QByteArray>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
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
    const test_support::PositionView heard{[&] { return Player().Position(); }, [&] { return Player().Length(); }, 1.0,
                                           50, test_support::TurnEventLoop};
};

using test_support::Lands;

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
        {mpPlaying, "Previous", mpPlaying, Lands::Restarted},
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
        SCOPED_TRACE(step);
        Load(tone);
        ASSERT_NO_FATAL_FAILURE(Reach(c.from, 400)) << step;
        const auto before = test_support::LookAt(heard);

        QDBusMessage reply = Command(QString::fromLatin1(c.method));
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << step << ": " << reply.errorMessage().toStdString();
        EXPECT_EQ(ModeName(Player().Mode()), ModeName(c.to)) << step;
        // The position is what was heard, which moves on while the command travels on the bus.
        test_support::ExpectLanding(heard, c.lands, before);
        EXPECT_TRUE(Reports().empty()) << step << ": " << (Reports().empty() ? "" : Reports().front());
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
        ASSERT_NO_FATAL_FAILURE(Reach(m.mode, 100));
        EXPECT_EQ(Property("PlaybackStatus").toString().toStdString(), m.status);
        // Play and Pause are the file's, not the moment's: a desktop hides a player that cannot play.
        for (const char* can : {"CanPlay", "CanPause", "CanGoNext", "CanGoPrevious", "CanControl"})
            EXPECT_TRUE(Property(QString::fromLatin1(can)).toBool()) << can << " when " << m.status;
        EXPECT_TRUE(Property("CanSeek").toBool()) << m.status;
        std::int64_t position = Player().Position();
        EXPECT_NEAR(Property("Position").toLongLong(), position * 1000, m.mode == mpPlaying ? 300'000 : 0);
    }
    Player().Close();
    EXPECT_EQ(Property("PlaybackStatus").toString().toStdString(), "Stopped");
    EXPECT_FALSE(Property("CanSeek").toBool());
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
    EXPECT_EQ(metadata.value("xesam:title").toString(), QString::fromUtf8("t\xef\xbf\xbdst #1.mp3"));

    Load(Mp3("other.mp3"));
    QVariantMap other = Property("Metadata").toMap();
    QString otherTrack = other.value("mpris:trackid").value<QDBusObjectPath>().path();
    EXPECT_NE(otherTrack, track) << "a new file keeps the track id";
    EXPECT_EQ(other.value("xesam:title").toString(), "other.mp3");

    // Opened again, the same file starts again: a new track, not a seek.
    Load(Mp3("other.mp3"));
    EXPECT_NE(Property("Metadata").toMap().value("mpris:trackid").value<QDBusObjectPath>().path(), otherTrack)
        << "the same file opened again keeps the track id";
}

TEST_F(Mpris, MetadataCarriesWhatTheTagsSay)
{
    const std::filesystem::path wav = test_support::MakeWav(dir.path(), "tone.wav", {.seconds = 1.0});
    const std::string tagged = (dir / "tagged.mp3").string();
    test_support::RunTool({"lame", "--quiet", "--add-id3v2", "--id3v2-utf16", "--tt", "Nocturne 夜", "--ta", "Zoë",
                           "--tl", "Night Pieces", "--tn", "4/9", wav.string(), tagged});
    Load(tagged);
    QVariantMap metadata = Property("Metadata").toMap();
    EXPECT_EQ(metadata.value("xesam:title").toString(), QString::fromUtf8("Nocturne 夜"));
    EXPECT_EQ(metadata.value("xesam:artist").typeId(), QMetaType::QStringList) << "xesam:artist is not a list";
    EXPECT_EQ(metadata.value("xesam:artist").toStringList(), QStringList{QString::fromUtf8("Zoë")});
    EXPECT_EQ(metadata.value("xesam:album").toString(), "Night Pieces");
    EXPECT_EQ(metadata.value("xesam:trackNumber").typeId(), QMetaType::Int) << "xesam:trackNumber is not an int";
    EXPECT_EQ(metadata.value("xesam:trackNumber").toInt(), 4);
    EXPECT_FALSE(metadata.contains("mpris:artUrl"));

    // A file without tags has its name for the title and nothing it does not hold.
    Load(Mp3("plain.mp3"));
    QVariantMap plain = Property("Metadata").toMap();
    EXPECT_EQ(plain.value("xesam:title").toString(), "plain.mp3");
    for (const char* field : {"xesam:artist", "xesam:album", "xesam:trackNumber"})
        EXPECT_FALSE(plain.contains(field)) << field;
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

// What the desktop is told of a command: a Seeked signal, with the position
// it moved to, only where the command moved it.
struct MoveCase {
    const char* what;
    TMPModes from;
    std::function<void()> command;
    std::optional<std::int64_t> seekedToMs; // none: no Seeked
};

TEST_F(Mpris, OnlyACommandThatMovedThePositionIsToldAsASeek)
{
    const auto bus = [this](const char* method, QVariantList arguments = {}) {
        return [this, method, arguments] { Command(QString::fromLatin1(method), arguments); };
    };
    const auto trackId = [this] { return Property("Metadata").toMap().value("mpris:trackid"); };
    const MoveCase cases[] = {
        {"Pause", mpPlaying, bus("Pause"), std::nullopt},
        {"Stop", mpPlaying, bus("Stop"), std::nullopt},
        {"Play", mpPaused, bus("Play"), std::nullopt},
        {"Previous", mpPlaying, bus("Previous"), 0},
        {"Next", mpPlaying, bus("Next"), kToneMs},
        {"Seek forward", mpPaused, bus("Seek", {qlonglong{1'000'000}}), 1400},
        {"Seek back past the start", mpPaused, bus("Seek", {qlonglong{-9'000'000}}), 0},
        {"SetPosition", mpPaused,
         [&] {
             Command("SetPosition", {trackId(), qlonglong{2'500'000}});
         },
         2500},
        {"SetPosition of another track", mpPaused,
         [this] {
             Command("SetPosition",
                     {QVariant::fromValue(QDBusObjectPath("/test_player/track/0")), qlonglong{2'500'000}});
         },
         std::nullopt},
        {"SetPosition past the end", mpPaused,
         [&] {
             Command("SetPosition", {trackId(), qlonglong{kToneMs * 1000 + 1}});
         },
         std::nullopt},
        {"the Next button", mpStopped, [this] { Player().Press(btNext); }, kToneMs},
    };
    std::string tone = Mp3("tone.mp3");
    client.Listen();
    for (const MoveCase& c : cases) {
        Load(tone);
        ASSERT_NO_FATAL_FAILURE(Reach(c.from, 400)) << c.what;
        test_support::SpinFor(milliseconds(100));
        std::size_t told = client.Seeks().size();
        std::int64_t before = Player().Position();
        c.command();
        if (!c.seekedToMs) {
            test_support::SpinFor(milliseconds(500));
            EXPECT_EQ(client.Seeks().size(), told) << c.what << " was told as a seek";
            continue;
        }
        ASSERT_TRUE(test_support::SpinUntil([&] { return client.Seeks().size() > told; })) << c.what << ": no Seeked";
        // A target given relative to where it was is reached from there.
        std::int64_t want = std::string(c.what) == "Seek forward" ? before + 1000 : *c.seekedToMs;
        EXPECT_NEAR(client.Seeks().back(), want * 1000, 150'000) << c.what;
        EXPECT_NEAR(Player().Position(), want, 150) << c.what;
        test_support::SpinFor(milliseconds(300));
        EXPECT_EQ(client.Seeks().size(), told + 1) << c.what << " was told more than once";
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Mpris, VolumeIsTheStreamsOwnAndAChangeInTheMixerIsAnnounced)
{
    auto device = std::make_shared<mci::MemoryDevice>(mci::MemoryDevice::Options{.speed = 1.0});
    Player().SetOutputs(std::make_unique<mci::MemoryOutputFactory>(device));
    client.Listen();
    Load(Mp3("tone.mp3"));
    Player().Play();
    ASSERT_TRUE(test_support::SpinUntil([&] { return device->Taking(); })) << "no output started";
    EXPECT_EQ(Property("Volume").toDouble(), 1.0);
    const struct {
        double set;
        double is;
    } cases[] = {{0.5, 0.5}, {1.4, 1.0}, {-1.0, 0.0}, {0.8, 0.8}};
    for (const auto& c : cases) {
        QDBusMessage reply = client.SetProperty(kPlayer, "Volume", c.set);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.set << ": " << reply.errorMessage().toStdString();
        EXPECT_EQ(Property("Volume").toDouble(), c.is) << "set to " << c.set;
        EXPECT_TRUE(client.WaitForChange("Volume", c.is)) << "set to " << c.set << ": not announced";
        EXPECT_TRUE(test_support::SpinUntil([&] { return device->Volume() == c.is; }))
            << "set to " << c.set << ", the stream has " << device->Volume();
    }
    ASSERT_TRUE(device->MixerSets(0.35));
    EXPECT_TRUE(client.WaitForChange("Volume", 0.35)) << "the mixer's change was not announced";
    EXPECT_EQ(Property("Volume").toDouble(), 0.35);
    EXPECT_EQ(ModeName(Player().Mode()), ModeName(mpPlaying));
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(Mpris, TheEndOfTheFileIsNoSeekButPlayingFromItIs)
{
    client.Listen();
    Load(test_support::MakeMp3(dir.path(), "short.mp3", {.seconds = 0.5}).string());
    Player().Play();
    ASSERT_TRUE(client.WaitForChange("PlaybackStatus", QStringLiteral("Playing")));
    ASSERT_TRUE(test_support::SpinUntil([&] { return Player().Mode() == mpStopped; })) << "the file never ended";
    test_support::SpinFor(milliseconds(400));
    EXPECT_TRUE(client.Seeks().empty()) << "the end was told as a seek to " << client.Seeks().front();
    Command("Play");
    ASSERT_TRUE(test_support::SpinUntil([&] { return !client.Seeks().empty(); })) << "starting again told no seek";
    EXPECT_LT(client.Seeks().front(), 200'000);
}

TEST_F(Mpris, TheProgramNamesItselfAndOffersNoTracksOrUris)
{
    EXPECT_EQ(Property("Identity", kRoot).toString().toStdString(), kIdentity.name);
    EXPECT_EQ(Property("DesktopEntry", kRoot).toString().toStdString(), kIdentity.desktopId);
    EXPECT_FALSE(Property("HasTrackList", kRoot).toBool());
    EXPECT_TRUE(Property("SupportedUriSchemes", kRoot).toStringList().isEmpty());

    Load(Mp3("tone.mp3"));
    QDBusMessage open = Command("OpenUri", {QStringLiteral("file:///elsewhere.mp3")});
    EXPECT_EQ(open.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(open.errorName().toStdString(), "org.freedesktop.DBus.Error.NotSupported");
    EXPECT_EQ(Player().OpenedFile().str(), (dir / "tone.mp3").string());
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

TEST_F(Mpris, RaiseBringsAMinimisedWindowBack)
{
    QWidget* window = Player().Widget()->window();
    window->showMinimized();
    ASSERT_TRUE(test_support::SpinUntil([&] { return window->isMinimized(); })) << "the window did not minimise";
    client.Call(kName, kRoot, "Raise");
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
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
