/*
 * Implements the script and unscript commands, which turn every action list of a script project
 * into text and read such text back. Both load the project in designer mode with all its pages
 * through openScriptProject, then walk every action list with forEachList, which passes each list
 * along with the script context it is read in. script writes each non-empty list after a path
 * line. unscript first splits the text into Sections by path line, then, under a project file
 * lock, converts each named list back, stores only the pages whose lists changed and saves the
 * project.
 */
#include "scriptcommand.h"

#include "methods/script.h"
#include "model/appstate.h"
#include "objects/props/actionlists.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace pw {

namespace {

// Prefix of the line that starts a list's section; the rest of that line is the list's path.
const QString kPathMark = QStringLiteral("`@ ");

// Holds the App() state by reference, so loading fills the application's state, plus the loaded
// pages, owned here in Forms order.
struct LoadedProject
{
    AppState &state = App();
    std::vector<std::unique_ptr<TPageData>> pages;
};

// Returns false when the file cannot be read, is not a script project, or a page cannot be loaded;
// the last two print a message. On a page failure, pages holds only the pages read before it.
bool openScriptProject(LoadedProject &p, const QString &file, const StorageContext &ctx)
{
    p.state.IsDesigner = true;
    if (!ReadProjectFile(file, p.state, ctx))
        return false;
    // Kept as an absolute path, which unscript saves over when no OUT is given.
    p.state.DataFileName = QFileInfo(file).absoluteFilePath();
    if (p.state.Project.AppScriptType != apstScript) {
        std::fprintf(stderr,
                     "pwtool: \"%s\" is not a script project; only script projects have a "
                     "script form\n",
                     qPrintable(file));
        return false;
    }
    for (const TFormData &form : p.state.Project.Forms) {
        auto page = std::make_unique<TPageData>();
        if (!LoadPage(form, *page, p.state, ctx)) {
            std::fprintf(stderr, "pwtool: page \"%s\" cannot be read\n", qPrintable(form.FormName));
            return false;
        }
        p.pages.push_back(std::move(page));
    }
    return true;
}

// Every list of the project with the context its script is read in.
bool forEachList(LoadedProject &p,
                 const std::function<bool(ActionListRef &, const ScriptContext &)> &visit)
{
    // Project lists are read with no page. A page list gets its page, and the last field is set
    // from whether the list itself has project scope.
    const ScriptContext projectContext{&p.state.Project, nullptr, true};
    if (!ForEachProjectActionList(p.state.Project,
                                  [&](ActionListRef &ref) { return visit(ref, projectContext); }))
        return false;
    // Pages are walked by index because p.pages[i] belongs to Forms[i], whose name the page walk
    // needs. A visitor returning false stops the whole walk, and this then returns false.
    for (std::size_t i = 0; i < p.pages.size(); ++i) {
        TPageData &page = *p.pages[i];
        if (!ForEachPageActionList(page, p.state.Project.Forms[i].FormName,
                                   [&](ActionListRef &ref) {
                                       const ScriptContext c{&p.state.Project, &page,
                                                             ref.scope == ActionListScope::Project};
                                       return visit(ref, c);
                                   }))
            return false;
    }
    return true;
}

// One section of an unscript text: where its lines begin, its lines up to the next path line, and
// whether a list took it.
struct Section
{
    int firstLine = 0; // 0-based line of SCRIPT where the list's text starts
    QStringList lines;
    // Set when a list with this section's path is found; a section left unused is an error.
    bool used = false;
};

} // namespace

// The visitor returns true even after a list fails, so every list is still written; a list without
// a script form does not hide the others.
int RunScriptCommand(const QStringList &args)
{
    if (args.size() != 3)
        return 2;
    const StorageContext ctx = DefaultStorageContext();
    LoadedProject p;
    if (!openScriptProject(p, args.at(2), ctx))
        return 1;
    QStringList out;
    bool refused = false;
    forEachList(p, [&](ActionListRef &ref, const ScriptContext &) {
        if (ref.list->isEmpty())
            return true;
        out.append(kPathMark + ref.path);
        QStringList lines;
        QString message;
        // On failure the path line is already out, so the list appears with no lines, and the exit
        // status becomes 3 while output goes on.
        if (ActionsToScripts(*ref.list, ref.list->Variables, false, lines, &message)) {
            out += lines;
        } else {
            std::fprintf(stderr, "pwtool: %s: %s\n", qPrintable(ref.path), qPrintable(message));
            refused = true;
        }
        return true;
    });
    // All output is written at once after the walk, as UTF-8 with a final newline.
    const QByteArray text = (out.join(u'\n') + u'\n').toUtf8();
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
    return refused ? 3 : 0;
}

