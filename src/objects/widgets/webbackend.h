#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace pw {

// A web view made by the web module (pwviewer_web, factory
// "pwCreateWebBackend") with safe settings: certificate errors refused,
// permissions denied, new windows opened in the same view, downloads only
// through a save dialog, nothing of the program reachable from page scripts.
class WebBackend
{
public:
    virtual ~WebBackend() = default;
    virtual QWidget *widget() = 0;
    virtual void navigate(const QUrl &url) = 0;
    virtual void back() = 0;
    virtual void forward() = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Pages finished loading so far (successful or not).
    virtual int loadsFinished() const = 0;
    virtual bool lastLoadOk() const = 0;
    // Runs a script in the page; the result's text goes to done.
    virtual void evaluate(const QString &script, std::function<void(const QString &)> done) = 0;

    // Flash: plays the movie with the player files of playerFolder, both
    // served under the module's own URL scheme and nothing else.
    struct Movie
    {
        QString file; // empty: nothing to play
        QString playerFolder;
        bool loop = true;
        bool contextMenu = true;
        QColor background = Qt::white;
    };
    virtual void playMovie(const Movie &movie) = 0;
};

using WebBackendFactory = WebBackend *(*)(QWidget *parent);

} // namespace pw
