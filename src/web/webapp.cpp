/*
 * Builds the served project from the loaded state. CreateWebApplication checks that the project is
 * a stand-alone web application with at least one page. It then fills a WebProject with the
 * default storage context, every page block, and the custom methods and events serialized to
 * bytes, and wraps it in a ProjectWebApplication that owns it. That wrapper starts each
 * UserSession on the one shared WebProject, serves the two built-in files, and reads port, timeout
 * and title from the project settings. Every failure puts its reason in the optional error text
 * and returns null.
 */
#include "web/webapp.h"

#include "objects/props/objectcodec.h"
#include "platform/fileaccess.h"
#include "storage/records.h"
#include "storage/streams.h"
#include "web/websession_p.h"

#include <QFile>

namespace pw::web {

namespace {

class ProjectWebApplication final : public WebApplication
{
public:
    explicit ProjectWebApplication(std::unique_ptr<WebProject> project)
        : m_project(std::move(project))
    {}

    std::unique_ptr<WebSession> startSession(const QString &clientAddress) override
    {
        // Every session is built on the same WebProject, which this application owns through
        // m_project.
        return std::make_unique<UserSession>(*m_project, clientAddress);
    }

    QByteArray builtInFile(const QString &name, QByteArray &contentType) const override
    {
        // The content type is set only for a known name; for any other name it is left as the
        // caller passed it, and the body is empty.
        if (name == QLatin1String("pw.js")) {
            contentType = "text/javascript; charset=utf-8";
            return BuiltInScript();
        }
        if (name == QLatin1String("pw.css")) {
            contentType = "text/css; charset=utf-8";
            return BuiltInStyle();
        }
        return QByteArray();
    }

    int port() const override { return static_cast<int>(m_project->state.Project.WebPort); }
    int sessionTimeoutMinutes() const override
    {
        const int minutes = m_project->state.Project.WebSessionTimeout;
        // A setting of 0 or less falls back to 10 minutes; for example, 0 gives 10 and 25 gives
        // 25.
        return minutes <= 0 ? 10 : minutes;
    }
    QString title() const override { return m_project->state.Project.AppTitle; }

private:
    std::unique_ptr<WebProject> m_project;
};

// Lets callers write `return fail(...)`: the text is stored only when an error pointer was given,
// and the result is always false.
bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Every page block, from memory or from the program file through one handle.
bool readPages(WebProject &project, QString *error)
{
    const AppState &state = project.state;
    // Opened only when the first page without an in-memory block is met, then kept open for the
    // rest of the loop, so every page read from disk comes from the same handle.
    QFile file;
    for (const TFormData &form : state.Project.Forms) {
        if (form.FormInfoData) {
            project.pages.append(*form.FormInfoData);
            continue;
        }
        if (!file.isOpen() && !platform::OpenFileForReading(file, state.DataFileName))
            return fail(
                error,
                QStringLiteral("The pages cannot be read from \"%1\".").arg(state.DataFileName));
        // The end is compared as `Length > size - Position` rather than `Position + Length >
        // size`, so large values cannot overflow. With a size of 1000, a position of 900 and a
        // length of 200, 200 > 100 rejects the page.
        if (form.Position < 0 || form.Length < 0 || form.Position > file.size() ||
            form.Length > file.size() - form.Position || !file.seek(form.Position))
            return fail(error, QStringLiteral("The page \"%1\" lies outside \"%2\".")
                                   .arg(form.FormName, state.DataFileName));
        const QByteArray block = file.read(form.Length);
        // A short read, for example when the file shrank after the size check, is treated as a
        // failure rather than appending a truncated page.
        if (block.size() != form.Length)
            return fail(error, QStringLiteral("The page \"%1\" cannot be read from \"%2\".")
                                   .arg(form.FormName, state.DataFileName));
        project.pages.append(block);
    }
    return true;
}

} // namespace

std::unique_ptr<WebApplication> CreateWebApplication(AppState &state, const WebOptions &options,
                                                     QString *error)
{
    if (state.Project.ApplicationType != atWebStandAlone) {
        fail(error, QStringLiteral("The project is not a web application."));
        return nullptr;
    }
    if (state.Project.Forms.isEmpty()) {
        fail(error, QStringLiteral("The web application has no page."));
        return nullptr;
    }
    auto project = std::make_unique<WebProject>(state, options);
    project->ctx = DefaultStorageContext();
    if (!readPages(*project, error))
        return nullptr;
    // The two groups are written into the project's own byte arrays, and each stream must also
    // flush without error before the copy counts as done.
    OutStream methods(&project->customMethods);
    OutStream events(&project->customEvents);
    if (!WriteActionsGroup(methods, state.Project.CustomMethods) ||
        !WriteActionsGroup(events, state.Project.CustomEvents) || !methods.flush() ||
        !events.flush()) {
        fail(error, QStringLiteral("The application's custom methods cannot be copied."));
        return nullptr;
    }
    return std::make_unique<ProjectWebApplication>(std::move(project));
}

} // namespace pw::web
