// The media module: the media player object's platform player over Qt
// Multimedia. Loaded on first use; it holds nothing but this backend.
#include "objects/widgets/mediabackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>

namespace {

// Draws the frames the sink receives, scaled into the panel. Painting them
// ourselves works on every platform plug-in, offscreen and Xvfb included.
class FrameView : public QWidget
{
public:
    // The view sits over the panel but lets mouse events through to the widgets beneath it.
    explicit FrameView(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Every paint fills the whole rectangle black first, so Qt need not clear the background
        // beforehand.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // The last frame the sink delivered, kept as an image. It is null before the first frame
    // arrives and again after setSource clears it.
    QImage frame;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (frame.isNull())
            return;
        // Scales to fit while keeping the aspect ratio, then centres the result. For example, a
        // 640x480 frame in an 800x400 panel becomes 533x400, drawn at (133, 0), with black bars
        // left and right.
        const QSize size = frame.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        painter.drawImage(target, frame);
    }
};

class QtMediaBackend final : public pw::MediaBackend
{
public:
    // The frame view is created as a child of the panel and is deleted here in the destructor. The
    // player sends its picture to the sink and its sound to the audio output.
    explicit QtMediaBackend(QWidget *parent) : m_view(new FrameView(parent))
    {
        m_player.setVideoSink(&m_sink);
        // Always an audio output, even without a sound device: a stream
        // with nowhere to go fails the whole file, picture included.
        m_player.setAudioOutput(&m_audio);
        // Each frame is converted to a QImage and stored on the view, so frame() still returns the
        // last picture after playback pauses or ends.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, m_view,
                         [this](const QVideoFrame &frame) {
                             m_view->frame = frame.toImage();
                             m_view->update();
                         });
        // A single callback handles state, status, duration and error changes. It tests m_notify
        // because no notifier may have been set yet.
        const auto changed = [this] {
            if (m_notify)
                m_notify();
        };
        // The view is the context object, so these connections end once the destructor deletes the
        // view.
        QObject::connect(&m_player, &QMediaPlayer::playbackStateChanged, m_view, changed);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, m_view, changed);
        QObject::connect(&m_player, &QMediaPlayer::durationChanged, m_view, changed);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, m_view, changed);
        m_view->resize(parent->size());
        m_view->show();
    }
    ~QtMediaBackend() override
    {
        // Cleared before stop(), so any signal that stop() emits reaches no owner code during
        // destruction.
        m_notify = nullptr;
        m_player.stop();
        // After this, the members are destroyed in reverse order: first the player, then the sink,
        // then the audio output.
        delete m_view;
    }
    QtMediaBackend(const QtMediaBackend &) = delete;
    QtMediaBackend &operator=(const QtMediaBackend &) = delete;

    QWidget *display() override { return m_view; }
    // Dropping the old frame keeps the previous picture from showing while the new file loads. An
    // empty name gives an empty URL, which unloads the media.
    void setSource(const QString &fileName) override
    {
        m_view->frame = QImage();
        m_view->update();
        m_player.setSource(fileName.isEmpty() ? QUrl() : QUrl::fromLocalFile(fileName));
    }
    void play() override
    {
        // Playing again after the end restarts from the beginning instead of staying at the end.
        if (m_player.mediaStatus() == QMediaPlayer::EndOfMedia)
            m_player.setPosition(0);
        m_player.play();
    }
    void pause() override { m_player.pause(); }
    void stop() override { m_player.stop(); }
    void close() override { setSource(QString()); }
    qint64 position() const override { return m_player.position(); }
    void setPosition(qint64 ms) override { m_player.setPosition(ms); }
    qint64 duration() const override { return m_player.duration(); }
    State state() const override
    {
        switch (m_player.playbackState()) {
        case QMediaPlayer::PlayingState:
            return State::Playing;
        case QMediaPlayer::PausedState:
            return State::Paused;
        default:
            return State::Stopped;
        }
    }
    Status status() const override
    {
        // Any player error counts as invalid, whatever the media status says.
        if (m_player.error() != QMediaPlayer::NoError)
            return Status::Invalid;
        switch (m_player.mediaStatus()) {
        case QMediaPlayer::NoMedia:
            return Status::NoMedia;
        case QMediaPlayer::LoadingMedia:
            return Status::Loading;
        case QMediaPlayer::EndOfMedia:
            return Status::Ended;
        case QMediaPlayer::InvalidMedia:
            return Status::Invalid;
        // Loaded, stalled, buffering and buffered media are all reported as Loaded.
        default:
            return Status::Loaded;
        }
    }
    bool hasVideo() const override { return m_player.hasVideo(); }
    QImage frame() const override { return m_view->frame; }
    void setNotify(std::function<void()> notify) override { m_notify = std::move(notify); }

private:
    FrameView *m_view;
    QAudioOutput m_audio;
    QVideoSink m_sink;
    QMediaPlayer m_player; // last: freed first, before its outputs
    std::function<void()> m_notify;
};

} // namespace

// An unmangled exported entry point, so a loader can find it by name. The caller owns the returned
// backend.
extern "C" Q_DECL_EXPORT pw::MediaBackend *pwCreateMediaBackend(QWidget *parent)
{
    return new QtMediaBackend(parent);
}
