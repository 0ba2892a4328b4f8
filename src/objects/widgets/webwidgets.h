#pragma once

#include "objects/widgets/viewerhost.h"
#include "objects/widgets/webbackend.h"

#include <memory>

namespace pw {

// A web page at run time or in a preview, through the web module.
class TAuWebBrowser : public TAuViewerHost
{
    Q_OBJECT

public:
    explicit TAuWebBrowser(QWidget *parent = nullptr);
    ~TAuWebBrowser() override;

    // An address or a path as a user means it: a full URL as it is, a path
    // (relative ones through the project's folder) as a local file, anything
    // else as a web address.
    static QUrl UrlOf(const QString &text, const QString &context);

    void Navigate(const QString &text);
    void GoBack();
    void GoForward();
    void Refresh();
    void Stop();
    WebBackend *backend() const { return m_backend.get(); }

protected:
    void doApply() override;
    void designModeChanged() override;
    QString designNote() const override;
    QColor background() const override { return Qt::white; }

private:
    bool ensureBackend();
    std::unique_ptr<WebBackend> m_backend;
};

// A Flash movie played by Ruffle inside a web view, at run time or in a
// preview.
class TAuFlashPlayer : public TAuViewerHost
{
    Q_OBJECT

public:
    explicit TAuFlashPlayer(QWidget *parent = nullptr);
    ~TAuFlashPlayer() override;

    // Frees the previous player and starts a new one on the stored movie.
    void Run();
    void SetFlashValues();
    // The movie plays on, pauses, or starts again from its first frame.
    void Play();
    void Stop();
    void Rewind();
    // The movie as given to the player: a single blank for none.
    QString movie() const { return m_movie; }
    WebBackend *backend() const { return m_backend.get(); }
    // The folder with the player's files, or empty when they are missing.
    static QString PlayerFolder();

protected:
    void doApply() override;
    void designModeChanged() override;
    QString designNote() const override;
    QColor background() const override;

private:
    std::unique_ptr<WebBackend> m_backend;
    QString m_movie;
};

// Makes the web module's view; null when the module is missing.
WebBackend *CreateWebBackend(QWidget *parent);

} // namespace pw
