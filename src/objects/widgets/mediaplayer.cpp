/*
 * The media player control: a black display panel over a control bar with play, pause and stop
 * tool buttons and a track slider, all laid out again on every resize, border or bar change. The
 * platform player is made on the first setFilename outside design mode, through the media module's
 * factory; without the module a centred notice shows in the panel. The backend's notify callback
 * runs playerChanged, and a one-second timer runs tick; both keep the slider, the buttons and
 * m_error in step with the backend. m_error stays true until a file reports Loaded or Ended, and
 * Play, the buttons, the slider and the timer do nothing while it is set.
 */
#include "objects/widgets/mediaplayer.h"

#include "common/paths.h"
#include "objects/props/containerprops.h"
#include "objects/widgets/viewermodules.h"

#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QSlider>
#include <QStyle>
#include <QToolButton>

namespace pw {

namespace {

const QString kModule = QStringLiteral("pwviewer_media");
constexpr int kButtonHeight = 20;
constexpr int kButtonWidth = 28;
// The slider starts past the three buttons (3 × 28 = 84 pixels) with a 2-pixel gap.
constexpr int kTrackLeft = 86;

} // namespace

TAuMediaPlayer::TAuMediaPlayer(QWidget *parent)
    : QFrame(parent), TAuControl(this), m_display(new QWidget(this)), m_bar(new QWidget(this)),
      m_track(new QSlider(Qt::Horizontal, m_bar)), m_notice(new QLabel(m_display))
{
    resize(289, 193);
    m_display->setAutoFillBackground(true);
    QPalette black = m_display->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    m_display->setPalette(black);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setWordWrap(true);
    m_notice->hide();
    // The display's clicks and mouse events are the object's own.
    relayFrom(m_display);

    m_bar->setAutoFillBackground(true);
    m_bar->setBackgroundRole(QPalette::Button);
    const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaPlay, QStyle::SP_MediaPause,
                                            QStyle::SP_MediaStop};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(m_bar);
        b->setIcon(style()->standardIcon(icons[i]));
        b->setAutoRaise(true);
        // Side by side on the bar: Play at x 0, Pause at 28, Stop at 56, each one pixel below the
        // bar's top.
        b->setGeometry(i * kButtonWidth, 1, kButtonWidth, kButtonHeight);
        const auto which = Button(i);
        connect(b, &QToolButton::clicked, this, [this, which] { buttonClicked(which); });
        m_buttons[i] = b;
    }
    m_track->setTickPosition(QSlider::NoTicks);
    m_track->setEnabled(false);
    // An empty range until a file loads; playerChanged gives the real length in ms.
    m_track->setRange(0, 0);
    // valueChanged also fires for setValue from the code, so m_codeMove keeps those moves from
    // seeking.
    connect(m_track, &QSlider::valueChanged, this, [this](int value) {
        if (!m_codeMove)
            userMovedTrack(value);
    });
    // Before anything plays only Play is enabled, and not even Play in design mode.
    enableButtons(false);
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    layoutParts();
}

TAuMediaPlayer::~TAuMediaPlayer() = default;

QToolButton *TAuMediaPlayer::button(Button which) const
{
    return m_buttons[int(which)];
}

QString TAuMediaPlayer::notice() const
{
    // isVisible is false while the control's window is not shown, so the explicit show() is also
    // read through !isHidden.
    return m_notice->isVisible() || !m_notice->isHidden() ? m_notice->text() : QString();
}

void TAuMediaPlayer::doApply()
{
    auto *p = propsAs<TAuMediaPlayerProps>();
    if (!p)
        return;
    setBorder(p->Border);
    setControlBar(p->ControlBar);
}

void TAuMediaPlayer::designModeChanged()
{
    // The designer shows the parts, never a player.
    if (designMode()) {
        m_timer.stop();
        m_backend.reset();
        m_error = true;
    }
}

void TAuMediaPlayer::setBorder(bool on)
{
    if (auto *p = propsAs<TAuMediaPlayerProps>())
        p->Border = on;
    setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    setLineWidth(1);
    layoutParts();
}

