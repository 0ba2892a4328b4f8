// Reads arbitrary text as an action script against a small page; what reads
// must write back to a script that reads again.
#include "methods/script.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Appends one variable with the given type and name; append() hands back the new element by
// reference, so it is filled in place.
void declare(pw::OwnedList<pw::TVariable> &list, pw::TVariableType type, const char *name)
{
    pw::TVariable &v = list.append();
    v.VarType = type;
    v.VarName = QString::fromLatin1(name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    pw::TAutoRunProject project;
    pw::TPageData page;
    // One project variable and three page variables, each of a different type, give scripts names
    // they can refer to.
    declare(project.Variables, pw::vtInteger, "Count");
    declare(page.Variables, pw::vtBoolean, "Flag");
    declare(page.Variables, pw::vtString, "Name");
    declare(page.Variables, pw::vtFloat, "Ratio");
    // One custom method whose StringParam is Init, a standard button named Button1 on the page's
    // panel, and one status panel.
    project.CustomMethods.ActionsGroup.append().StringParam = QStringLiteral("Init");
    pw::TAuObject &button = page.PanelObject->Objects.append();
    button.ObjectName = QStringLiteral("Button1");
    button.ObjectType = pw::otStandardButton;
    page.StatusPanels.append();
    const pw::ScriptContext context{&project, &page, false};

    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // Each input line is one script line; a carriage return before the newline stays at the end of
    // its line.
    const QStringList lines = text.split(QLatin1Char('\n'));
    pw::TAuActions actions;
    pw::TVariable locals;
    locals.VarType = pw::vtArray;
    QString message;
    // Only a parse that returns -1 counts as accepted; any other result ends this input.
    if (pw::ScriptsToActions(actions, lines, true, context, locals, &message) != -1)
        return 0;
    QStringList again;
    if (!pw::ActionsToScripts(actions, locals, false, again, &message))
        return 0; // refused with a message: nothing lost
    pw::TAuActions reread;
    // The rewrite is read with the same context and locals. Text this code wrote itself must read
    // back, so any result other than -1 aborts.
    if (pw::ScriptsToActions(reread, again, true, context, locals, &message) != -1)
        std::abort();
    return 0;
}
