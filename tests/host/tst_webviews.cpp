// The web browser and Flash objects over the web module, on pages and a
// movie the tests write. Runs under Xvfb (the engine needs a real display).
#include "host/objectfactory.h"
#include "model/appstate.h"
#include "objects/props/containerprops.h"
#include "objects/widgets/viewermodules.h"
#include "objects/widgets/webwidgets.h"
#include "support/waitfor.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// One frame of a 100×100 movie whose stage is `rgb`: header,
// SetBackgroundColor, ShowFrame, End.
QByteArray swfOf(QRgb rgb)
{
    // The stage rectangle: 5 bits of field width, then four 12-bit fields in twips.
    QByteArray body;
    // The stage rectangle stores its field width in the first 5 bits: 12, so each of the four
    // fields after it takes 12 bits.
    quint64 bits = 12;
    int count = 5;
    // The fields are xmin, xmax, ymin, ymax. At 20 twips a pixel, 2000 twips give the 100-pixel
    // sides.
    for (quint64 v : {0, 2000, 0, 2000}) {
        bits = (bits << 12) | v;
        count += 12;
    }
    // After 5 + 4 × 12 = 53 bits, (8 − 53 % 8) % 8 = 3 zero bits pad the record to 56 bits, so it
    // ends on a byte boundary. The outer % 8 gives 0 when the count is already a multiple of 8.
    bits <<= (8 - count % 8) % 8;
    count += (8 - count % 8) % 8;
    // The 7 bytes go out most significant first, because the rectangle is read as a bit stream
    // from the top bit down.
    for (int i = count / 8 - 1; i >= 0; --i)
        body.append(char((bits >> (8 * i)) & 0xFF));
    // The frame rate is 8.8 fixed point with the fraction byte first, so 0x00 then 24 reads as
    // 24.0.
    body.append(char(0x00)).append(char(24)); // 24 frames a second
    // The frame count is a little-endian 16-bit number, so 1 then 0 is one.
    body.append(char(1)).append(char(0));     // one frame
    // A short tag header keeps the tag code in its top 10 bits and the body length in its low 6.
    // Code 9 with 3 bytes gives 576 + 3 = 579, written low byte first.
    const quint16 setBackground = (9 << 6) | 3;
    body.append(char(setBackground & 0xFF)).append(char(setBackground >> 8));
    // The three body bytes are red, green, blue, which matches the length of 3 in the header.
    body.append(char(qRed(rgb))).append(char(qGreen(rgb))).append(char(qBlue(rgb)));
    // ShowFrame is code 1 with no body, so its header is 1 << 6 = 0x0040, low byte first. End is
    // code 0 with no body.
    body.append(char(0x40)).append(char(0x00)); // ShowFrame
    body.append(char(0x00)).append(char(0x00)); // End
    // FWS marks an uncompressed movie, and the version byte 8 follows it.
    QByteArray swf("FWS");
    swf.append(char(8));
    // The 32-bit length counts the whole file, including the 8 header bytes (signature, version
    // and the length itself), and is written little-endian.
    const quint32 length = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        swf.append(char((length >> (8 * i)) & 0xFF));
    return swf + body;
}

// Places one object of type W with properties P on a 320×240 panel and shows it. Members are
// destroyed in reverse order, so the object record and the factory go before the panel.
template <class W, class P> struct Object
{
    QWidget panel;
    ObjectFactory factory;
    TAuObject object;
    W *widget = nullptr;

    // design goes to the factory's second argument. The designer case in the last test passes true
    // and gets no web view.
    explicit Object(TObjectType type, std::unique_ptr<P> props, bool design = false)
        : factory(nullptr, design)
    {
        panel.resize(320, 240);
        object.ObjectType = type;
        object.ObjectName = "Web";
        object.Width = 320;
        object.Height = 240;
        object.Properties = std::move(props);
        EXPECT_TRUE(factory.createControl(object, &panel));
        // widget is null when the created control is not a W. The tests go on to use it, so each
        // test's type pair must match what the factory builds.
        widget = qobject_cast<W *>(object.ObjectControl.data());
        panel.show();
    }
};

class WebTest : public ::testing::Test
{
protected:
    // Each test runs in run mode with its own temporary folder as the program folder. That way
    // relative addresses such as .\\a.html resolve into the folder the test writes.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        App().IsDesigner = false;
        App().ProgramFolder = dir.path();
    }
    // Returns the absolute path. f is closed when it leaves scope on return, so the bytes are on
    // disk before the caller loads them.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    QTemporaryDir dir;
};

