// The web server with the stand-in application, for the browser, balancer,
// benchmark and thread-checker runs: the same options as a built web
// application.
#include "fakeapplication.h"

#include "webserver/runwebserver.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    pw::testing::FakeWebApplication web;
    web.projectPort = 8080;
    return pw::webserver::RunWebServer(web, QCoreApplication::arguments());
}
