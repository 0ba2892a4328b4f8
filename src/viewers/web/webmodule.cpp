// The web module: web pages and Flash movies (through the Ruffle player)
// over Qt WebEngine. Loaded on first use.
#include "objects/widgets/webbackend.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebEngineCertificateError>
#include <QWebEngineDownloadRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// Serves the player page, the player's own files and the movie to the view,
// on the loopback interface under a random path: nothing else, to no one
// else. (The engine's fetch, which the player loads its code with, takes
// only http and https addresses.)
class MovieServer : public QObject
{
public:
    // The path token is two random 64-bit numbers written in base 36. Listening on port 0 lets the
    // system pick a free port, which base() reads back.
    MovieServer()
        : m_token(QByteArray::number(QRandomGenerator::system()->generate64(), 36) +
                  QByteArray::number(QRandomGenerator::system()->generate64(), 36))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // The loop takes every pending connection, because one signal can stand for several.
            // Each socket is parented to the server so it is freed with it at the latest, and it
            // is deleted once it disconnects.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    // Set by playMovie before each load. Every request reads it afresh, so the latest movie is the
    // one served.
    pw::WebBackend::Movie movie;

    QUrl base() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/%2/")
                        .arg(m_server.serverPort())
                        .arg(QString::fromLatin1(m_token)));
    }

private:
    // Chunks build up per socket until the blank line that ends the headers. A request past 16384
    // bytes is cut off. Only the method and target of the first line matter. Every reply,
    // including a 404 with an empty body, closes the connection.
    void serve(QTcpSocket *socket)
    {
        // operator[] creates an empty entry on a socket's first chunk.
        QByteArray &request = m_requests[socket];
        request += socket->readAll();
        if (request.size() > 16384) {
            socket->abort();
            return;
        }
        const int end = request.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        // For example, "GET /abc/player.html HTTP/1.1" splits into three parts, the second being
        // "/abc/player.html". The line is copied out before the entry is removed, since request
        // refers to it.
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        m_requests.remove(socket);
        const QByteArray prefix = '/' + m_token + '/';
        QByteArray type, body;
        bool found = false;
        if (line.size() >= 2 && line[0] == "GET" && line[1].startsWith(prefix)) {
            // "/abc/ruffle/core.wasm" becomes the path "ruffle/core.wasm".
            const QString path = QString::fromLatin1(line[1].mid(prefix.size()));
            found = content(path, type, body);
        }
        QByteArray head = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        head += "Content-Type: " + (found ? type : QByteArray("text/plain")) + "\r\n";
        head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
        // no-store makes every load fetch again instead of reusing an old movie. "Connection:
        // close" matches the disconnect that follows.
        head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
        socket->write(head + body);
        socket->disconnectFromHost();
    }

    // Three kinds of content exist: the generated page, the movie file, and files from the
    // player's folder. Any other path returns false, which the caller answers with 404.
    bool content(const QString &path, QByteArray &type, QByteArray &body) const
    {
        if (path == QLatin1String("player.html")) {
            type = "text/html; charset=utf-8";
            body = playerPage();
            return true;
        }
        if (path == QLatin1String("movie.swf")) {
            type = "application/x-shockwave-flash";
            return readFile(movie.file, body);
        }
        static const QString prefix = QStringLiteral("ruffle/");
        if (!path.startsWith(prefix))
            return false;
        const QString name = path.mid(prefix.size());
        // Only plain file names of the player's folder.
        if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name.startsWith(u'.'))
            return false;
        // The content type is chosen by extension. For example, "ruffle.js" gets text/javascript
        // and anything unknown gets application/octet-stream.
        type = name.endsWith(QLatin1String(".wasm")) ? QByteArray("application/wasm")
               : name.endsWith(QLatin1String(".js")) ? QByteArray("text/javascript")
                                                     : QByteArray("application/octet-stream");
        return readFile(QDir(movie.playerFolder).filePath(name), body);
    }

    static bool readFile(const QString &file, QByteArray &body)
    {
        QFile f(file);
        // An empty name or a file that will not open returns false, and the request gets a 404.
        if (file.isEmpty() || !f.open(QIODevice::ReadOnly))
            return false;
        body = f.readAll();
        return true;
    }

    QByteArray playerPage() const
    {
        // The page fills in %1 with the background colour, %2 with the context-menu switch, %3
        // with the loop flag and %4 with the server root. Every occurrence of each placeholder is
        // replaced.
        const QString root = base().toString();
        // Plays at once: no splash, no unmute overlay, no click to start.
        const QString html = QStringLiteral(R"(<!DOCTYPE html>
<html><head><meta charset="utf-8"><style>
html, body { margin: 0; height: 100%; overflow: hidden; background: %1; }
#player { width: 100%; height: 100%; }
</style></head><body><div id="player"></div>
<script>
window.RufflePlayer = window.RufflePlayer || {};
window.RufflePlayer.config = {
  publicPath: "%4ruffle/", polyfills: false, autoplay: "on",
  unmuteOverlay: "hidden", splashScreen: false, letterbox: "on",
  backgroundColor: "%1", contextMenu: "%2", warnOnUnsupportedContent: false,
  showSwfDownload: false, openUrlMode: "deny", allowScriptAccess: false,
  logLevel: "error"
};
</script>
<script src="%4ruffle/ruffle.js"></script>
<script>
const player = window.RufflePlayer.newest().createPlayer();
player.style.width = "100%"; player.style.height = "100%";
document.getElementById("player").appendChild(player);
player.load({ url: "%4movie.swf", parameters: { loop: "%3" } });
</script></body></html>)")
                                 .arg(movie.background.name(), movie.contextMenu ? "on" : "off",
                                      movie.loop ? "true" : "false", root);
        // Encoded as UTF-8 to match the charset in the meta tag and in the Content-Type header.
        return html.toUtf8();
    }

    QTcpServer m_server;
    QByteArray m_token;
    // The partial request held for each socket whose headers are not complete yet.
    QHash<QTcpSocket *, QByteArray> m_requests;
};

