// The App, Form, MenuItem, StatusBarPanel and Font families and the generic
// methods: everything they do goes through the ActionHost the call runs on,
// so the desktop window, a web page and the headless host all answer them.

#include "engine/actionhost.h"
#include "methods/catalog.h"
#include "methods/families_p.h"
#include "methods/methodfont.h"
#include "methods/objectregistry.h"
#include "model/runsession.h"

#include <QCoreApplication>

namespace pw {

// Keeps the getter and setter that read and write the underlying font, and registers itself as a
// Font method object with its owner, so that a script's object value can later be resolved back to
// it through find().
MethodFont::MethodFont(Getter get, Setter set, const void *owner)
    : m_get(std::move(get)), m_set(std::move(set))
{
    RegisterMethodObject(this, MethodObjectKind::Font, this, owner);
}

// Unregistering here means an object value that a script still holds resolves to nothing through
// find(), rather than to a destroyed font.
MethodFont::~MethodFont()
{
    UnregisterMethodObject(this);
}

// Returns null for any value that is not registered under the Font kind, including a nil value.
MethodFont *MethodFont::find(const void *object)
{
    return static_cast<MethodFont *>(FindMethodObject(object, MethodObjectKind::Font));
}

// Sizes beyond what any screen or printer shows leave the font as it was.
constexpr qint32 kMaxFontSize = 1000;

namespace {

// Each style flag is optional: an argument that cannot be read as a boolean leaves the bit as it
// was. Otherwise the bit is set or cleared. For example, Style bold|italic with bit fsItalic and
// false leaves only bold. The quint8 casts narrow the int that ~bit and | promote to.
void setFontStyle(TFont &font, quint8 bit, MethodContext &c, int position)
{
    bool on = false;
    if (!c.readBoolean(position, on))
        return;
    font.Style = on ? quint8(font.Style | bit) : quint8(font.Style & ~bit);
}

} // namespace

// The arguments from first on are name, color, size, then bold, italic, underline and strike-out.
// An argument that cannot be read keeps the current value. A blank name is ignored, and so is a
// size of 0 or one outside ±kMaxFontSize: 1200 leaves the size alone, while -12 is stored.
void ApplyFontArguments(MethodContext &c, TFont &font, int first)
{
    QString name;
    if (c.readString(first, name) && !name.trimmed().isEmpty())
        font.Name = name;
    qint32 color = 0;
    if (c.readColor(first + 1, color))
        font.Color = color;
    qint32 size = 0;
    if (c.readInteger(first + 2, size) && size != 0 && size >= -kMaxFontSize &&
        size <= kMaxFontSize)
        font.Size = size;
    setFontStyle(font, TFont::fsBold, c, first + 3);
    setFontStyle(font, TFont::fsItalic, c, first + 4);
    setFontStyle(font, TFont::fsUnderline, c, first + 5);
    setFontStyle(font, TFont::fsStrikeOut, c, first + 6);
}

void WriteFontArguments(MethodContext &c, const TFont &font, int first)
{
    // Each result is optional: only the given ones are written.
    const auto present = [&](int k) { return c.present(first + k); };
    if (present(0))
        c.writeString(first, font.Name);
    if (present(1))
        c.writeColor(first + 1, font.Color);
    if (present(2))
        c.writeInteger(first + 2, font.Size);
    // The same order in which ApplyFontArguments reads them: bold, italic, underline and
    // strike-out at positions first+3 to first+6.
    const quint8 bits[] = {TFont::fsBold, TFont::fsItalic, TFont::fsUnderline, TFont::fsStrikeOut};
    for (int k = 0; k < 4; ++k)
        if (present(3 + k))
            c.writeBoolean(first + 3 + k, (font.Style & bits[k]) != 0);
}

namespace families {

namespace {

QStringList &programArguments()
{
    // A function-local static, so it is built on first use.
    static QStringList arguments;
    return arguments;
}
// Kept apart from the list, so that a test can install an empty argument list and still have it
// take precedence over the process's own.
bool g_argumentsSet = false;

// Returns the testing list when one is set, otherwise the process arguments, whose element 0 is
// the program itself. GetParamCount and GetParamStr both read through here.
QStringList currentArguments()
{
    return g_argumentsSet ? programArguments() : QCoreApplication::arguments();
}

ActionHost *actionHost(MethodContext &c)
{
    // Null when the call runs on a host that is not an ActionHost; every method below then does
    // nothing.
    return dynamic_cast<ActionHost *>(&c.host());
}

// Pages are found by name without regard to case; -1 when none has it.
int pageIndex(const QString &name)
{
    const OwnedList<TFormData> &forms = CurrentApp().Project.Forms;
    // Both sides are lowercased, so "main" finds "Main". With duplicate names, the first in
    // project order wins.
    const QString wanted = name.toLower();
    for (int i = 0; i < forms.count(); ++i)
        if (forms[std::size_t(i)].FormName.toLower() == wanted)
            return i;
    return -1;
}

// A page handed out as an object value: registered so that a variable that
// outlives the page reaches nothing.
void *pageObject(ActionHost *page)
{
    // A null page is returned as it is, which gives the script a nil object, and it is not
    // registered.
    if (page)
        RegisterMethodObject(page, MethodObjectKind::Page, page);
    return page;
}

// Installed as the ActionHost-gone hook. It drops what is registered for the page and also the
// page's own entry, so formOf no longer reaches a page that has gone.
void forgetPageObjects(const ActionHost *page)
{
    UnregisterMethodObjectsOf(page);
    UnregisterMethodObject(page);
}

// App's page openings: the page of the name in argument 0, never in the designer.
void openPage(MethodContext &c, PageOpenMode mode, bool anyKey, int closeAfterMs,
              int instanceArgument)
{
    ActionHost *host = actionHost(c);
    QString name;
    // Nothing happens without an ActionHost, in the designer, or when argument 0 is not a readable
    // string. An unknown page name is ignored as well.
    if (!host || CurrentApp().IsDesigner || !c.readString(0, name))
        return;
    const int index = pageIndex(name);
    if (index < 0)
        return;
    ActionHost *page = host->openPage(index, mode, anyKey, closeAfterMs);
    // A modal page is released as soon as openPage returns and is never handed back as an object
    // value, whatever instanceArgument says.
    if (mode == PageOpenMode::Modal) {
        if (page)
            host->releasePage(page);
        return;
    }
    // ShowForm passes 1: the page object is written only when the caller gave that argument, and a
    // page the host could not open is written as nil.
    if (instanceArgument >= 0 && c.present(instanceArgument))
        c.writeObject(instanceArgument, pageObject(page));
}

// The page a Form method works on: the call's own page, or a page object.
ActionHost *formOf(MethodContext &c)
{
    // The call's own page wins. Otherwise the object value must be a registered Page, so a value
    // for a page that has since closed gives null and the Form method does nothing.
    if (ActionHost *page = c.target().asPage())
        return page;
    return static_cast<ActionHost *>(FindMethodObject(c.object(), MethodObjectKind::Page));
}

// Depth first over the menu: the item of that address, or null.
TMenuItemData *findItem(OwnedList<TMenuItemData> &items, const void *wanted)
{
    // Items are matched by address, not by name, and each item's submenu is searched before moving
    // on to the next item.
    for (TMenuItemData &item : items) {
        if (&item == wanted)
            return &item;
        if (TMenuItemData *found = findItem(item.Items, wanted))
            return found;
    }
    return nullptr;
}

// Menu items and panels are looked up among the running page's own, so a
// value left over from a closed page or another page reaches nothing.
TMenuItemData *menuItemOf(MethodContext &c, ActionHost &host)
{
    if (TMenuItemData *item = c.target().asMenuItem())
        return item;
    OwnedList<TMenuItemData> *items = host.menuItems();
    const void *wanted = c.object();
    // Both a menu and an object value are needed; if either is missing the result is null.
    return items && wanted ? findItem(*items, wanted) : nullptr;
}

int panelIndexOf(MethodContext &c, ActionHost &host)
{
    OwnedList<TStatusPanelData> *panels = host.statusPanels();
    if (!panels)
        return -1;
    // When the target is of StatusPanel kind but yields no panel, the object value is not
    // consulted and the result is -1.
    const void *wanted = c.target().asStatusPanel();
    if (!wanted && c.target().kind() != MethodTarget::Kind::StatusPanel)
        wanted = c.object();
    // The panel is matched by address against this host's own list, and its position there is the
    // index that setStatusPanelText takes.
    for (int i = 0; wanted && i < panels->count(); ++i)
        if (&(*panels)[std::size_t(i)] == wanted)
            return i;
    return -1;
}

// Depth first over the page's objects: the one whose control is `control`.
TAuObject *findByControl(TAuObject &parent, const void *control)
{
    for (TAuObject &child : parent.Objects) {
        // Controls are matched by pointer identity with each object's ObjectControl.
        if (child.ObjectControl.data() == control)
            return &child;
        if (TAuObject *found = findByControl(child, control))
            return found;
    }
    return nullptr;
}

TAuObject *placedObjectOf(MethodContext &c, ActionHost &host, int family)
{
    TAuObject *object = c.target().asObject();
    if (!object) {
        TAuObject *root = host.pageRoot();
        const void *control = c.object();
        object = root && control ? findByControl(*root, control) : nullptr;
    }
    // An object of a family other than the method's is rejected, so the call does nothing rather
    // than act on the wrong kind.
    return object && object->ObjectType == family ? object : nullptr;
}

MethodFont *fontOf(MethodContext &c)
{
    void *object = c.object();
    // A nil object value returns null silently. A non-nil value that is not a registered font
    // raises a script error before null is returned.
    if (!object)
        return nullptr;
    MethodFont *font = MethodFont::find(object);
    if (!font)
        c.raise(QStringLiteral("The object is not font object."));
    return font;
}

} // namespace

void SetProgramArgumentsForTesting(const QStringList *arguments)
{
    // Null restores the process arguments; any non-null list, even an empty one, overrides them.
    g_argumentsSet = arguments != nullptr;
    programArguments() = arguments ? *arguments : QStringList();
}

void addPageMethods(MethodCatalog &catalog)
{
    // Installed each time the catalog is filled, so that a closing page's object values are
    // dropped from the registry.
    SetActionHostGoneHook(forgetPageObjects);
    const auto add = [&](int code, const char *name, MethodCatalog::Body body) {
        catalog.setBody(code, QString::fromLatin1(name), std::move(body));
    };

    // --- App -------------------------------------------------------------------
    add(mfApp, "ShowModal",
        [](MethodContext &c) { openPage(c, PageOpenMode::Modal, false, 0, -1); });
    // Argument 1 receives the page object when the caller gives it.
    add(mfApp, "ShowForm",
        [](MethodContext &c) { openPage(c, PageOpenMode::Normal, false, 0, 1); });
    add(mfApp, "ShowSplashScreen", [](MethodContext &c) {
        // Omitted, unreadable or negative: the default time.
        qint32 ms = 3000;
        if (c.present(1) && (!c.readInteger(1, ms) || ms < 0))
            ms = 3000;
        openPage(c, PageOpenMode::Modal, true, ms, -1);
    });
    add(mfApp, "ShowBackground",
        [](MethodContext &c) { openPage(c, PageOpenMode::FullScreenBackground, false, 0, -1); });
    add(mfApp, "GetMainForm", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        const bool designer = CurrentApp().IsDesigner;
        // Writes nil in the designer or without an ActionHost; otherwise it writes the main page,
        // registered like any other page object.
        c.writeObject(0, pageObject(host && !designer ? host->mainPageHost() : nullptr));
    });
    add(mfApp, "GetAppDir", [](MethodContext &c) { c.writeString(0, ApplicationDirectory()); });
    add(mfApp, "GetParamCount", [](MethodContext &c) {
        // Element 0 is not counted: [prog, a, b] gives 2, and qMax turns an empty list into 0
        // instead of -1.
        c.writeInteger(0, qint32(qMax<qsizetype>(0, currentArguments().size() - 1)));
    });
    add(mfApp, "GetParamStr", [](MethodContext &c) {
        qint32 index = 0;
        if (!c.readInteger(0, index))
            return;
        const QStringList arguments = currentArguments();
        // An index outside the list writes an empty string, and index 0 gives the program entry.
        // An unreadable index writes nothing.
        c.writeString(1, index >= 0 && index < arguments.size() ? arguments.at(index) : QString());
    });
    add(mfApp, "Exit", [](MethodContext &) {
        // Only flags the running session to stop; without a current session the call has no
        // effect.
        if (RunSession *session = RunSession::current())
            session->StopRequested = true;
    });