// The whole SCRIPT is parsed before the project is touched, so a malformed text is refused before
// any lock or load.
int RunUnscriptCommand(const QStringList &args)
{
    if (args.size() != 4 && args.size() != 5)
        return 2;
    const QString file = args.at(2);
    QFile script(args.at(3));
    if (!script.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "pwtool: \"%s\" cannot be read\n", qPrintable(args.at(3)));
        return 1;
    }
    const QStringList lines = QString::fromUtf8(script.readAll()).split(u'\n');
    std::map<QString, Section> sections;
    Section *current = nullptr;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // A trailing carriage return is dropped, so CRLF line ends read the same as LF.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(kPathMark)) {
            const QString path = line.mid(kPathMark.size()).trimmed();
            // A path given twice is refused at its second path line.
            if (sections.count(path)) {
                std::fprintf(stderr, "pwtool: %s: the list is given twice Line %d\n",
                             qPrintable(path), i + 1);
                return 1;
            }
            current = &sections[path];
            current->firstLine = i + 1;
        } else if (current) {
            current->lines.append(line);
        } else if (!line.trimmed().isEmpty() && !line.trimmed().startsWith(u'`')) {
            std::fprintf(stderr, "pwtool: text before the first \"%s\" line Line %d\n",
                         qPrintable(kPathMark.trimmed()), i + 1);
            return 1;
        }
    }

    const StorageContext ctx = DefaultStorageContext();
    // Held from the read to the save, as every rewrite of a project is.
    ProjectFileLock lock(file);
    LoadedProject p;
    if (!lock.acquire() || !openScriptProject(p, file, ctx))
        return 1;
    std::vector<bool> pageChanged(p.pages.size(), false);
    int status = 0;
    // The first list that fails to convert stops the walk and sets status 1. Lists converted
    // before it were changed only in memory, since that path saves nothing.
    forEachList(p, [&](ActionListRef &ref, const ScriptContext &context) {
        const auto found = sections.find(ref.path);
        if (found == sections.end())
            return true;
        Section &s = found->second;
        s.used = true;
        QString message;
        const int line =
            ScriptsToActions(*ref.list, s.lines, true, context, ref.list->Variables, &message);
        if (line >= 0) {
            std::fprintf(stderr, "pwtool: %s: %s Line %d\n", qPrintable(ref.path),
                         qPrintable(message), s.firstLine + line + 1);
            status = 1;
            return false;
        }
        // Marks the list as changed. For a page list, the page is found by pointer so that
        // StorePage rewrites it.
        ref.changed = true;
        if (context.page)
            for (std::size_t i = 0; i < p.pages.size(); ++i)
                if (p.pages[i].get() == context.page)
                    pageChanged[i] = true;
        return true;
    });
    if (status)
        return status;
    // Checked after the walk: a section whose path matches no list fails before anything is
    // stored.
    for (const auto &[path, s] : sections)
        if (!s.used) {
            std::fprintf(stderr, "pwtool: %s: no such action list Line %d\n", qPrintable(path),
                         s.firstLine);
            return 1;
        }
    // Only changed pages are stored back into their forms, each with its own form's WebFormColor.
    for (std::size_t i = 0; i < p.pages.size(); ++i)
        if (pageChanged[i] && !StorePage(p.state.Project.Forms[i], *p.pages[i],
                                         p.state.Project.Forms[i].WebFormColor, ctx))
            return 1;
    // With OUT the project is saved there, with FILE passed as the extra argument; otherwise it is
    // saved over the absolute path it was read from.
    if (args.size() == 5)
        return SaveProjectFile(p.state, args.at(4), file, ctx) ? 0 : 1;
    return SaveProjectFile(p.state, p.state.DataFileName, {}, ctx) ? 0 : 1;
}

} // namespace pw