TEST_F(WebTest, AddressesAsUsersMeanThem)
{
    const QString page = write("a.html", "<title>A</title>");
    struct Case
    {
        QString text, url;
    };
    for (const Case &c : {Case{"https://example.org/x?y=1", "https://example.org/x?y=1"},
                          Case{"www.example.org", "http://www.example.org"},
                          Case{page, QUrl::fromLocalFile(page).toString()},
                          Case{".\\a.html", QUrl::fromLocalFile(page).toString()},
                          Case{"about:blank", "about:blank"}, Case{"  ", ""}})
        EXPECT_EQ(TAuWebBrowser::UrlOf(c.text, "Web").toString(), c.url) << c.text.toStdString();
}

TEST_F(WebTest, LocalPagesRelativePathsBackAndForward)
{
    write("a.html", "<title>A</title><p>first</p>");
    write("b.html", "<title>B</title><p>second</p>");
    // Pop-ups open in the same view; the program is not reachable from the page.
    write("c.html", "<script>document.title = 'C ' + typeof qt + ' ' + typeof window.pw;"
                    "setTimeout(function() { window.open('a.html'); }, 10);</script>");
    auto props = std::make_unique<TAuWebBrowserProps>();
    props->URL = ".\\a.html";
    Object<TAuWebBrowser, TAuWebBrowserProps> o(otWebBrowser, std::move(props));
    WebBackend *web = o.widget->backend();
    ASSERT_TRUE(web) << "web module not found";
    // Waits until the first load has finished on page A, which was reached through the relative
    // address.
    PW_WAIT_UNTIL(web->loadsFinished() >= 1 && web->title() == "A");
    EXPECT_TRUE(web->lastLoadOk());
    o.widget->Navigate(".\\b.html");
    PW_WAIT_UNTIL(web->title() == "B");
    o.widget->GoBack();
    PW_WAIT_UNTIL(web->title() == "A");
    o.widget->GoForward();
    PW_WAIT_UNTIL(web->title() == "B");
    o.widget->Navigate(".\\c.html");
    // Waits for the script to set the title before checking it. Both typeof tests must read
    // undefined.
    PW_WAIT_UNTIL(web->title().startsWith("C "));
    EXPECT_EQ(web->title(), "C undefined undefined");
    // The timer's window.open then loads a.html into this same view, so the title turns back to A.
    PW_WAIT_UNTIL(web->title() == "A");
}

TEST_F(WebTest, FlashStartsThePlayerOnTheMovieAndNothingForNoMovie)
{
    if (TAuFlashPlayer::PlayerFolder().isEmpty())
        GTEST_SKIP() << "the Flash player's files are fetched at set-up (npm ci in viewers-js)";
    auto props = std::make_unique<TAuFlashPlayerProps>();
    props->MovieFile = write("green.swf", swfOf(qRgb(0, 160, 0)));
    Object<TAuFlashPlayer, TAuFlashPlayerProps> o(otFlashPlayer, std::move(props));
    WebBackend *web = o.widget->backend();
    ASSERT_TRUE(web) << "web module not found";
    EXPECT_TRUE(o.widget->messageText().isEmpty());
    // movie() gives the movie's full path inside the test folder.
    EXPECT_EQ(o.widget->movie(), dir.filePath("green.swf"));
    // The player page, its code and the movie come from the module's own
    // server; the page is loaded without a click.
    PW_WAIT_UNTIL(web->loadsFinished() >= 1);
    EXPECT_TRUE(web->lastLoadOk());
    EXPECT_EQ(web->url().host(), "127.0.0.1");

    auto empty = std::make_unique<TAuFlashPlayerProps>();
    Object<TAuFlashPlayer, TAuFlashPlayerProps> none(otFlashPlayer, std::move(empty));
    // With no movie file, movie() is a single space, not an empty string.
    EXPECT_EQ(none.widget->movie(), " ");
}

TEST_F(WebTest, WithoutTheModuleFlashShowsItsLabelAndTheDesignerNoView)
{
    QTemporaryDir empty;
    // With an empty folder as the viewer folder the web module is not found. The braces destroy
    // that object before the folder setting changes again.
    SetViewerFolder(empty.path());
    {
        Object<TAuFlashPlayer, TAuFlashPlayerProps> o(otFlashPlayer,
                                                      std::make_unique<TAuFlashPlayerProps>());
        EXPECT_EQ(o.widget->backend(), nullptr);
        EXPECT_EQ(o.widget->messageText(),
                  "Flash player is not installed.\nPlease click here to get it.");
    }
    // The viewer folder is set to an empty name again, so the designer case below does not use the
    // empty temporary folder.
    SetViewerFolder(QString());
    auto props = std::make_unique<TAuWebBrowserProps>();
    props->URL = "https://example.org/";
    // In design mode the browser gets no backend, even though an address is set.
    Object<TAuWebBrowser, TAuWebBrowserProps> design(otWebBrowser, std::move(props), true);
    EXPECT_EQ(design.widget->backend(), nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    // The web engine shares its GL contexts with the widgets'.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Created after the shared-context attribute, which Qt honours only if it is set before the
    // application object exists.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
