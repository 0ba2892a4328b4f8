// A page with every list, media and viewer object, as it runs, for a
// screenshot under a virtual display (viewers_screenshot.sh). Writes its own
// files: a video (with gst-launch-1.0), a two-page PDF, a one-frame movie, a page.
#include "host/objectfactory.h"
#include "model/appstate.h"
#include "objects/props/containerprops.h"
#include "objects/props/listprops.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/mediaplayer.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

using namespace pw;

namespace {

// Builds a byte string. First it packs a 5-bit value of 12 and then four 12-bit values into one
// integer, 53 bits in all. Then it pads with zeros up to a byte boundary, (8 − 53 % 8) % 8 = 3
// bits, giving 56 bits. These are written as 7 bytes, most significant first.
QByteArray swfOf(QRgb rgb)
{
    QByteArray body;
    quint64 bits = 12;
    int count = 5;
    for (quint64 v : {0, 2000, 0, 2000}) {
        bits = (bits << 12) | v;
        count += 12;
    }
    bits <<= (8 - count % 8) % 8;
    count += (8 - count % 8) % 8;
    for (int i = count / 8 - 1; i >= 0; --i)
        body.append(char((bits >> (8 * i)) & 0xFF));
    body.append(char(0)).append(char(24)).append(char(1)).append(char(0));
    const quint16 tag = (9 << 6) | 3;
    // The 16-bit tag is written low byte first.
    body.append(char(tag & 0xFF)).append(char(tag >> 8));
    body.append(char(qRed(rgb))).append(char(qGreen(rgb))).append(char(qBlue(rgb)));
    body.append(char(0x40)).append(char(0)).append(char(0)).append(char(0));
    QByteArray swf("FWS");
    swf.append(char(8));
    // The total length counts the 8 header bytes plus the body, written as four bytes, least
    // significant first.
    const quint32 length = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        swf.append(char((length >> (8 * i)) & 0xFF));
    return swf + body;
}

// The new object is named Object followed by the list's count after the append, so the first one
// is Object1. The record is built directly as P, not through the codec.
template <class P> P &add(OwnedList<TAuObject> &objects, TObjectType type, QRect r)
{
    TAuObject &o = objects.append();
    o.ObjectType = type;
    o.ObjectName = QStringLiteral("Object%1").arg(objects.count());
    o.Left = r.x();
    o.Top = r.y();
    o.Width = r.width();
    o.Height = r.height();
    auto props = std::make_unique<P>();
    P &p = *props;
    o.Properties = std::move(props);
    return p;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    App().IsDesigner = false;
    App().ProgramFolder = dir.path();

    const QString video = dir.filePath("clip.avi");
    // QProcess::execute waits for the command to finish, so the clip is written before the player
    // is given its path. 300 frames at 10 per second make a 30-second clip.
    QProcess::execute("gst-launch-1.0",
                      {"-q", "videotestsrc", "pattern=smpte", "num-buffers=300", "!",
                       "video/x-raw,width=320,height=240,framerate=10/1", "!", "jpegenc", "!",
                       "avimux", "!", "filesink", "location=" + video});
    {
        // The painter and then the writer are destroyed at the end of this block, which finishes
        // the PDF file before the reader opens it.
        QPdfWriter writer(dir.filePath("doc.pdf"));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(40);
        painter.setFont(font);
        painter.drawText(painter.viewport(), Qt::AlignCenter, "Page one");
        writer.newPage();
        painter.drawText(painter.viewport(), Qt::AlignCenter, "Page two");
    }
    QFile swf(dir.filePath("movie.swf"));
    swf.open(QIODevice::WriteOnly);
    swf.write(swfOf(qRgb(0, 160, 0)));
    swf.close();
    QFile html(dir.filePath("page.html"));
    html.open(QIODevice::WriteOnly);
    html.write("<title>Local page</title><body style='font-family:sans-serif;background:#eef'>"
               "<h2>A local page</h2><p>Shown by the web browser object.</p></body>");
    html.close();

    QWidget window;
    window.resize(1260, 780);
    window.setWindowTitle("Pagewright viewers");
    OwnedList<TAuObject> objects;
    auto &tree = add<TAuTreeViewProps>(objects, otTreeView, {10, 10, 200, 360});
    // The list view added next is the second object, so its generated name is Object2.
    tree.AssociatedListView = "Object2";
    for (const char *top : {"Documents", "Pictures", "Music"}) {
        TTreeNode &node = tree.Nodes.append();
        node.Data.Caption = top;
        for (int i = 1; i <= 3; ++i) {
            TTreeNode &child = node.Nodes.append();
            child.Data.Caption = QStringLiteral("%1 %2").arg(top).arg(i);
            node.Data.ListViewItems.append().Caption = "row";
        }
    }
    auto &list = add<TAuListViewProps>(objects, otListView, {220, 10, 200, 360});
    for (const char *row : {"First", "Second", "Third", "Fourth"})
        list.Items.append().Caption = row;
    auto &media = add<TAuMediaPlayerProps>(objects, otMediaPlayer, {430, 10, 400, 360});
    media.MediaFile = video;
    add<TAuPDFReaderProps>(objects, otPDFReader, {840, 10, 410, 760}).FileName =
        dir.filePath("doc.pdf");
    add<TAuWebBrowserProps>(objects, otWebBrowser, {10, 380, 410, 390}).URL =
        dir.filePath("page.html");
    add<TAuFlashPlayerProps>(objects, otFlashPlayer, {430, 380, 400, 390}).MovieFile =
        dir.filePath("movie.swf");
    // The image list and the timer get 24×24 boxes at the origin.
    add<TAuImageListProps>(objects, otImageList, {0, 0, 24, 24});
    add<TAuTimerProps>(objects, otTimer, {0, 0, 24, 24});

    ObjectFactory factory;
    for (TAuObject &o : objects)
        factory.createControl(o, &window);
    window.show();
    // afterLoad is called only once the window is shown and every control exists.
    for (TAuObject &o : objects)
        if (auto *player = qobject_cast<TAuMediaPlayer *>(o.ObjectControl.data()))
            player->afterLoad();
    // The first argument gives the run time in milliseconds, and 15 seconds is used when there is
    // no argument. An argument that is not a number reads as 0, and then the program quits at the
    // first pass of the event loop.
    QTimer::singleShot(argc > 1 ? QByteArray(argv[1]).toInt() : 15000, &app, &QApplication::quit);
    return app.exec();
}
