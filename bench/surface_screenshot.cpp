// Shows the designer with three selected objects (one locked, one aligned to
// its parent's bottom), the grid on and the surface's pop-up menu open, for a
// screenshot of the display (bench/surface_screenshot.sh). Ends by itself
// after a few seconds.
#include "designer/editform.h"
#include "designer/mainform.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"

#include <QApplication>
#include <QMenu>
#include <QTemporaryDir>
#include <QTimer>

using namespace pw;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    AppState &s = App();
    s.IsDesigner = true;
    s.SettingsFile = dir.filePath(QStringLiteral("Pagewright.ini"));
    s.LocalSettingsFile = dir.filePath(QStringLiteral("local.ini"));
    s.ProgramFolder = dir.path();
    TAutoRunForm host(App(), PageExecutor());
    TMainForm form(App(), host);
    form.startUp(QString());

    TPageData page;
    page.Caption = QStringLiteral("Form1");
    page.Width = 520;
    page.Height = 360;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    // One row of the layout: the type, its box, whether it is locked, and its alignment.
    struct Placed
    {
        TObjectType type;
        QRect rect;
        bool locked;
        TAlign align;
    };
    const Placed placements[] = {
        {otStandardButton, QRect(32, 32, 96, 32), false, alNone},
        {otEdit, QRect(160, 40, 140, 24), true, alNone},
        {otGroupBox, QRect(32, 96, 200, 120), false, alNone},
        {otPanel, QRect(0, 280, 520, 48), false, alBottom},
    };
    int i = 0;
    for (const Placed &placed : placements) {
        TAuObject &o = page.PanelObject->Objects.append();
        o.ObjectType = placed.type;
        // The name joins the type's stem and a running number from 1 to 4.
        o.ObjectName = ObjectTypeStem(placed.type) + QString::number(++i);
        o.Left = placed.rect.x();
        o.Top = placed.rect.y();
        o.Width = placed.rect.width();
        o.Height = placed.rect.height();
        o.Locked = placed.locked;
        // The bottom-aligned panel spans the whole 520-pixel width from y 280 to 328.
        o.Align = placed.align;
        o.Properties = ObjectCodec().create(placed.type);
    }
    host.LoadPageData(std::move(page), false);
    form.show();
    // The 800 ms delay lets the window be shown and laid out before the selection and the menu are
    // applied.
    QTimer::singleShot(800, &form, [&] {
        form.editForm()->UpdateForm();
        SurfaceSelection selection;
        // Selects the button, the locked edit and the bottom-aligned panel by their indices 0, 1
        // and 3. The group box at index 2 stays unselected.
        selection.selected = {{0}, {1}, {3}};
        selection.tree = {0};
        selection.treeIsPage = false;
        form.editForm()->applySelection(selection, true);
        form.editForm()->DoRefresh(true);
        // The edit actions are refreshed after the selection changes, so the menu's items reflect
        // the three selected objects.
        form.updateEditActions();
        TEditForm *surface = form.editForm();
        // The menu opens 250 pixels right of and 60 pixels below the surface's client origin,
        // turned into screen coordinates.
        surface->popupMenu()->popup(
            surface->mapToGlobal(surface->clientOrigin() + QPoint(250, 60)));
    });
    QTimer::singleShot(8000, &app, &QCoreApplication::quit);
    return app.exec();
}
