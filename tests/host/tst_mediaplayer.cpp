// The media player object over the media module, on files the tests write.
#include "host/objectfactory.h"
#include "objects/props/containerprops.h"
#include "objects/widgets/mediaplayer.h"
#include "support/waitfor.h"

#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace pw;

// The sound server's client library keeps its connection attempt's memory.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer reads this list at exit and does not report any leak whose stack passes
    // through the named library.
    return "leak:libpulse.so\n";
}

namespace {

using State = MediaBackend::State;

// `ms` of a quiet tone, 8 kHz mono 16 bit.
QByteArray wavOf(int ms)
{
    // 8000 samples a second make 8 a millisecond, 2 bytes each. (i / 8) % 2 flips the sign every 8
    // samples, a square wave with a period of 16 samples at ±800.
    const quint32 samples = 8 * quint32(ms);
    QByteArray data(int(samples * 2), '\0');
    for (quint32 i = 0; i < samples; ++i)
        qToLittleEndian<qint16>(qint16((i / 8) % 2 ? 800 : -800), data.data() + 2 * i);
    // A 44-byte RIFF header: the RIFF size is 36 plus the data size, then a 16-byte fmt chunk for
    // PCM, 1 channel, 8000 Hz, 16000 bytes a second, block align 2, 16 bits. For 1500 ms that
    // gives 24000 data bytes and a RIFF size of 24036.
    QByteArray wav("RIFF");
    auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char *>(&v), 4); };
    auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char *>(&v), 2); };
    u32(36 + quint32(data.size()));
    wav.append("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    wav.append("data");
    u32(quint32(data.size()));
    return wav + data;
}

// Builds one media player object without an event sink; design chooses the designer mode in which,
// as TheDesignerMakesNoPlayer checks, no backend is made.
struct Player
{
    QWidget panel;
    ObjectFactory factory;
    TAuObject object;
    TAuMediaPlayer *player = nullptr;
    TAuMediaPlayerProps *props = nullptr;

    explicit Player(bool design = false) : factory(nullptr, design)
    {
        object.ObjectType = otMediaPlayer;
        object.ObjectName = "Media";
        object.Width = 160;
        object.Height = 140;
        auto p = std::make_unique<TAuMediaPlayerProps>();
        // The raw pointer is taken before ownership moves into object.Properties; it stays valid
        // while object holds the props.
        props = p.get();
        object.Properties = std::move(p);
        // EXPECT, since a constructor cannot return on ASSERT; player is null if creation failed.
        EXPECT_TRUE(factory.createControl(object, &panel));
        player = qobject_cast<TAuMediaPlayer *>(object.ObjectControl.data());
    }
    // Needs a backend; it is null in design mode.
    State state() const { return player->backend()->state(); }
};

class MediaPlayerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Returns the path even when the open failed; the EXPECT only records the failure.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(MediaPlayerTest, MissingOrDamagedFilesLeaveErrorSetAndPlayDoesNothing)
{
    for (const QString &file :
         {dir.filePath("none.wav"), write("junk.wav", QByteArray(4000, '\x5a'))}) {
        Player p;
        p.player->setFilename(file);
        ASSERT_TRUE(p.player->backend()) << "media module not found";
        // A damaged file is found out while opening.
        PW_WAIT_UNTIL(p.player->backend()->status() != MediaBackend::Status::Loading);
        EXPECT_TRUE(p.player->error());
        p.player->Play();
        EXPECT_EQ(p.state(), State::Stopped);
        EXPECT_EQ(p.player->lastButton(), TAuMediaPlayer::Button::Stop);
        EXPECT_FALSE(p.player->trackBar()->isEnabled());
    }
}

