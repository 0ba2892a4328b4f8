/*
 * Web browser and Flash player objects both host a WebBackend made by the web module through
 * CreateWebBackend and shown as the host's content. The browser makes its backend on the first
 * navigation outside design mode and keeps it; the player makes a fresh one on each Run, only when
 * the Ruffle files are found. Entering design mode drops either backend, and navigation, playback
 * and history calls do nothing while none exists.
 */
#include "objects/widgets/webwidgets.h"

#include "common/graphics.h"
#include "common/paths.h"
#include "objects/props/containerprops.h"
#include "objects/widgets/viewermodules.h"
#include "platform/system.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace pw {

WebBackend *CreateWebBackend(QWidget *parent)
{
    // The engine cannot start in an application made without shared GL
    // contexts (it would crash): the object then shows what is missing.
    if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts))
        return nullptr;
    // The engine's sandbox cannot start in a root process; everyone else keeps it.
    if (platform::RunningAsSuperuser() && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    const auto factory =
        reinterpret_cast<WebBackendFactory>(ViewerFactory("pwviewer_web", "pwCreateWebBackend"));
    // A module or symbol that cannot be found gives a null backend, not a failure.
    return factory ? factory(parent) : nullptr;
}

// --- Web browser ----------------------------------------------------------------------

TAuWebBrowser::TAuWebBrowser(QWidget *parent) : TAuViewerHost(QStringLiteral("Web page"), parent) {}

TAuWebBrowser::~TAuWebBrowser() = default;

QString TAuWebBrowser::designNote() const
{
    const auto *p = propsAs<TAuWebBrowserProps>();
    return p && !p->URL.isEmpty() ? p->URL : QStringLiteral("The web page is shown here.");
}

QUrl TAuWebBrowser::UrlOf(const QString &text, const QString &context)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    // "C:\x" has a one-letter scheme: a drive, not a URL.
    const QUrl direct(trimmed);
    if (direct.isValid() && direct.scheme().size() > 1)
        return direct;
    const QString path = ResolvePath(trimmed, context, false);
    // The resolved path counts as a local file when resolution changed it, it is absolute or it
    // exists; a bare host name matches none and goes to fromUserInput as a web address.
    if (!path.isEmpty() &&
        (path != trimmed || QFileInfo(path).isAbsolute() || QFileInfo::exists(path)))
        return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    return QUrl::fromUserInput(trimmed);
}

bool TAuWebBrowser::ensureBackend()
{
    if (m_backend)
        return true;
    // Design mode never creates a backend, so the frame keeps its placeholder.
    if (designMode())
        return false;
    m_backend.reset(CreateWebBackend(this));
    if (!m_backend) {
        // The backend stays null, so each later Navigate tries to create it again.
        showNotice(tr("Web pages cannot be shown: the web module (pwviewer_web) is missing "
                      "beside the program."));
        return false;
    }
    setContent(m_backend->widget());
    return true;
}

void TAuWebBrowser::doApply()
{
    update();
    const auto *p = propsAs<TAuWebBrowserProps>();
    // An empty URL leaves the current page as it is.
    if (p && !designMode() && !p->URL.isEmpty())
        Navigate(p->URL);
}

void TAuWebBrowser::designModeChanged()
{
    // Leaving design mode creates nothing here; the next doApply or Navigate does.
    if (designMode()) {
        setContent(nullptr);
        m_backend.reset();
    }
}

void TAuWebBrowser::Navigate(const QString &text)
{
    const QUrl url = UrlOf(text, AuObject ? AuObject->ObjectName : QString());
    if (url.isValid() && ensureBackend())
        m_backend->navigate(url);
}

void TAuWebBrowser::GoBack()
{
    if (m_backend)
        m_backend->back();
}

void TAuWebBrowser::GoForward()
{
    if (m_backend)
        m_backend->forward();
}

void TAuWebBrowser::Refresh()
{
    if (m_backend)
        m_backend->reload();
}

void TAuWebBrowser::Stop()
{
    if (m_backend)
        m_backend->stop();
}

// --- Flash player ---------------------------------------------------------------------

TAuFlashPlayer::TAuFlashPlayer(QWidget *parent)
    : TAuViewerHost(QStringLiteral("Flash movie"), parent)
{}

TAuFlashPlayer::~TAuFlashPlayer() = default;

QString TAuFlashPlayer::designNote() const
{
    const auto *p = propsAs<TAuFlashPlayerProps>();
    return p && !p->MovieFile.isEmpty() ? p->MovieFile
                                        : QStringLiteral("The Flash movie is played here.");
}

QColor TAuFlashPlayer::background() const
{
    const auto *p = propsAs<TAuFlashPlayerProps>();
    // Without properties the player's background is white.
    return p ? ToQColor(p->Color) : QColor(Qt::white);
}

QString TAuFlashPlayer::PlayerFolder()
{
    // Beside the program (copied there with it), else the set-up's copy.
    QStringList folders{QDir(QCoreApplication::applicationDirPath()).filePath("ruffle")};
#ifdef PW_RUFFLE_DIR
    folders << QStringLiteral(PW_RUFFLE_DIR);
#endif
    for (const QString &folder : std::as_const(folders))
        if (QFileInfo::exists(QDir(folder).filePath("ruffle.js")))
            return folder;
    return {};
}

void TAuFlashPlayer::doApply()
{
    update();
    if (!designMode())
        Run();
}

void TAuFlashPlayer::designModeChanged()
{
    if (designMode()) {
        setContent(nullptr);
        m_backend.reset();
    }
}

void TAuFlashPlayer::Run()
{
    if (designMode())
        return;
    // The content is cleared before the backend goes, so the host never keeps a pointer to a
    // deleted widget.
    setContent(nullptr);
    m_backend.reset();
    const QString folder = PlayerFolder();
    // Without player files no web view is made, and the missing message is shown instead.
    if (!folder.isEmpty())
        m_backend.reset(CreateWebBackend(this));
    if (!m_backend) {
        showMissing(tr("Flash player is not installed."));
        return;
    }
    setContent(m_backend->widget());
    SetFlashValues();
}

void TAuFlashPlayer::SetFlashValues()
{
    const auto *p = propsAs<TAuFlashPlayerProps>();
    if (!p || !m_backend)
        return;
    const QString file = p->MovieFile.isEmpty()
                             ? QString()
                             : ResolvePath(p->MovieFile, QStringLiteral("Flash"), false);
    // A blank marks no movie; otherwise the resolved path, even when that file does not exist.
    m_movie = p->MovieFile.isEmpty() ? QStringLiteral(" ") : file;
    WebBackend::Movie movie;
    // Only an existing file is played; otherwise the player is sent an empty movie.
    movie.file = QFileInfo(file).isFile() ? file : QString();
    movie.playerFolder = PlayerFolder();
    movie.loop = p->Loop;
    movie.contextMenu = p->ContextMenu;
    movie.background = ToQColor(p->Color);
    m_backend->playMovie(movie);
}

// The page of the player keeps it in its script's "player".
void TAuFlashPlayer::Play()
{
    if (m_backend)
        m_backend->evaluate(QStringLiteral("player.play()"), [](const QString &) {});
}

void TAuFlashPlayer::Stop()
{
    if (m_backend)
        m_backend->evaluate(QStringLiteral("player.pause()"), [](const QString &) {});
}

void TAuFlashPlayer::Rewind()
{
    // Rewind loads the movie again with the stored settings, starting it from the beginning.
    SetFlashValues();
}

} // namespace pw
