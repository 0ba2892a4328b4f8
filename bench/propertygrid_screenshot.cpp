// Shows the designer with one object selected and its rows in the property
// grid, for a screenshot of the display (bench/propertygrid_screenshot.sh):
// "shape" a Shape of a desktop project (swatches, fonts in their face),
// "webbutton" a button of a web project (the rows drawn "Disabled"). Ends by
// itself after a few seconds.
#include "designer/editform.h"
#include "designer/mainform.h"
#include "designer/propertygrid.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "objects/props/typeregistry.h"

#include <QApplication>
#include <QDockWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace pw;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const bool web =
        argc > 1 && QString::fromLocal8Bit(argv[argc - 1]) == QLatin1String("webbutton");
    QTemporaryDir dir;
    AppState &s = App();
    s.IsDesigner = true;
    s.SettingsFile = dir.filePath(QStringLiteral("Pagewright.ini"));
    s.LocalSettingsFile = dir.filePath(QStringLiteral("local.ini"));
    s.ProgramFolder = dir.path();
    TAutoRunForm host(App(), PageExecutor());
    TMainForm form(App(), host);
    form.startUp(QString());
    App().Project.ApplicationType = web ? atWebStandAlone : atNormal;

    TPageData page;
    page.Caption = QStringLiteral("Form1");
    page.Width = 420;
    page.Height = 300;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    TAuObject &o = page.PanelObject->Objects.append();
    o.ObjectType = web ? otStandardButton : otShape;
    o.ObjectName = web ? QStringLiteral("Button1") : QStringLiteral("Shape1");
    o.Left = 40;
    o.Top = 40;
    o.Width = 160;
    o.Height = 100;
    o.Properties = ObjectCodec().create(o.ObjectType);
    if (!web) {
        SetPropsRoleValue(*o.Properties, PropRole::Background, 0x0080FF);
        SetPropsRoleValue(*o.Properties, PropRole::FontColor, 0xFFFFFF);
    }
    host.LoadPageData(std::move(page), false);
    form.show();
    QTimer::singleShot(800, &form, [&] {
        form.editForm()->UpdateForm();
        SurfaceSelection selection;
        selection.selected = {{0}};
        selection.tree = {0};
        selection.treeIsPage = false;
        form.editForm()->applySelection(selection, true);
        form.editForm()->DoRefresh(true);
        if (auto *dock = form.findChild<QDockWidget *>(QStringLiteral("LeftSideBar")))
            dock->setMinimumWidth(340);
        TPropertyGrid *grid = form.propertyGrid();
        grid->setMinimumHeight(560);
        grid->setCurrentIndex(grid->model().index(1, 1));
        grid->setFocus();
    });
    QTimer::singleShot(8000, &app, &QCoreApplication::quit);
    return app.exec();
}