TEST_F(MediaPlayerTest, OpensPlaysAndFollowsTheUsersSeek)
{
    Player p;
    p.player->setFilename(write("tone.wav", wavOf(1500)));
    // The error is cleared once the file has opened.
    PW_WAIT_UNTIL(!p.player->error());
    QSlider *track = p.player->trackBar();
    // The track bar's range is the duration in milliseconds, about 1500 here, with a page step of
    // a tenth of it.
    PW_WAIT_UNTIL(track->maximum() > 0);
    EXPECT_NEAR(track->maximum(), 1500, 60);
    EXPECT_EQ(track->pageStep(), track->maximum() / 10);
    EXPECT_TRUE(track->isEnabled());
    EXPECT_FALSE(p.player->button(TAuMediaPlayer::Button::Stop)->isEnabled());

    p.player->Play();
    PW_WAIT_UNTIL(p.state() == State::Playing);
    EXPECT_EQ(p.player->lastButton(), TAuMediaPlayer::Button::Play);
    EXPECT_TRUE(p.player->button(TAuMediaPlayer::Button::Pause)->isEnabled());
    EXPECT_TRUE(p.player->button(TAuMediaPlayer::Button::Stop)->isEnabled());

    // The user drags the thumb: the player goes there and stops.
    track->setValue(700);
    PW_WAIT_UNTIL(p.state() == State::Stopped);
    EXPECT_EQ(p.player->lastButton(), TAuMediaPlayer::Button::Stop);
    EXPECT_FALSE(p.player->button(TAuMediaPlayer::Button::Pause)->isEnabled());
    // The new position lands within 100 ms of the thumb's 700.
    PW_WAIT_UNTIL(std::abs(p.player->backend()->position() - 700) < 100);

    // Buttons record themselves.
    p.player->button(TAuMediaPlayer::Button::Play)->click();
    PW_WAIT_UNTIL(p.state() == State::Playing);
    EXPECT_EQ(p.player->lastButton(), TAuMediaPlayer::Button::Play);
    p.player->button(TAuMediaPlayer::Button::Stop)->click();
    EXPECT_EQ(p.player->lastButton(), TAuMediaPlayer::Button::Stop);
    PW_WAIT_UNTIL(p.state() == State::Stopped);
}

TEST_F(MediaPlayerTest, RepeatsUntilTheScriptStops)
{
    Player p;
    // Repeat is on in the default props.
    ASSERT_TRUE(p.props->IsRepeat);
    p.player->setFilename(write("short.wav", wavOf(300)));
    p.player->Play(); // while opening: plays once open
    PW_WAIT_UNTIL(p.state() == State::Playing);
    // It ends, and plays again on a tick of the follow timer.
    PW_WAIT_UNTIL(p.state() == State::Stopped);
    PW_WAIT_UNTIL(p.state() == State::Playing);

    // DoctStop also clears IsRepeat, so the follow timer no longer restarts playback.
    p.player->DoctStop();
    EXPECT_FALSE(p.props->IsRepeat);
    PW_WAIT_UNTIL(p.state() == State::Stopped);
    // Two more follow-timer ticks pass while the player stays stopped.
    QSignalSpy ticks(p.player->followTimer(), &QTimer::timeout);
    PW_WAIT_UNTIL(ticks.count() >= 2);
    EXPECT_EQ(p.state(), State::Stopped);
}

TEST_F(MediaPlayerTest, ShowsAVideoFrame)
{
    // gst-launch-1.0 writes a 10-frame, 64 x 48 red MJPEG AVI for the test; without it the test is
    // skipped.
    const QString gst = QStandardPaths::findExecutable("gst-launch-1.0");
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 (gstreamer1.0-tools) makes the test video";
    const QString video = dir.filePath("red.avi");
    ASSERT_EQ(
        QProcess::execute(gst, {"-q", "videotestsrc", "pattern=red", "num-buffers=10", "!",
                                "video/x-raw,width=64,height=48,framerate=10/1", "!", "jpegenc",
                                "!", "avimux", "!", "filesink", "location=" + video}),
        0);
    Player p;
    p.player->setFilename(video);
    p.player->Play();
    PW_WAIT_UNTIL(!p.player->backend()->frame().isNull());
    const QImage frame = p.player->backend()->frame();
    const QColor centre = frame.pixelColor(frame.width() / 2, frame.height() / 2);
    // The bounds are loose because JPEG coding shifts the red a little.
    EXPECT_GT(centre.red(), 200);
    EXPECT_LT(centre.green(), 60);
    EXPECT_TRUE(p.player->backend()->hasVideo());
}

TEST(MediaPlayerDesign, TheDesignerMakesNoPlayer)
{
    Player p(true);
    p.player->setFilename("x.wav");
    // Even after loading, design mode makes no backend and reports an error.
    p.player->afterLoad();
    EXPECT_EQ(p.player->backend(), nullptr);
    EXPECT_TRUE(p.player->error());
    // Border and control bar follow their setters.
    p.player->setControlBar(false);
    EXPECT_TRUE(p.player->controlBar()->isHidden());
    EXPECT_FALSE(p.props->ControlBar);
    p.player->setBorder(false);
    EXPECT_EQ(p.player->frameShape(), QFrame::NoFrame);
}

} // namespace
