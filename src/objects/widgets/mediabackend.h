#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace pw {

// The platform player under the media player object, made by the media
// module (pwviewer_media, factory "pwCreateMediaBackend"). Times are in ms.
class MediaBackend
{
public:
    enum class State
    {
        Stopped,
        Playing,
        Paused
    };
    enum class Status
    {
        NoMedia,
        Loading,
        Loaded,
        Ended,
        Invalid
    };

    virtual ~MediaBackend() = default;
    // The picture, a child of the display panel given to the factory.
    virtual QWidget *display() = 0;
    // Opening runs on: the status moves from Loading to Loaded or Invalid.
    virtual void setSource(const QString &fileName) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual qint64 position() const = 0;
    virtual void setPosition(qint64 ms) = 0;
    virtual qint64 duration() const = 0;
    virtual State state() const = 0;
    virtual Status status() const = 0;
    virtual bool hasVideo() const = 0;
    // The last picture shown (null before the first).
    virtual QImage frame() const = 0;
    // Called after every change of state, status or length.
    virtual void setNotify(std::function<void()> notify) = 0;
};

using MediaBackendFactory = MediaBackend *(*)(QWidget *parent);

} // namespace pw
