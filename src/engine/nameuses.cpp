/*
 * Finds the actions that use a variable or custom method name, resolving names as the engine does
 * at run time. FindNameUses first walks the project's action lists, then each page's lists. A page
 * comes from the designer's loaded copy or is read from storage. Each list gets a ListScope with
 * the locals, page variables and page methods visible to it. UseFinder checks every action against
 * that scope and records a NameUse for each match. The remaining functions format the collected
 * uses as text.
 */
#include "engine/nameuses.h"

#include "engine/values.h"
#include "objects/props/actionlists.h"
#include "storage/projectfile.h"

namespace pw {

namespace {

// What a list sees when it runs.
struct ListScope
{
    // The running list's own variables, searched before any other scope.
    TVariable *locals = nullptr;
    OwnedList<TVariable> *pageVariables = nullptr; // null outside a page
    TAuActionsGroup *pageMethods = nullptr;        // null outside a page
    // A project custom method runs with whichever page calls it: the page's
    // names it uses may be any page's.
    bool anyPage = false;
};

// The lines of a method call's argument text: CR LF, CR or LF end a line.
QStringList argumentLines(const QString &text)
{
    // Example: "a\r\nb\n" gives ["a", "b"] and "a\n\nb" gives ["a", "", "b"]. An empty text, or a
    // final line break with nothing after it, adds no empty line.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines << text.mid(start, i - start);
        // A CR directly followed by LF ends one line, not two.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

// The parameters of a command that the engine resolves as variables (bit 0
// is Param1); method arguments are handled apart.
unsigned variableParams(const TAuAction &action)
{
    // Bit 0 is Param1, bit 1 Param2, bit 2 Param3. So 3u means Param1 and Param2, and 7u means all
    // three.
    switch (action.Command) {
    case ctIfThenElse:
        // Only a negative OptionInt makes Param1 a variable; otherwise no operand counts.
        return action.OptionInt < 0 ? 1u : 0u;
    case ctWhileDo:
        return 1u;
    case ctLoop:
        return 3u;
    case ctAssign:
    case ctNot:
    case ctReferenceTo:
    case ctReferenceAssign:
    case ctTrunc:
    case ctIntToStr:
    case ctFloatToStr:
    case ctDateTimeToStr:
    case ctDateToStr:
    case ctTimeToStr:
    case ctArraySetCount:
    case ctArrayGetCount:
        return 3u;
    default:
        // Every command in the variable-operation range reads all three parameters as variables.
        return action.Command >= ctFirstVariableOperation &&
                       action.Command <= ctLastVariableOperation
                   ? 7u
                   : 0u;
    }
}

// Holds the target and the project variables by reference, so both must outlive the finder.
class UseFinder
{
public:
    UseFinder(const NameTarget &target, TAppScriptType syntax,
              OwnedList<TVariable> &projectVariables)
        : m_target(target), m_syntax(syntax), m_projectVariables(projectVariables)
    {}

    // Collected in walk order, one entry per matching action.
    QList<NameUse> uses;

    void scanList(const QString &path, TAuActions &list, const ListScope &scope)
    {
        ForEachAction(list, [&](TAuAction &action, const ActionPosition &position) {
            if (usesTarget(action, scope))
                uses.append({path, ActionPositionText(position), action.Command});
            return true;
        });
    }

private:
    bool usesTarget(const TAuAction &action, const ListScope &scope) const
    {
        // With Either, a method call matches first; otherwise the variable checks below run too.
        if ((m_target.kind & NameTarget::CustomMethod) && callsTarget(action, scope))
            return true;
        if (!(m_target.kind & NameTarget::Variable))
            return false;
        const unsigned params = variableParams(action);
        const QString *texts[3] = {&action.Param1, &action.Param2, &action.Param3};
        // Only the parameters flagged by variableParams are resolved; the others hold literals or
        // names of other kinds.
        for (int i = 0; i < 3; ++i)
            if ((params & (1u << i)) && reachesVariable(*texts[i], scope))
                return true;
        if (action.Command == ctCallObjectMethod || action.Command == ctCallMethod) {
            const QStringList lines = argumentLines(action.Param3);
            // With an object the first line is the object, never read.
            for (qsizetype i = action.Command == ctCallObjectMethod ? 1 : 0; i < lines.size(); ++i)
                if (reachesVariable(lines.at(i), scope))
                    return true;
        }
        return false;
    }

    bool callsTarget(const TAuAction &action, const ListScope &scope) const
    {
        if (action.Command == ctCallCustomMethod)
            return callsMethod(action.Param1, scope);
        if (!isPageCallMethod(action))
            return false;
        // Fewer than two lines means no method name is given, so nothing is called.
        const QStringList lines = argumentLines(action.Param3);
        // Line 0 stands for the page itself; line 1 is the method's name,
        // unless it names a variable.
        return lines.size() > 1 && !isVariable(lines.at(1), scope) &&
               callsMethod(UnquoteLiteral(lines.at(1), m_syntax), scope);
    }

    bool isPageCallMethod(const TAuAction &action) const
    {
        if (action.Command != ctCallObjectMethod ||
            !SameName(action.Param2, QStringLiteral("CallMethod"), m_syntax))
            return false;
        // Script syntax accepts "form" in any case; prefixed syntax needs exactly "~Form".
        return m_syntax == apstScript
                   ? action.Param1.compare(QLatin1String("form"), Qt::CaseInsensitive) == 0
                   : action.Param1 == QLatin1String("~Form");
    }

    bool isVariable(const QString &reference, const ListScope &scope) const
    {
        return FindLocalVariable(scope.locals, reference, m_syntax) ||
               FindVariableIn(scope.pageVariables, reference, VariableScope::Page, m_syntax) ||
               FindVariableIn(&m_projectVariables, reference, VariableScope::Project, m_syntax);
    }

    // Whether the reference, resolved locals first, reaches the target variable.
    bool reachesVariable(const QString &reference, const ListScope &scope) const
    {
        if (reference.isEmpty())
            return false;
        // A local target is only looked for inside its own list, so the name check is enough.
        if (m_target.scope == VariableScope::Local)
            return ReferenceNames(reference, m_target.name, VariableScope::Local, m_syntax);
        // A local of the same name hides the page and project variables.
        if (FindLocalVariable(scope.locals, reference, m_syntax))
            return false;
        // A page variable is visible only in that page's lists or in project custom methods, which
        // may run on any page.
        if (m_target.scope == VariableScope::Page)
            return (scope.pageVariables || scope.anyPage) &&
                   ReferenceNames(reference, m_target.name, VariableScope::Page, m_syntax);
        // A page variable of the same name hides the project variable.
        if (FindVariableIn(scope.pageVariables, reference, VariableScope::Page, m_syntax))
            return false;
        return ReferenceNames(reference, m_target.name, VariableScope::Project, m_syntax);
    }

    // Whether a call by that name, page group first, reaches the target method.
    bool callsMethod(const QString &name, const ListScope &scope) const
    {
        if (name.isEmpty() || !SameName(name, m_target.name, m_syntax))
            return false;
        // A page method is reachable only from its page's lists or from project methods.
        if (m_target.scope == VariableScope::Page)
            return scope.pageMethods || scope.anyPage;
        // A project method is hidden where the page's group has a method of the same name. Outside
        // a page, with pageMethods null, it is always reached.
        return !(scope.pageMethods && scope.pageMethods->find(name, m_syntax));
    }

    const NameTarget &m_target;
    TAppScriptType m_syntax;
    OwnedList<TVariable> &m_projectVariables;
};

} // namespace

UsesResult FindNameUses(AppState &state, const NameTarget &target, const UsesSource &source)
{
    UsesResult result;
    TAutoRunProject &project = state.Project;
    // Locals have their own search, and a page index outside the project's forms names no page;
    // both give an empty result.
    if (target.name.isEmpty() || target.scope == VariableScope::Local ||
        (target.scope == VariableScope::Page &&
         (target.page < 0 || target.page >= project.Forms.count())))
        return result;
    const TAppScriptType syntax = project.AppScriptType;
    UseFinder finder(target, syntax, project.Variables);
    const bool pageTarget = target.scope == VariableScope::Page;

    ForEachProjectActionList(project, [&](ActionListRef &ref) {
        ListScope scope;
        scope.locals = &ref.list->Variables;
        // The path prefix is the only sign that a list is a project custom method.
        scope.anyPage = ref.path.startsWith(QLatin1String("Project/Methods/"));
        // For a page target, only project custom methods can see page names; the other project
        // lists are skipped.
        if (!pageTarget || scope.anyPage)
            finder.scanList(ref.path, *ref.list, scope);
        return true;
    });

    for (int i = 0; i < project.Forms.count(); ++i) {
        if (pageTarget && i != target.page)
            continue;
        const TFormData &form = project.Forms[static_cast<std::size_t>(i)];
        // Lives for this iteration only, so the page pointer is used only inside the walk below.
        TPageData read;
        // The designer's loaded page wins over its stored block, which may lack unsaved edits.
        TPageData *page = i == source.loadedIndex ? source.loadedPage : nullptr;
        if (!page) {
            // Without storage or a readable block the page is reported in unreadPages, and its
            // uses stay unknown.
            if (!source.storage || !LoadPage(form, read, state, *source.storage)) {
                result.unreadPages << form.FormName;
                continue;
            }
            page = &read;
        }
        ForEachPageActionList(*page, form.FormName, [&](ActionListRef &ref) {
            ListScope scope;
            scope.locals = &ref.list->Variables;
            scope.pageVariables = &page->Variables;
            scope.pageMethods = &page->CustomMethods;
            finder.scanList(ref.path, *ref.list, scope);
            return true;
        });
    }
    result.uses = std::move(finder.uses);
    return result;
}

QList<NameUse> FindLocalVariableUses(TAuActions &list, const QString &name, TAppScriptType syntax)
{
    if (name.isEmpty())
        return {};
    NameTarget target;
    target.scope = VariableScope::Local;
    target.name = name;
    // An empty project list so that only the list's own locals are resolved.
    OwnedList<TVariable> noProjectVariables;
    UseFinder finder(target, syntax, noProjectVariables);
    ListScope scope;
    scope.locals = &list.Variables;
    // An empty path, so UseText starts the line with "Action".
    finder.scanList(QString(), list, scope);
    return finder.uses;
}

QString UseCommandName(TCommandType command)
{
    // An unknown command is shown by its number.
    if (!isValidCommandType(command))
        return QString::number(command);
    // Drops the two-letter prefix of the enum name: "ctAssign" becomes "Assign".
    return QString::fromLatin1(commandTypeInfo(command).valueName).mid(2);
}

QString UseText(const NameUse &use)
{
    // Example: path "P", position "3.1:2", ctAssign gives "P, action 3.1:2: Assign"; an empty path
    // gives "Action 3.1:2: Assign".
    QString text = use.path;
    if (!text.isEmpty())
        text += QStringLiteral(", a");
    else
        text += QLatin1Char('A');
    return text + QStringLiteral("ction ") + use.position + QStringLiteral(": ") +
           UseCommandName(use.command);
}

QString UsesListText(const QList<NameUse> &uses, int limit)
{
    QStringList lines;
    for (qsizetype i = 0; i < uses.size() && i < limit; ++i)
        lines << UseText(uses.at(i));
    // Example with limit 10 and 13 uses: ten lines, then "... and 3 more.".
    if (uses.size() > limit)
        lines << QStringLiteral("... and %1 more.").arg(uses.size() - limit);
    return lines.join(QLatin1Char('\n'));
}

} // namespace pw