class SafePage : public QWebEnginePage
{
public:
    explicit SafePage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent)
    {
        // Every certificate error is rejected, every feature permission is denied and every
        // full-screen request is refused, without asking the user.
        connect(this, &QWebEnginePage::certificateError, this,
                [](QWebEngineCertificateError error) { error.rejectCertificate(); });
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
    }

protected:
    // Pop-ups and links to new windows open here.
    QWebEnginePage *createWindow(WebWindowType) override { return this; }
};

QWebEngineProfile *safeProfile()
{
    // Off the record: nothing of the pages stays on disk.
    static QWebEngineProfile *profile = [] {
        // Created once, on the first call, and shared by every view. It is never deleted.
        auto *p = new QWebEngineProfile();
        QWebEngineSettings *s = p->settings();
        // Local pages may not reach remote addresses, and the clipboard, insecure content and
        // plugins are off. Scripts may open windows, which createWindow sends back into the same
        // page.
        s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
        s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, true);
        s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
        s->setAttribute(QWebEngineSettings::AllowRunningInsecureContent, false);
        s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
        QObject::connect(
            p, &QWebEngineProfile::downloadRequested, p, [](QWebEngineDownloadRequest *download) {
                // Each download asks for a place to save. Cancelling the dialog cancels the
                // download. Otherwise the chosen path is split into directory and file name before
                // accepting.
                const QString file = QFileDialog::getSaveFileName(
                    nullptr, QObject::tr("Save"),
                    QDir(download->downloadDirectory()).filePath(download->downloadFileName()));
                if (file.isEmpty()) {
                    download->cancel();
                    return;
                }
                download->setDownloadDirectory(QFileInfo(file).absolutePath());
                download->setDownloadFileName(QFileInfo(file).fileName());
                download->accept();
            });
        return p;
    }();
    return profile;
}

class QtWebBackend final : public pw::WebBackend
{
public:
    explicit QtWebBackend(QWidget *parent) : m_view(new QWebEngineView(parent))
    {
        // The page is parented to the view and is deleted with it.
        m_page = new SafePage(safeProfile(), m_view);
        m_view->setPage(m_page);
        // Counting finished loads, together with the last result, lets callers poll for
        // completion.
        QObject::connect(m_page, &QWebEnginePage::loadFinished, m_view, [this](bool ok) {
            m_lastOk = ok;
            ++m_loads;
        });
        m_view->show();
    }
    ~QtWebBackend() override
    {
        delete m_server;
        delete m_view;
    }
    QtWebBackend(const QtWebBackend &) = delete;
    QtWebBackend &operator=(const QtWebBackend &) = delete;

    QWidget *widget() override { return m_view; }
    void navigate(const QUrl &url) override { m_view->load(url); }
    void back() override { m_view->back(); }
    void forward() override { m_view->forward(); }
    void reload() override { m_view->reload(); }
    void stop() override { m_view->stop(); }
    QUrl url() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }
    int loadsFinished() const override { return m_loads; }
    bool lastLoadOk() const override { return m_lastOk; }
    void evaluate(const QString &script, std::function<void(const QString &)> done) override
    {
        // The script runs asynchronously. done gets its result converted to a string once it
        // finishes.
        m_page->runJavaScript(script, [done](const QVariant &v) { done(v.toString()); });
    }
    void playMovie(const Movie &movie) override
    {
        // The server is created for the first movie and reused after that.
        if (!m_server)
            m_server = new MovieServer();
        m_server->movie = movie;
        m_view->page()->setBackgroundColor(movie.background);
        // An empty file name blanks the view, which also ends any movie that was playing.
        if (movie.file.isEmpty()) {
            m_view->setHtml(QString());
            return;
        }
        m_view->load(m_server->base().resolved(QUrl(QStringLiteral("player.html"))));
    }

private:
    QWebEngineView *m_view;
    SafePage *m_page;
    MovieServer *m_server = nullptr;
    int m_loads = 0;
    bool m_lastOk = false;
};

} // namespace

// An unmangled exported entry point, found by name. The caller owns the returned backend.
extern "C" Q_DECL_EXPORT pw::WebBackend *pwCreateWebBackend(QWidget *parent)
{
    return new QtWebBackend(parent);
}
