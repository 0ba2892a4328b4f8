// Prints the first page of a web project as a browser gets it, with the
// built-in style put inline so that the file shows alone:
//   webpage_render FILE.pwp   a project file
//   webpage_render --sample   a page with one object of every web class
//   webpage_render --save-sample FILE.pwp
//                             the sample as a project file, its button
//                             showing a message, for a built program
#include "webfixture.h"

#include "objects/props/objectcodec.h"
#include "storage/projectfile.h"
#include "web/webrender.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication qapp(argc, argv);
    const QStringList args = qapp.arguments();
    pw::test::WebProjectBuilder project;
    if (args.size() == 3 && args[1] == QLatin1String("--save-sample")) {
        pw::TPageData page;
        pw::test::AddEveryWebType(page);
        for (pw::TAuObject &object : page.PanelObject->Objects)
            if (object.ObjectType == pw::otStandardButton)
                pw::test::webAct(object.OnClickActions, pw::ctMessage,
                                 QStringLiteral("Hello from the server"), QStringLiteral("Sample"));
        project.addPage(QStringLiteral("Sample"), page, QStringLiteral("Every web class"));
        return pw::SaveProjectFile(project.state, args[2], {}, pw::DefaultStorageContext()) ? 0 : 1;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: webpage_render FILE | --sample | --save-sample FILE\n");
        return 2;
    }
    if (args[1] == QLatin1String("--sample")) {
        pw::TPageData page;
        pw::test::AddEveryWebType(page);
        project.addPage(QStringLiteral("Sample"), page, QStringLiteral("Every web class"));
    } else if (!pw::ReadProjectFile(args[1], project.state, pw::DefaultStorageContext())) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args[1]));
        return 1;
    } else {
        project.state.DataFileName = args[1];
    }
    QString error;
    const auto app = pw::web::CreateWebApplication(project.state, {}, &error);
    if (!app) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    QByteArray html = app->startSession(QStringLiteral("127.0.0.1"))->page({}).body;
    html.replace("<link rel=\"stylesheet\" href=\"/pw/pw.css\">",
                 "<style>" + pw::web::BuiltInStyle() + "</style>");
    QFile out;
    out.open(stdout, QIODevice::WriteOnly);
    out.write(html);
    return 0;
}