void TAuMediaPlayer::setControlBar(bool shown)
{
    if (auto *p = propsAs<TAuMediaPlayerProps>())
        p->ControlBar = shown;
    m_bar->setVisible(shown);
    layoutParts();
}

void TAuMediaPlayer::SetRunMode()
{
    layoutParts();
}

void TAuMediaPlayer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    layoutParts();
}

void TAuMediaPlayer::layoutParts()
{
    const QRect area = contentsRect();
    // The bar is two pixels taller than the higher of the slider's hint and the buttons: a hint of
    // 22 gives 24.
    const int barHeight = std::max(m_track->sizeHint().height(), kButtonHeight) + 2;
    const bool bar = !m_bar->isHidden();
    // Clamped at 0, so a control shorter than the bar gets an empty display rather than a negative
    // height.
    const int displayHeight = std::max(area.height() - (bar ? barHeight : 0), 0);
    m_display->setGeometry(area.x(), area.y(), area.width(), displayHeight);
    m_bar->setGeometry(area.x(), area.y() + displayHeight, area.width(), barHeight);
    // With a 289-wide box and a 1-pixel border the content is 287 wide, so the slider is 287 − 86
    // − 1 = 200 wide.
    m_track->setGeometry(kTrackLeft, 1, std::max(area.width() - kTrackLeft - 1, 0), barHeight - 2);
    m_notice->setGeometry(m_display->rect());
    if (m_backend)
        m_backend->display()->setGeometry(m_display->rect());
}

bool TAuMediaPlayer::ensureBackend()
{
    if (m_backend)
        return true;
    if (designMode())
        return false;
    const auto factory =
        reinterpret_cast<MediaBackendFactory>(ViewerFactory(kModule, "pwCreateMediaBackend"));
    if (!factory) {
        m_notice->setText(tr("Video and sound cannot be played: the media module (%1) is "
                             "missing beside the program.")
                              .arg(kModule));
        m_notice->show();
        return false;
    }
    // m_backend owns what the factory returns; its picture fills the display panel.
    m_backend.reset(factory(m_display));
    m_backend->display()->setGeometry(m_display->rect());
    // The notice stays above the backend's picture.
    m_notice->raise();
    m_backend->setNotify([this] { playerChanged(); });
    m_timer.start();
    return true;
}

void TAuMediaPlayer::setFilename(const QString &name)
{
    m_filename = name;
    // A new file cancels a pending play and counts as an error until the backend reports it
    // loaded.
    m_playWhenLoaded = false;
    m_error = true;
    m_track->setEnabled(false);
    if (!ensureBackend())
        return;
    const QString path =
        name.isEmpty() ? QString() : ResolvePath(name, QStringLiteral("MediaPlayer"), false);
    // An empty name or no such file clears the source and leaves m_error set.
    if (name.isEmpty() || path.isEmpty() || !QFileInfo(path).isFile()) {
        m_backend->setSource(QString());
        return;
    }
    m_backend->setSource(path);
    // The status may already be Loaded, so it is read at once rather than only on the next
    // notification.
    playerChanged();
}

void TAuMediaPlayer::playerChanged()
{
    if (!m_backend)
        return;
    const MediaBackend::Status status = m_backend->status();
    if (status == MediaBackend::Status::Invalid) {
        m_error = true;
        m_playWhenLoaded = false;
        m_track->setEnabled(false);
    } else if ((status == MediaBackend::Status::Loaded || status == MediaBackend::Status::Ended) &&
               !m_filename.isEmpty()) {
        // QSlider takes int, so the length in ms is clamped to 0..INT_MAX.
        const qint64 length = std::clamp<qint64>(m_backend->duration(), 0, INT_MAX);
        // The range is only set again on the first load or a new length, so notifications don't
        // keep resetting the thumb.
        if (m_error || m_track->maximum() != length) {
            m_codeMove = true;
            m_track->setEnabled(true);
            m_track->setRange(0, int(length));
            // A page step of a tenth: 60000 ms gives 6000, and never less than 1.
            m_track->setPageStep(std::max(int(length / 10), 1));
            if (m_error)
                m_track->setValue(0);
            m_codeMove = false;
        }
        m_error = false;
        // A Play asked for while Loading runs here; Play moves the buttons and the thumb itself,
        // hence the return.
        if (m_playWhenLoaded) {
            m_playWhenLoaded = false;
            Play();
            return;
        }
    }
    // When the backend stops, for example at the end of the file, Pause and Stop are disabled.
    if (m_backend->state() == MediaBackend::State::Stopped)
        enableButtons(false);
    moveTrack();
}

