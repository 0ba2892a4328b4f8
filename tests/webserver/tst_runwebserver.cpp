// The server program as users run it: its start text, its stop on SIGTERM,
// and its refusals.
#include "httpclient.h"
#include "support/waitfor.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace pw::testing;

namespace {

// The system environment plus an offscreen platform, so the program runs without a display.
QProcessEnvironment headless()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

TEST(RunWebServer, PrintsWhereItListensAndStopsOnTerminate)
{
    QProcess server;
    server.setProcessEnvironment(headless());
    // Port 0 makes the program pick a free port. Its first output line reports which.
    server.start(QStringLiteral(PW_TEST_SERVER), {"--port=0", "--bind=127.0.0.1", "--threads=2"});
    ASSERT_TRUE(server.waitForStarted());
    QByteArray out;
    // Output can arrive in pieces, so it is gathered until the first newline.
    PW_WAIT_UNTIL((out += server.readAllStandardOutput()).contains('\n'));
    const QByteArray prefix = "The application server started, listening on port: ";
    ASSERT_TRUE(out.startsWith(prefix)) << out.toStdString();
    // trimmed drops the newline. toInt gives 0 on failure, which ASSERT_GT catches.
    const int port = out.mid(prefix.size()).trimmed().toInt();
    ASSERT_GT(port, 0);
    HttpClient client(port);
    const auto page = client.request(http::verb::get, "/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->result_int(), 200);

    // On Unix, terminate sends SIGTERM. The program must stop normally with exit code 0.
    server.terminate();
    ASSERT_TRUE(server.waitForFinished(10000));
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(server.exitCode(), 0) << server.readAllStandardError().toStdString();
}

TEST(RunWebServer, RefusesABusyPortAndBadOptions)
{
    boost::asio::io_context context;
    // The acceptor holds a loopback port in the listening state, so the program cannot bind it.
    boost::asio::ip::tcp::acceptor busy(context,
                                        {boost::asio::ip::make_address("127.0.0.1"), 0}); // listens
    const QString port = QString::number(busy.local_endpoint().port());
    const struct
    {
        QStringList arguments;
        const char *message;
    } cases[] = {
        {{"--bind=127.0.0.1", "--port=" + port}, "cannot listen"},
        {{"--port=99999"}, "--port"},
        {{"--threads=many"}, "--threads"},
        {{"--unknown=1"}, "--unknown"},
    };
    // Each case must fail to start, with a nonzero exit code and an error that names the problem.
    // 99999 is beyond the port range.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        QProcess server;
        server.setProcessEnvironment(headless());
        server.start(QStringLiteral(PW_TEST_SERVER), c.arguments);
        ASSERT_TRUE(server.waitForFinished(10000));
        EXPECT_NE(server.exitCode(), 0);
        const QByteArray error = server.readAllStandardError();
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
        // For the busy port, the error must also name the port.
        if (QByteArray(c.message) == "cannot listen") {
            EXPECT_TRUE(error.contains(port.toLatin1())) << error.toStdString();
        }
    }
}

} // namespace
