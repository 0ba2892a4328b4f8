// The menu, status bar, picture, date and item editors as the property grid
// and the design surface open them. The page they work on and the project's
// naming come from the grid that opened them.

#include "designer/designerdialogs_p.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "editors/actionsform.h"
#include "editors/imageeditorform.h"
#include "editors/imagelisteditorform.h"
#include "editors/menueditorform.h"
#include "editors/richeditorform.h"
#include "editors/selectdateform.h"
#include "editors/statusbarform.h"
#include "editors/variablesform.h"
#include "editors/viewitemsform.h"
#include "objects/props/basicprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/listprops.h"
#include "objects/props/reportitemprops.h"

namespace pw {

namespace {

// Target kind that pageTargetOf hands to TPropertyGrid::targetFor.
constexpr int kPageTarget = 1;

// Walks up from the widget itself through its parents and returns the nearest property grid; null
// when none is found.
TPropertyGrid *gridOf(QWidget *widget)
{
    for (; widget; widget = widget->parentWidget())
        if (auto *grid = qobject_cast<TPropertyGrid *>(widget))
            return grid;
    return nullptr;
}

// The loaded page and the project of the grid that opened an editor.
GridTarget pageTargetOf(QWidget *parent)
{
    // Without a grid, the target is returned as default-constructed.
    GridTarget t;
    if (TPropertyGrid *grid = gridOf(parent))
        grid->targetFor(kPageTarget, {}, t);
    return t;
}

TAppScriptType namingOf(const GridTarget &t)
{
    // Without a project, names follow apstScript.
    return t.project ? t.project->AppScriptType : apstScript;
}

// An item's action list, edited as a list of the page without inherited
// variables.
std::function<bool(QWidget *, TAuActions &)> itemActionsEditor(const GridTarget &t,
                                                               const QString &caption)
{
    // t and caption are captured by value, so the editor can run after pageTargetOf's caller has
    // returned. A fresh context is built for each call.
    return [t, caption](QWidget *parent, TAuActions &list) {
        ActionEditContext c;
        c.caption = caption;
        c.project = t.project;
        c.page = t.page;
        c.naming = namingOf(t);
        // Only the naming is copied into the inner lambda, so editLocals does not depend on the
        // context c outliving it.
        const TAppScriptType naming = c.naming;
        c.editLocals = [naming](QWidget *p, TAuActions &locals) {
            VariablesEditOptions options;
            options.syntax = naming;
            // The uses are worked out from the list's state when the variables editor opens.
            options.usesOf = LocalVariableUses(locals, naming);
            return DoEditVariables(p, VariablesEditMode::Local, locals.Variables.ArrayValue,
                                   options);
        };
        return DoEditActions(parent, list, c);
    };
}

} // namespace

bool DesignerDialogs::editMenu(QWidget *parent, OwnedList<TMenuItemData> &items, const QString &)
{
    const GridTarget t = pageTargetOf(parent);
    MenuEditOptions options;
    options.naming = namingOf(t);
    // The caption names the OnClick event because menu items run these actions on click.
    options.editActions = itemActionsEditor(t, QStringLiteral("Actions (OnClick)"));
    return EditMenu(parent, items, options);
}

bool DesignerDialogs::editStatusBar(QWidget *parent, TPageData &page, const QString &)
{
    // The panels are edited in place on the page passed in; the grid target is not consulted.
    return EditStatusBarPanels(parent, page.StatusPanels);
}

bool DesignerDialogs::editPicture(QWidget *parent, TPicture &picture)
{
    // Only the page's icon row takes icons alone.
    bool iconOnly = false;
    if (TPropertyGrid *grid = gridOf(parent)) {
        // The row can be -1 when the grid has no current index, hence the bounds check.
        const int row = grid->currentIndex().row();
        const QList<GridRow> &rows = grid->model().rows();
        // Icons alone are allowed only when the current row is bound to "@formicon" and the grid's
        // target has no object, that is, when it shows the page itself.
        iconOnly = row >= 0 && row < rows.size() &&
                   rows[row].binding == QLatin1String("@formicon") &&
                   !grid->model().target().object;
    }
    return EditImage(parent, picture, iconOnly);
}

std::optional<double> DesignerDialogs::dateTime(QWidget *parent, double current, bool withTime)
{
    double value = current;
    bool changed = false;
    if (withTime) {
        // The picker's kind says whether its date or its time is chosen.
        bool dateMode = true;
        // Without a grid or a date-time picker target, the date is chosen. A picker's Kind of 0
        // picks the date, and any other Kind picks the time.
        if (TPropertyGrid *grid = gridOf(parent))
            if (TAuObject *o = grid->model().target().object)
                if (auto *p = dynamic_cast<TAuDateTimePickerProps *>(o->Properties.get()))
                    dateMode = p->Kind == 0;
        changed = SelectDateTime(parent, dateMode, value);
    } else {
        changed = SelectDate(parent, value);
    }
    // The caller gets no value on Cancel, and current is never returned unchanged as if it had
    // been chosen.
    if (!changed)
        return std::nullopt;
    return value;
}

std::optional<bool> EditItemRow(QWidget *parent, TAuObject &object, const QString &rowName)
{
    TObjectProps *props = object.Properties.get();
    // An object without properties has no item rows, so no editor takes the row.
    if (!props)
        return std::nullopt;
    // Items are handled by object type, not by property class, and only for list and tree views.
    if (rowName == QLatin1String("Items") &&
        (object.ObjectType == otListView || object.ObjectType == otTreeView)) {
        const GridTarget t = pageTargetOf(parent);
        ViewItemsOptions options;
        // Without a loaded page, the editor gets a null root.
        options.pageRoot = t.page ? t.page->PanelObject.get() : nullptr;
        options.naming = namingOf(t);
        options.editActions = itemActionsEditor(t, QStringLiteral("Actions (OnSelected)"));
        return DoEditViewItems(parent, object, options);
    }
    // ReportColumns is handled only for list view properties.
    if (auto *p = dynamic_cast<TAuListViewProps *>(props);
        p && rowName == QLatin1String("ReportColumns"))
        return EditListViewColumn(parent, p->Columns);
    if (auto *p = dynamic_cast<TAuImageListProps *>(props); p && rowName == QLatin1String("Images"))
        return EditImageList(parent, *p);
    // Two property classes keep rich text under different field names; any other class falls
    // through to nullopt.
    if (rowName == QLatin1String("RichText")) {
        if (auto *p = dynamic_cast<TAuRichTextProps *>(props))
            return EditRichText(parent, p->RichText);
        if (auto *p = dynamic_cast<TAuRepRichTextProps *>(props))
            return EditRichText(parent, p->Rtf);
    }
    // No value tells the caller to try its next editor.
    return std::nullopt;
}

} // namespace pw
