// The Shell family. Every request goes to the host as a program and a list of
// arguments: nothing is handed to a command interpreter, and the files the
// requests name are absolute paths, so no text becomes an option.

#include "engine/actionhost.h"
#include "methods/catalog.h"
#include "methods/families_p.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace pw::families {

namespace {

constexpr int kFileNotFound = 2;
constexpr int kNoAssociation = 31;

ActionHost *actionHost(MethodContext &c)
{
    return dynamic_cast<ActionHost *>(&c.host());
}

// A name beginning with "\" or "." lies in the program's folder; others stay
// as given (an address, a program on the PATH, a path).
QString shellPath(const QString &name)
{
    QString path = name;
    path.replace(u'\\', u'/');
    if (name.startsWith(u'\\') || name.startsWith(u'.'))
        return QDir::cleanPath(ApplicationDirectory() + u'/' + path);
    return name;
}

// A file the shell is to work on as a document: absolute, from the given
// folder or the program's.
QString documentPath(const QString &name, const QString &folder)
{
    const QString path = shellPath(name);
    const QDir base(folder.isEmpty() ? ApplicationDirectory() : folder);
    return QDir::cleanPath(base.absoluteFilePath(QString(path).replace(u'\\', u'/')));
}

int run(ActionHost &host, const QString &file, const QStringList &arguments,
        const QString &folder = {}, qint32 showMode = 1)
{
    ShellRequest request;
    request.file = file;
    request.arguments = arguments;
    request.folder = folder;
    request.showMode = showMode;
    return host.shellExecuteResult(request);
}

// Output of a helper program, trimmed; empty when it cannot run or fails.
QString helperOutput(const QString &program, const QStringList &arguments)
{
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    QProcess process;
    process.start(path, arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(1000);
        return {};
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

// The program the desktop opens the file with: its type and that type's
// default application, whose Exec line names the program. Empty when the
// file is missing or nothing is associated.
QString associatedProgram(const QString &file)
{
    if (!QFileInfo(file).isFile())
        return {};
    const QString type = helperOutput(QStringLiteral("xdg-mime"),
                                      {QStringLiteral("query"), QStringLiteral("filetype"), file});
    if (type.isEmpty() || type.contains(u'\n'))
        return {};
    const QString desktop = helperOutput(
        QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type});
    if (desktop.isEmpty() || desktop.contains(u'/') || desktop.contains(u'\n'))
        return {};
    const QString entry =
        QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktop.section(u';', 0, 0));
    if (entry.isEmpty())
        return {};
    QSettings settings(entry, QSettings::IniFormat);
    const QStringList exec =
        QProcess::splitCommand(settings.value(QStringLiteral("Desktop Entry/Exec")).toString());
    if (exec.isEmpty())
        return {};
    const QString program = QStandardPaths::findExecutable(exec.first());
    return program.isEmpty() ? exec.first() : program;
}

int open(ActionHost &host, const QString &name, const QStringList &arguments, const QString &folder,
         qint32 showMode)
{
    const QString file = shellPath(name);
    const int code = run(host, file, arguments, folder, showMode);
    if (code > 32)
        return code;
    // The desktop could not open it: its associated program, given the file.
    const QString document = documentPath(name, folder);
    const QString program = associatedProgram(document);
    if (program.isEmpty())
        return code;
    return run(host, program, {document}, folder, showMode);
}

int print(ActionHost &host, const QString &name, const QString &folder)
{
    const QString document = documentPath(name, folder);
    if (!QFileInfo(document).isFile())
        return kFileNotFound;
    return run(host, QStringLiteral("lp"), {document}, folder);
}

int explore(ActionHost &host, const QString &name, const QString &folder)
{
    const QString path = documentPath(name, folder);
    if (!QFileInfo(path).isDir())
        return kFileNotFound;
    return run(host, path, {}, folder);
}

} // namespace

