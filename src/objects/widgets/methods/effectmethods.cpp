// The fading text and painted objects and the slide show.

#include "objects/widgets/effectwidgets.h"
#include "objects/widgets/methods/widgetmethods_p.h"

namespace pw::widgetmethods {

namespace {

// The text a fading object shows, or will show once its fade turns.
QString shownText(const TFadeObject &o)
{
    // A pending change wins only when its text is non-empty; otherwise the current content is
    // reported. For example, content "A" with pending "B" gives "B", and content "A" with an empty
    // pending text gives "A".
    return o.hasPendingChange() && !o.pendingText().isEmpty() ? o.pendingText() : o.contentText();
}

// Each family gets its own names for the text setter and getter, passed in as setter and getter,
// and shares SetAlpha and GetAlpha. The getter reports shownText, not contentText, so it can
// include a pending change.
template <class W>
void addTextAndAlpha(MethodCatalog &catalog, int family, const char *setter, const char *getter)
{
    add<W>(catalog, family, setter, [](MethodContext &c, W &o) {
        QString s;
        // If argument 0 cannot be read as a string, the object's text stays unchanged.
        if (c.readString(0, s))
            o.setContentText(s);
    });
    add<W>(catalog, family, getter, [](MethodContext &c, W &o) { c.writeString(0, shownText(o)); });
    add<W>(catalog, family, "SetAlpha", [](MethodContext &c, W &o) {
        qint32 alpha = 0;
        // An opacity outside 0..100 leaves it as it was.
        if (c.readInteger(0, alpha) && alpha >= 0 && alpha <= 100)
            o.setAlpha(alpha);
    });
    add<W>(catalog, family, "GetAlpha",
           [](MethodContext &c, W &o) { c.writeInteger(0, o.alpha()); });
}

void addSlideShow(MethodCatalog &catalog)
{
    using S = TAuSlideShow;
    // This local add hides widgetmethods::add, so the registration inside it has to use the
    // qualified name. It binds every slide-show method to the otSlideShow family.
    const auto add = [&](const char *name, Body<S> body) {
        widgetmethods::add<S>(catalog, otSlideShow, name, body);
    };
    add("Play", [](MethodContext &, S &s) { s.doPlay(); });
    add("Stop", [](MethodContext &, S &s) { s.doStop(); });
    add("First", [](MethodContext &, S &s) { s.doFirst(); });
    add("Last", [](MethodContext &, S &s) { s.doLast(); });
    add("Prior", [](MethodContext &, S &s) { s.doPrior(); });
    add("Next", [](MethodContext &, S &s) { s.doNext(); });
    add("GetFolder", [](MethodContext &c, S &s) { c.writeString(0, s.folder()); });
    add("SetFolder", [](MethodContext &c, S &s) {
        QString folder;
        if (c.readString(0, folder))
            s.setFolder(folder);
    });
    // Every file name is followed by CR LF, including the last one. Files "a" and "b" give
    // "a\r\nb\r\n", and an empty list gives an empty string.
    add("GetFileNames", [](MethodContext &c, S &s) {
        QString names;
        for (const QString &file : s.fileList())
            names += file + QStringLiteral("\r\n");
        c.writeString(0, names);
    });
    // The count is taken from fileList, so it always matches the names that GetFileNames returns.
    add("GetCount", [](MethodContext &c, S &s) { c.writeInteger(0, int(s.fileList().size())); });
    add("GetIndex", [](MethodContext &c, S &s) { c.writeInteger(0, s.index()); });
    add("SetIndex", [](MethodContext &c, S &s) {
        qint32 index = 0;
        // The index is passed on without a range check here.
        if (c.readInteger(0, index))
            s.setIndex(index);
    });
    add("GetInterval", [](MethodContext &c, S &s) { c.writeInteger(0, s.interval()); });
    add("SetInterval", [](MethodContext &c, S &s) {
        qint32 ms = 0;
        if (c.readInteger(0, ms))
            s.setInterval(ms);
    });
    add("LoadImageFile", [](MethodContext &c, S &s) {
        QString file;
        if (c.readString(0, file))
            s.loadImageFile(file);
    });
}

} // namespace

// Label and FadeButton use the caption names, while Text, Shape, Balloon and Note use SetText and
// GetText. Each family is registered separately.
void addEffectMethods(MethodCatalog &catalog)
{
    addTextAndAlpha<TAuLabel>(catalog, otLabel, "SetCaption", "GetCaption");
    addTextAndAlpha<TAuFadeButton>(catalog, otFadeButton, "SetCaption", "GetCaption");
    addTextAndAlpha<TAuText>(catalog, otText, "SetText", "GetText");
    addTextAndAlpha<TAuShape>(catalog, otShape, "SetText", "GetText");
    addTextAndAlpha<TAuBalloon>(catalog, otBalloon, "SetText", "GetText");
    addTextAndAlpha<TAuNote>(catalog, otNote, "SetText", "GetText");
    addSlideShow(catalog);
}

} // namespace pw::widgetmethods
