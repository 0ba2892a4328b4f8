// pwtool: the project file from the command line, without any window.
//   pwtool dump FILE              the whole project as JSON on standard output
//   pwtool check FILE             exit 0 when the file and every page read
//   pwtool resave IN OUT          load every page and write the project anew
//   pwtool set FILE NAME VALUE    change one project setting and save
//   pwtool script FILE            every action list of a script project as
//                                 script text, each after "`@ PATH"
//   pwtool unscript FILE SCRIPT [OUT]
//                                 read such a text back into the lists it
//                                 names and save (over FILE without OUT)
//   pwtool build FILE [--output OUT] [--runtime EXE]
//                                 build the stand-alone application; the
//                                 run time is the designer's executable,
//                                 found beside pwtool unless given; without
//                                 --output the project's output folder must
//                                 lie inside the project's folder
//   pwtool iso FILE OUT.iso [--label L]
//                                 the project's folder as a disc image
//   pwtool drives                 the disc writers
//   pwtool uses FILE NAME [--page PAGE]
//                                 the actions that use a variable or custom
//                                 method of the project or of one page
//   pwtool burn FILE --drive ADDRESS [--label L] [--speed S]
//                                 write the project's folder to a disc
// Errors go to standard error with a non-zero exit status.
#include "chartcommand.h"
#include "disccommands.h"
#include "projectjson.h"
#include "reportcommand.h"
#include "scriptcommand.h"
#include "usescommand.h"

#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "platform/system.h"
#include "storage/build.h"
#include "storage/projectfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonDocument>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace pw;

namespace {

int usage()
{
    std::fputs("usage: pwtool dump FILE\n"
               "       pwtool check FILE\n"
               "       pwtool resave IN OUT\n"
               "       pwtool set FILE NAME VALUE\n"
               "       pwtool script FILE\n"
               "       pwtool unscript FILE SCRIPT [OUT]\n"
               "       pwtool build FILE [--output OUT] [--runtime EXE]\n"
               "       pwtool iso FILE OUT.iso [--label L]\n"
               "       pwtool drives\n"
               "       pwtool burn FILE --drive ADDRESS [--label L] [--speed S]\n"
               "       pwtool uses FILE NAME [--page PAGE]\n"
               "       pwtool report FILE PAGE OBJECT --format pdf|rtf|xls|xlsx|txt|wmf|csv "
               "--out X\n"
               "       pwtool report FILE PAGE OBJECT --print\n"
               "       pwtool chart FILE PAGE OBJECT --out X.png|X.pdf [--size WxH] | --json\n",
               stderr);
    return 2;
}

bool openProject(AppState &state, const QString &file, const StorageContext &ctx)
{
    // The tool reads as the designer does: summaries included, pages lazily.
    state.IsDesigner = true;
    if (!ReadProjectFile(file, state, ctx))
        return false;
    state.DataFileName = QFileInfo(file).absoluteFilePath();
    return true;
}

bool loadPages(const AppState &state, std::vector<std::unique_ptr<TPageData>> &pages,
               const StorageContext &ctx)
{
    for (const TFormData &form : state.Project.Forms) {
        auto page = std::make_unique<TPageData>();
        if (!LoadPage(form, *page, state, ctx)) {
            std::fprintf(stderr, "pwtool: page \"%s\" cannot be read\n", qPrintable(form.FormName));
            return false;
        }
        pages.push_back(std::move(page));
    }
    return true;
}

// Project settings a script may change.
using Setter = std::function<bool(TAutoRunProject &, const QString &)>;

Setter text(QString TAutoRunProject::*field)
{
    return [field](TAutoRunProject &p, const QString &v) {
        p.*field = v;
        return true;
    };
}

Setter number(qint32 TAutoRunProject::*field)
{
    return [field](TAutoRunProject &p, const QString &v) {
        bool ok = false;
        const qint32 n = v.toInt(&ok);
        if (ok)
            p.*field = n;
        return ok;
    };
}

const std::map<QString, Setter> &setters()
{
    static const std::map<QString, Setter> table = {
        {"AppTitle", text(&TAutoRunProject::AppTitle)},
        {"AppFileDescription", text(&TAutoRunProject::AppFileDescription)},
        {"AppCompanyName", text(&TAutoRunProject::AppCompanyName)},
        {"AppLegalCopyright", text(&TAutoRunProject::AppLegalCopyright)},
        {"AppFileName", text(&TAutoRunProject::AppFileName)},
        {"AppOutputDir", text(&TAutoRunProject::AppOutputDir)},
        {"AppFileVersionMajor", number(&TAutoRunProject::AppFileVersionMajor)},
        {"AppFileVersionMinor", number(&TAutoRunProject::AppFileVersionMinor)},
        {"AppFileVersionRelease", number(&TAutoRunProject::AppFileVersionRelease)},
        {"AppFileVersionBuild", number(&TAutoRunProject::AppFileVersionBuild)},
        {"WebSessionTimeout", number(&TAutoRunProject::WebSessionTimeout)},
        {"WebPort",
         [](TAutoRunProject &p, const QString &v) {
             bool ok = false;
             const uint port = v.toUInt(&ok);
             if (ok && port <= 65535)
                 p.WebPort = port;
             return ok && port <= 65535;
         }},
    };
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    // Reports lay out text with fonts, which needs a GUI application; it
    // draws on no screen, so none is needed.
    const bool report =
        argc > 1 && (std::strcmp(argv[1], "report") == 0 || std::strcmp(argv[1], "chart") == 0);
    if (report && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app = report ? std::make_unique<QGuiApplication>(argc, argv)
                                                   : std::make_unique<QCoreApplication>(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest &r) {
        std::fprintf(stderr, "pwtool: %s: %s\n", qPrintable(r.caption), qPrintable(r.text));
        return platform::MessageResult::Ok;
    });
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && (args.at(1) == "iso" || args.at(1) == "drives" || args.at(1) == "burn"))
        return RunDiscCommand(args);
    if (args.size() < 3)
        return usage();
    const QString command = args.at(1);
    const StorageContext ctx = DefaultStorageContext();
    AppState &state = App();