    // --- Form ------------------------------------------------------------------
    add(mfForm, "Close", [](MethodContext &c) {
        if (ActionHost *page = formOf(c))
            page->closePage();
    });
    add(mfForm, "SetCaption", [](MethodContext &c) {
        QString caption;
        if (ActionHost *page = formOf(c); page && c.readString(0, caption))
            page->setPageCaption(caption);
    });
    add(mfForm, "GetCaption", [](MethodContext &c) {
        if (ActionHost *page = formOf(c))
            c.writeString(0, page->pageCaption());
    });
    add(mfForm, "GoToForm", [](MethodContext &c) {
        QString name;
        ActionHost *page = formOf(c);
        // The same rules as openPage apply: no page, the designer, or an unreadable or unknown
        // name each leave the page where it is.
        if (!page || CurrentApp().IsDesigner || !c.readString(0, name))
            return;
        if (const int index = pageIndex(name); index >= 0)
            page->goToPage(index);
    });
    add(mfForm, "OnCloseQuery_Set_CanClose", [](MethodContext &c) {
        bool canClose = true;
        // The host is told only when argument 0 reads as a boolean; the true default is never
        // passed on by itself.
        if (ActionHost *page = formOf(c); page && c.readBoolean(0, canClose))
            page->setCloseQueryAnswer(canClose);
    });
    add(mfForm, "CallMethod", [](MethodContext &c) {
        QString name;
        if (ActionHost *page = formOf(c); page && c.readString(0, name))
            page->callCustomMethod(name);
    });
    add(mfForm, "SetVisible", [](MethodContext &c) {
        bool visible = true;
        ActionHost *page = formOf(c);
        // Refused in the designer, as page openings are.
        if (page && !CurrentApp().IsDesigner && c.readBoolean(0, visible))
            page->setPageVisible(visible);
    });

