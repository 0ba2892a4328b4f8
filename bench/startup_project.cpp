// Writes the project of the start-up benchmark: one page holding a few common
// objects whose show list ends the program at once.
// Usage: startup_project OUT.pwp
#include "model/appstate.h"
#include "model/pagedata.h"
#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"

#include <QCoreApplication>

#include <cstdio>

using namespace pw;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Exits with code 2 unless exactly one output path is given.
    if (argc != 2) {
        std::fprintf(stderr, "usage: startup_project OUT.pwp\n");
        return 2;
    }
    AppState state;
    state.Project.AppTitle = QStringLiteral("Start-up");
    TPageData page;
    page.Caption = QStringLiteral("Start-up");
    page.FormFade = false;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    // Five objects, numbered from 1. Since n is incremented before it is used, their tops are 40,
    // 70, 100, 130 and 160.
    const TObjectType types[] = {otPanel, otStandardButton, otSimpleText, otEdit, otCheckBox};
    int n = 0;
    for (TObjectType type : types) {
        TAuObject &o = page.PanelObject->Objects.append();
        o.ObjectType = type;
        o.ObjectName = QStringLiteral("Object%1").arg(++n);
        o.Left = 10;
        o.Top = 10 + 30 * n;
        o.Width = 100;
        o.Height = 25;
        o.Properties = ObjectCodec().create(type);
    }
    // The page's show list holds a single exit action, so the program ends as soon as the page is
    // shown.
    page.OnShowActions.Actions.append().Command = ctExit;
    TFormData &form = state.Project.Forms.append();
    form.FormName = QStringLiteral("Form1");
    // The page is stored into the project's first form, and then the project is written. The ||
    // stops early, so the file is never saved if storing the page fails. Either failure returns 1.
    if (!StorePage(form, page, 0, DefaultStorageContext()) ||
        !SaveProjectFile(state, QString::fromLocal8Bit(argv[1]), {}, DefaultStorageContext()))
        return 1;
    return 0;
}