// Splits a parameter text as a Windows program splits its command line:
// blanks separate arguments outside double quotes; 2n backslashes before a
// quote give n backslashes and the quote opens or closes, 2n+1 give n and a
// literal quote; "" inside quotes is a literal quote; other backslashes stay.
QStringList SplitShellParameters(const QString &text)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar ch = text.at(i);
        if (!quoted && (ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n')) {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
            ++i;
            continue;
        }
        inArgument = true;
        if (ch == u'\\') {
            qsizetype n = 0;
            while (i + n < text.size() && text.at(i + n) == u'\\')
                ++n;
            if (i + n < text.size() && text.at(i + n) == u'"') {
                current += QString(n / 2, u'\\');
                if (n % 2) {
                    current += u'"';
                    i += n + 1;
                } else {
                    i += n;
                }
            } else {
                current += QString(n, u'\\');
                i += n;
            }
            continue;
        }
        if (ch == u'"') {
            if (quoted && i + 1 < text.size() && text.at(i + 1) == u'"') {
                current += u'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += ch;
        ++i;
    }
    if (inArgument)
        arguments.append(current);
    return arguments;
}

// "mailto:" with the address percent-encoded, so that it cannot add headers
// ("?subject=", "&attach=") to the message; null for a text with a line break.
QString EmailAddressUrl(const QString &address)
{
    if (address.contains(u'\r') || address.contains(u'\n') || address.trimmed().isEmpty())
        return {};
    return QStringLiteral("mailto:") +
           QString::fromLatin1(QUrl::toPercentEncoding(address.trimmed(), "@+._-"));
}

void addShellMethods(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, MethodCatalog::Body body) {
        catalog.setBody(mfShell, QString::fromLatin1(name), std::move(body));
    };
    add("Open", [](MethodContext &c) {
        QString file;
        if (ActionHost *host = actionHost(c); host && c.readString(0, file) && !file.isEmpty())
            open(*host, file, {}, {}, 1);
    });
    add("Print", [](MethodContext &c) {
        QString file;
        if (ActionHost *host = actionHost(c); host && c.readString(0, file) && !file.isEmpty())
            print(*host, file, {});
    });
    add("Email", [](MethodContext &c) {
        QString address;
        ActionHost *host = actionHost(c);
        if (!host || !c.readString(0, address))
            return;
        if (const QString url = EmailAddressUrl(address); !url.isEmpty())
            run(*host, url, {});
    });
    add("Browse", [](MethodContext &c) {
        QString folder;
        if (ActionHost *host = actionHost(c); host && c.readString(0, folder) && !folder.isEmpty())
            explore(*host, folder, {});
    });
    add("ShellExecute", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        QString operation;
        QString file;
        if (!host || !c.readString(0, operation) || !c.readString(1, file))
            return;
        QString parameters;
        QString folder;
        qint32 showMode = 1;
        if (c.present(2))
            c.readString(2, parameters);
        if (c.present(3) && c.readString(3, folder) && !folder.isEmpty())
            folder = documentPath(folder, {});
        if (c.present(4) && !c.readInteger(4, showMode))
            showMode = 1;
        const QString op = operation.trimmed().toLower();
        int code = kNoAssociation;
        if (file.isEmpty())
            code = kFileNotFound;
        else if (op.isEmpty() || op == QLatin1String("open"))
            code = open(*host, file, SplitShellParameters(parameters), folder, showMode);
        else if (op == QLatin1String("print"))
            code = print(*host, file, folder);
        else if (op == QLatin1String("explore"))
            code = explore(*host, file, folder);
        if (c.present(5))
            c.writeInteger(5, code);
    });
    add("FindExecutable", [](MethodContext &c) {
        QString file;
        QString folder;
        if (!c.readString(0, file))
            return;
        c.readString(1, folder);
        c.writeString(2,
                      file.isEmpty() ? QString() : associatedProgram(documentPath(file, folder)));
    });
    add("FindWindow", [](MethodContext &c) {
        QString title;
        if (ActionHost *host = actionHost(c); host && c.readString(0, title))
            c.writeInteger(1, host->findWindow(title));
    });
    add("SetForegroundWindow", [](MethodContext &c) {
        qint32 handle = 0;
        if (ActionHost *host = actionHost(c); host && c.readInteger(0, handle) && handle != 0)
            host->setForegroundWindow(handle);
    });
}

} // namespace pw::families
