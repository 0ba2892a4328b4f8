// The action, variables and custom methods editors as the property grid
// opens them: each editor reaches the others it needs ("Local Variables...",
// "Actions...") through the hooks made here.

#include "designer/mainform.h"
#include "editors/actionsform.h"
#include "editors/custommethodsform.h"
#include "editors/variablesform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"

namespace pw {

namespace {

TAppScriptType namingOf(const DesignerEditContext &context)
{
    // Without a state the script syntax is taken to be apstScript.
    return context.state ? context.state->Project.AppScriptType : apstScript;
}

// Uses of the names of a project's or page's variables or methods, over every
// action list, the page being edited taken as it is.
NameUsesLookup usesLookup(const DesignerEditContext &context, NameTarget::Kind kind, bool onPage,
                          const StorageContext &storage)
{
    // Without a state no uses can be looked up, and the empty lookup is returned.
    if (!context.state)
        return {};
    UsesSource source;
    source.storage = &storage;
    // The page open in the designer is passed with its index, so its unsaved contents are used in
    // place of the stored page.
    source.loadedIndex = context.pageIndex;
    source.loadedPage = context.page;
    // Page-scope lookups are limited to the loaded page's index; project scope passes -1.
    return ProjectNameUses(*context.state, kind,
                           onPage ? VariableScope::Page : VariableScope::Project,
                           onPage ? context.pageIndex : -1, source);
}

const StorageContext &storage()
{
    // Built once, on first use; the function-local static is initialised thread-safely and lives
    // until program exit.
    static const StorageContext ctx = DefaultStorageContext();
    return ctx;
}

bool editActionList(QWidget *parent, TAuActions &actions, const QString &caption,
                    const DesignerEditContext &context, bool projectList)
{
    ActionEditContext c;
    c.caption = caption;
    c.project = context.state ? &context.state->Project : nullptr;
    // A project-level list is edited with no page, so it sees only project names.
    c.page = projectList ? nullptr : context.page;
    c.projectAction = projectList;
    c.naming = namingOf(context);
    const TAppScriptType naming = c.naming;
    // The "Local Variables..." hook: the locals of the list being edited are shown, with their
    // uses counted in that list, under the same syntax.
    c.editLocals = [naming](QWidget *p, TAuActions &list) {
        VariablesEditOptions options;
        options.syntax = naming;
        options.usesOf = LocalVariableUses(list, naming);
        return DoEditVariables(p, VariablesEditMode::Local, list.Variables.ArrayValue, options);
    };
    return DoEditActions(parent, actions, c);
}

} // namespace

bool DesignerDialogs::editActions(QWidget *parent, TAuActions &actions, const QString &caption,
                                  const QString &, const DesignerEditContext &context)
{
    return editActionList(parent, actions, caption, context, context.projectList);
}

bool DesignerDialogs::editVariables(QWidget *parent, OwnedList<TVariable> &variables,
                                    const QString &, const DesignerEditContext &context)
{
    // The list is treated as page variables only if it is the very list of the loaded page,
    // matched by address; any other list is edited as project variables.
    const bool onPage = context.page && &variables == &context.page->Variables;
    VariablesEditOptions options;
    options.syntax = namingOf(context);
    options.usesOf = usesLookup(context, NameTarget::Variable, onPage, storage());
    return DoEditVariables(parent, onPage ? VariablesEditMode::Page : VariablesEditMode::Project,
                           variables, options);
}

bool DesignerDialogs::editCustomMethods(QWidget *parent, TAuActionsGroup &methods, const QString &,
                                        const DesignerEditContext &context)
{
    // Decided by address as in editVariables; !onPage tells the editor that the methods belong to
    // the project.
    const bool onPage = context.page && &methods == &context.page->CustomMethods;
    CustomMethodsOptions options;
    options.syntax = namingOf(context);
    options.usesOf = usesLookup(context, NameTarget::CustomMethod, onPage, storage());
    // The "Actions..." hook copies the context, so the editor can open a method's action list with
    // the same project, page and syntax.
    options.editActions = [context](QWidget *p, TAuActions &list, const QString &caption,
                                    bool projectList) {
        return editActionList(p, list, caption, context, projectList);
    };
    return EditCustomMethods(parent, !onPage, methods, options);
}

} // namespace pw