void TAuMediaPlayer::moveTrack()
{
    if (!m_backend || m_error)
        return;
    m_codeMove = true;
    m_track->setValue(int(std::clamp<qint64>(m_backend->position(), 0, INT_MAX)));
    m_codeMove = false;
}

void TAuMediaPlayer::enableButtons(bool pauseAndStop)
{
    // Play is enabled whenever not in design mode; Play itself checks for a file and a loaded
    // player.
    m_buttons[int(Button::Play)]->setEnabled(!designMode());
    m_buttons[int(Button::Pause)]->setEnabled(pauseAndStop);
    m_buttons[int(Button::Stop)]->setEnabled(pauseAndStop);
}

void TAuMediaPlayer::Play()
{
    if (m_filename.isEmpty() || !m_backend)
        return;
    if (m_error) {
        // Opening still runs: play once it is open.
        if (m_backend->status() == MediaBackend::Status::Loading)
            m_playWhenLoaded = true;
        return;
    }
    m_backend->play();
    // Recorded so that tick's repeat goes on after the file ends.
    m_lastButton = Button::Play;
    enableButtons(true);
    moveTrack();
}

void TAuMediaPlayer::DoctPlay()
{
    // Unlike Play, neither queues a play during loading nor changes the buttons or the last
    // button.
    if (m_backend && !m_error)
        m_backend->play();
}

void TAuMediaPlayer::DoctPause()
{
    if (m_backend)
        m_backend->pause();
}

void TAuMediaPlayer::DoctStop()
{
    if (auto *p = propsAs<TAuMediaPlayerProps>())
        p->IsRepeat = false;
    m_playWhenLoaded = false;
    if (m_backend)
        m_backend->stop();
}

void TAuMediaPlayer::Close()
{
    m_playWhenLoaded = false;
    if (m_backend)
        m_backend->close();
    m_error = true;
    m_track->setEnabled(false);
}

void TAuMediaPlayer::buttonClicked(Button which)
{
    // Recorded even when nothing is loaded, so a Stop pressed early still prevents the repeat.
    m_lastButton = which;
    if (!m_backend || m_error)
        return;
    switch (which) {
    case Button::Play:
        m_backend->play();
        enableButtons(true);
        break;
    case Button::Pause:
        m_backend->pause();
        enableButtons(true);
        break;
    case Button::Stop:
        m_backend->stop();
        // Stop rewinds to 0; Pause keeps the position.
        m_backend->setPosition(0);
        enableButtons(false);
        break;
    }
    moveTrack();
}

void TAuMediaPlayer::userMovedTrack(int value)
{
    if (!m_backend || m_error)
        return;
    // Dragging the thumb stops playing and seeks; counting it as Stop keeps the repeat from
    // starting again.
    m_backend->stop();
    m_backend->setPosition(value);
    m_lastButton = Button::Stop;
    enableButtons(false);
}

void TAuMediaPlayer::tick()
{
    if (!m_backend || m_error)
        return;
    moveTrack();
    if (m_backend->state() != MediaBackend::State::Stopped)
        return;
    enableButtons(false);
    auto *p = propsAs<TAuMediaPlayerProps>();
    // A file started with Play that ends with IsRepeat set: the state is Stopped and the last
    // button is Play, so it plays again.
    if (p && p->IsRepeat && m_lastButton != Button::Stop)
        Play();
}

void TAuMediaPlayer::afterLoad()
{
    auto *p = propsAs<TAuMediaPlayerProps>();
    // Nothing happens in the designer or without a stored file.
    if (!p || designMode() || p->MediaFile.isEmpty())
        return;
    setFilename(p->MediaFile);
    SetRunMode();
    if (p->Active)
        Play();
}

} // namespace pw