    // --- MenuItem and StatusBarPanel --------------------------------------------------
    add(mfMenuItem, "SetChecked", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        TMenuItemData *item = host ? menuItemOf(c, *host) : nullptr;
        bool checked = false;
        // The check state goes through the host as a Selected or Unselected setting with an empty
        // value.
        if (item && c.readBoolean(0, checked))
            host->setMenuItem(*item, checked ? ObjectSetting::Selected : ObjectSetting::Unselected,
                              SettingValue());
    });
    add(mfMenuItem, "GetChecked", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        if (TMenuItemData *item = host ? menuItemOf(c, *host) : nullptr)
            c.writeBoolean(0, host->menuItemChecked(*item));
    });
    add(mfMenuItem, "Click", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        if (TMenuItemData *item = host ? menuItemOf(c, *host) : nullptr)
            host->clickMenuItem(*item);
    });
    add(mfStatusBarPanel, "SetCaption", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        const int index = host ? panelIndexOf(c, *host) : -1;
        QString text;
        if (index >= 0 && c.readString(0, text))
            host->setStatusPanelText(index, text);
    });
    add(mfStatusBarPanel, "GetCaption", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        // statusPanels() is non-null here, because panelIndexOf returns an index only after
        // finding the panel in that list.
        if (const int index = host ? panelIndexOf(c, *host) : -1; index >= 0)
            c.writeString(0, (*host->statusPanels())[std::size_t(index)].Text);
    });

    // --- Font ------------------------------------------------------------------------
    add(mfFont, "SetProperties", [](MethodContext &c) {
        if (MethodFont *font = fontOf(c)) {
            // Works on a copy and writes it back once, so only the arguments given change and the
            // setter runs a single time.
            TFont value = font->font();
            ApplyFontArguments(c, value, 0);
            font->setFont(value);
        }
    });
    add(mfFont, "GetProperties", [](MethodContext &c) {
        if (MethodFont *font = fontOf(c))
            WriteFontArguments(c, font->font(), 0);
    });
    add(mfFont, "Assign", [](MethodContext &c) {
        MethodFont *font = fontOf(c);
        void *source = nullptr;
        // Nothing happens when argument 0 cannot be read as an object.
        if (!font || !c.readObject(0, source))
            return;
        // A nil source is ignored silently; a non-nil value that is not a font raises the same
        // error as fontOf.
        if (MethodFont *from = MethodFont::find(source))
            font->setFont(from->font());
        else if (source)
            c.raise(QStringLiteral("The object is not font object."));
    });

    // --- Dialogs --------------------------------------------------------------------------
    // Without windows (a web page, the headless host) a message is the host's
    // message box; the desktop replaces this with the full dialog.
    add(mfDialogs, "MessageDialog", [](MethodContext &c) {
        ActionHost *host = actionHost(c);
        QString text;
        if (!host || !c.readString(0, text))
            return;
        // On the web only the text is shown, as a plain message, and no answer is written to
        // argument 3.
        if (c.web()) {
            host->showMessage(text, QString(), MessageKind::Plain);
            return;
        }
        QString caption;
        if (c.present(1))
            c.readString(1, caption);
        qint32 flags = 0;
        // Flags that are given but cannot be read stop the call before anything is shown.
        if (c.present(2) && !c.readInteger(2, flags))
            return;
        // Only the low four bits choose the buttons. For example, flags 0x23 gives 3, a
        // Yes/No/Cancel box; 4 gives Yes/No; anything else gives a plain message.
        const int buttons = flags & 0xF;
        const MessageKind kind = buttons == 3   ? MessageKind::YesNoCancel
                                 : buttons == 4 ? MessageKind::YesNo
                                                : MessageKind::Plain;
        const MessageAnswer answer = host->showMessage(text, caption, kind);
        // The answer goes back as an integer, Yes 6, No 7, Cancel 2 and anything else 1, written
        // only when argument 3 is given.
        const int code = answer == MessageAnswer::Yes      ? 6
                         : answer == MessageAnswer::No     ? 7
                         : answer == MessageAnswer::Cancel ? 2
                                                           : 1;
        if (c.present(3))
            c.writeInteger(3, code);
    });

    // --- The generic methods ------------------------------------------------------------
    // Setters go through the host as commands 38 and 39 do; getters read the
    // object's own flag, which a hidden or disabled container leaves alone.
    catalog.setGenericBody([](MethodContext &c, int family) {
        ActionHost *host = actionHost(c);
        if (!host)
            return;
        // The method name alone decides the action. A name ending in Enabled works on Enabled and
        // any other name on Visible; a Set prefix makes it a setter and any other prefix a getter.
        // So SetEnabled writes Enabled and GetVisible reads Visible.
        const QString &name = c.methodName();
        const bool enabled = name.endsWith(QLatin1String("Enabled"));
        const bool set = name.startsWith(QLatin1String("Set"));
        const ObjectSetting setting = enabled ? ObjectSetting::Enabled : ObjectSetting::Visible;
        // Menu items read their own Enabled or Visible fields and are set through setMenuItem;
        // other families need a placed object of the method's family.
        if (family == mfMenuItem) {
            TMenuItemData *item = menuItemOf(c, *host);
            if (!item)
                return;
            SettingValue value;
            if (!set)
                c.writeBoolean(0, enabled ? item->Enabled : item->Visible);
            else if (c.readBoolean(0, value.flag))
                host->setMenuItem(*item, setting, value);
            return;
        }
        TAuObject *object = placedObjectOf(c, *host, family);
        if (!object)
            return;
        SettingValue value;
        if (!set)
            c.writeBoolean(0, enabled ? object->Enable : object->Visible);
        else if (c.readBoolean(0, value.flag))
            host->setObject(*object, setting, value);
    });
}

} // namespace families
} // namespace pw
