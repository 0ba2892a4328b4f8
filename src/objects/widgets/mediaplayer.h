#pragma once

#include "objects/widgets/control.h"
#include "objects/widgets/mediabackend.h"

#include <QFrame>
#include <QTimer>

#include <memory>

class QLabel;
class QSlider;
class QToolButton;

namespace pw {

// A black display panel with a control bar below it: play, pause and stop
// buttons and a track bar. The platform player comes from the media module,
// only at run time or in a preview.
class TAuMediaPlayer : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    enum class Button
    {
        Play,
        Pause,
        Stop
    };

    explicit TAuMediaPlayer(QWidget *parent = nullptr);
    ~TAuMediaPlayer() override;

    // Opens the file (resolved as a stored path); an empty name closes.
    void setFilename(const QString &name);
    QString filename() const { return m_filename; }
    void Play();
    void DoctPlay();
    void DoctPause();
    void DoctStop();
    void Close();
    // Run time: the track bar sits on the control bar.
    void SetRunMode();
    void setControlBar(bool shown);
    void setBorder(bool on);
    // After a page is loaded: the stored file, and playing when active.
    void afterLoad();

    bool error() const { return m_error; }
    Button lastButton() const { return m_lastButton; }
    MediaBackend *backend() const { return m_backend.get(); }
    QSlider *trackBar() const { return m_track; }
    QToolButton *button(Button which) const;
    QWidget *controlBar() const { return m_bar; }
    QWidget *displayPanel() const { return m_display; }
    QTimer *followTimer() { return &m_timer; }
    // What the panel says when the media module is missing (empty otherwise).
    QString notice() const;

protected:
    void doApply() override;
    void designModeChanged() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutParts();
    void playerChanged();
    void tick();
    void moveTrack();
    void enableButtons(bool pauseAndStop);
    void buttonClicked(Button which);
    void userMovedTrack(int value);
    bool ensureBackend();

    QWidget *m_display;
    QWidget *m_bar;
    QToolButton *m_buttons[3];
    QSlider *m_track;
    QLabel *m_notice;
    QTimer m_timer;
    std::unique_ptr<MediaBackend> m_backend;
    QString m_filename;
    bool m_error = true;
    bool m_playWhenLoaded = false;
    bool m_codeMove = false; // the track bar is moved by the code, not the user
    Button m_lastButton = Button::Stop;
};

} // namespace pw