    if (command == "chart") {
        const int status = RunChartCommand(args);
        return status == 2 ? usage() : status;
    }
    if (command == "report") {
        const int status = RunReportCommand(args);
        return status == 2 ? usage() : status;
    }
    if (command == "uses") {
        const int status = RunUsesCommand(args);
        return status == 2 ? usage() : status;
    }
    if (command == "script" || command == "unscript") {
        const int status = command == "script" ? RunScriptCommand(args) : RunUnscriptCommand(args);
        return status == 2 ? usage() : status;
    }
    if (command == "dump" && args.size() == 3) {
        std::vector<std::unique_ptr<TPageData>> pages;
        if (!openProject(state, args.at(2), ctx) || !loadPages(state, pages, ctx))
            return 1;
        std::vector<const TPageData *> views;
        for (const auto &p : pages)
            views.push_back(p.get());
        const QByteArray json =
            QJsonDocument(ProjectToJson(state, views, ctx)).toJson(QJsonDocument::Indented);
        std::fwrite(json.constData(), 1, static_cast<std::size_t>(json.size()), stdout);
        return 0;
    }
    if (command == "check" && args.size() == 3) {
        std::vector<std::unique_ptr<TPageData>> pages;
        return openProject(state, args.at(2), ctx) && loadPages(state, pages, ctx) ? 0 : 1;
    }
    if (command == "resave" && args.size() == 4) {
        // No other save may replace the input while its pages are read.
        ProjectFileLock lock(args.at(2));
        std::vector<std::unique_ptr<TPageData>> pages;
        if (!lock.acquire() || !openProject(state, args.at(2), ctx) ||
            !loadPages(state, pages, ctx))
            return 1;
        for (std::size_t i = 0; i < pages.size(); ++i)
            if (!StorePage(state.Project.Forms[i], *pages[i], state.Project.Forms[i].WebFormColor,
                           ctx))
                return 1;
        return SaveProjectFile(state, args.at(3), args.at(2), ctx) ? 0 : 1;
    }
    if (command == "set" && args.size() == 5) {
        const auto setter = setters().find(args.at(3));
        if (setter == setters().end()) {
            std::fprintf(stderr, "pwtool: unknown setting \"%s\"\n", qPrintable(args.at(3)));
            return 2;
        }
        // Held from the read to the save: another save in between would leave
        // the unchanged pages at other places than the ones read.
        ProjectFileLock lock(args.at(2));
        if (!lock.acquire() || !openProject(state, args.at(2), ctx))
            return 1;
        if (!setter->second(state.Project, args.at(4))) {
            std::fprintf(stderr, "pwtool: \"%s\" is not a valid value for %s\n",
                         qPrintable(args.at(4)), qPrintable(args.at(3)));
            return 2;
        }
        return SaveProjectFile(state, state.DataFileName, {}, ctx) ? 0 : 1;
    }
    if (command == "build") {
        QString output;
        QString runtime =
            QDir(QCoreApplication::applicationDirPath())
                .filePath(QStringLiteral("Pagewright") + platform::ExecutableSuffix());
        for (int i = 3; i < args.size(); ++i) {
            if (args.at(i) == "--output" && i + 1 < args.size())
                output = args.at(++i);
            else if (args.at(i) == "--runtime" && i + 1 < args.size())
                runtime = args.at(++i);
            else
                return usage();
        }
        if (!QFileInfo(runtime).isFile()) {
            std::fprintf(stderr, "pwtool: the run time \"%s\" does not exist\n",
                         qPrintable(runtime));
            return 1;
        }
        if (!openProject(state, args.at(2), ctx))
            return 1;
        if (output.isEmpty()) {
            // A project may come from anyone: the folder it names is used only
            // when it lies in the project's own folder.
            if (!CheckOutputFileName(state))
                return 1;
            const QString folder = GetOutputFolder(state);
            const QString projectFolder = QFileInfo(state.DataFileName).absolutePath();
            if (!IsInsideFolder(folder, projectFolder)) {
                std::fprintf(stderr,
                             "pwtool: the project's output folder \"%s\" is outside its "
                             "folder \"%s\"; name the program to build with --output\n",
                             qPrintable(QDir::toNativeSeparators(folder)),
                             qPrintable(QDir::toNativeSeparators(projectFolder)));
                return 1;
            }
            output = GetOutputFileName(state);
        }
        output = QFileInfo(output).absoluteFilePath();
        if (!BuildApplication(state, output, runtime, ctx))
            return 1;
        std::printf("Built: \"%s\"\n", qPrintable(QDir::toNativeSeparators(output)));
        return 0;
    }
    return usage();
}
