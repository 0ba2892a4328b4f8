// The browser, the media and Flash players, the PDF reader and the image
// list's tray icon.

#include "objects/props/containerprops.h"
#include "objects/widgets/imagelist.h"
#include "objects/widgets/mediaplayer.h"
#include "objects/widgets/methods/widgetmethods_p.h"
#include "objects/widgets/pdfreader.h"
#include "objects/widgets/webwidgets.h"

namespace pw::widgetmethods {

namespace {

// Each body passes straight to the browser; Navigate does nothing when argument 0 cannot be read
// as a string.
void addBrowser(MethodCatalog &catalog)
{
    using B = TAuWebBrowser;
    add<B>(catalog, otWebBrowser, "Navigate", [](MethodContext &c, B &b) {
        QString url;
        if (c.readString(0, url))
            b.Navigate(url);
    });
    add<B>(catalog, otWebBrowser, "GoBack", [](MethodContext &, B &b) { b.GoBack(); });
    add<B>(catalog, otWebBrowser, "GoForward", [](MethodContext &, B &b) { b.GoForward(); });
    add<B>(catalog, otWebBrowser, "Refresh", [](MethodContext &, B &b) { b.Refresh(); });
    add<B>(catalog, otWebBrowser, "Stop", [](MethodContext &, B &b) { b.Stop(); });
}

void addMediaPlayer(MethodCatalog &catalog)
{
    using M = TAuMediaPlayer;
    // Only a readable name reaches setFilename.
    add<M>(catalog, otMediaPlayer, "SetFileName", [](MethodContext &c, M &m) {
        QString name;
        if (c.readString(0, name))
            m.setFilename(name);
    });
    add<M>(catalog, otMediaPlayer, "Play", [](MethodContext &, M &m) { m.Play(); });
    // Pause maps to DoctPause and Stop to DoctStop.
    add<M>(catalog, otMediaPlayer, "Pause", [](MethodContext &, M &m) { m.DoctPause(); });
    add<M>(catalog, otMediaPlayer, "Stop", [](MethodContext &, M &m) { m.DoctStop(); });
    add<M>(catalog, otMediaPlayer, "Close", [](MethodContext &, M &m) { m.Close(); });
}

void addFlashAndPdf(MethodCatalog &catalog)
{
    using F = TAuFlashPlayer;
    // The name is stored in the props' MovieFile and Run starts the player from the props; without
    // the props nothing is read or changed.
    add<F>(catalog, otFlashPlayer, "SetFileName", [](MethodContext &c, F &f) {
        QString name;
        auto *p = f.propsAs<TAuFlashPlayerProps>();
        if (p && c.readString(0, name)) {
            p->MovieFile = name;
            f.Run();
        }
    });
    // Without the props argument 0 is left unwritten.
    add<F>(catalog, otFlashPlayer, "GetFileName", [](MethodContext &c, F &f) {
        if (auto *p = f.propsAs<TAuFlashPlayerProps>())
            c.writeString(0, p->MovieFile);
    });
    add<F>(catalog, otFlashPlayer, "Play", [](MethodContext &, F &f) { f.Play(); });
    add<F>(catalog, otFlashPlayer, "Stop", [](MethodContext &, F &f) { f.Stop(); });
    add<F>(catalog, otFlashPlayer, "Rewind", [](MethodContext &, F &f) { f.Rewind(); });
    // The player has no frame steps: Back and Forward leave the movie as it is.
    add<F>(catalog, otFlashPlayer, "Back", [](MethodContext &, F &) {});
    add<F>(catalog, otFlashPlayer, "Forward", [](MethodContext &, F &) {});

    // As with the Flash player, the file goes into the props' FileName and Run loads it, showing a
    // notice when the file is damaged or stays locked by a password.
    add<TAuPDFReader>(catalog, otPDFReader, "LoadFile", [](MethodContext &c, TAuPDFReader &r) {
        QString name;
        auto *p = r.propsAs<TAuPDFReaderProps>();
        if (p && c.readString(0, name)) {
            p->FileName = name;
            r.Run();
        }
    });
}

void addTray(MethodCatalog &catalog)
{
    using I = TAuImageList;
    // The tray icon belongs to the image list; each setter here ignores an argument that cannot be
    // read.
    add<I>(catalog, otImageList, "TrayIconSetVisible", [](MethodContext &c, I &i) {
        bool on = false;
        if (c.readBoolean(0, on))
            i.TraySetVisible(on);
    });
    add<I>(catalog, otImageList, "TrayIconSetIconIndex", [](MethodContext &c, I &i) {
        qint32 index = 0;
        if (c.readInteger(0, index))
            i.TraySetIconIndex(index);
    });
    // Takes no arguments and always calls through.
    add<I>(catalog, otImageList, "TrayIconShowBalloonHint",
           [](MethodContext &, I &i) { i.TrayShowBalloonHint(); });
    add<I>(catalog, otImageList, "TrayIconSetBalloonHint", [](MethodContext &c, I &i) {
        QString s;
        if (c.readString(0, s))
            i.TraySetBalloonHint(s);
    });
    add<I>(catalog, otImageList, "TrayIconSetBalloonTitle", [](MethodContext &c, I &i) {
        QString s;
        if (c.readString(0, s))
            i.TraySetBalloonTitle(s);
    });
    add<I>(catalog, otImageList, "TrayIconSetAnimate", [](MethodContext &c, I &i) {
        bool on = false;
        if (c.readBoolean(0, on))
            i.TraySetAnimate(on);
    });
    add<I>(catalog, otImageList, "TrayIconSetAnimateInterval", [](MethodContext &c, I &i) {
        qint32 ms = 0;
        if (c.readInteger(0, ms))
            i.TraySetAnimateInterval(ms);
    });
}

} // namespace

// Registers the browser, media player, Flash and PDF, and tray methods into one catalog.
void addMediaMethods(MethodCatalog &catalog)
{
    addBrowser(catalog);
    addMediaPlayer(catalog);
    addFlashAndPdf(catalog);
    addTray(catalog);
}

} // namespace pw::widgetmethods
