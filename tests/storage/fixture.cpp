/*
 * Builds repeatable sample data for the storage tests. Every name, number, picture and nesting
 * choice comes from the integer arguments, so the same call always gives the same content.
 * fillProject fills the global project and stores each page built by fillPage into a form through
 * StorePage. fillPage in turn uses fillObjects for a tree of panels and fillActions for nested
 * action lists. Small moduli on the seeds decide which objects get fonts, pictures, click actions
 * or popup menus, so across objects the optional branches are each exercised. writeFile and
 * readFile are thin wrappers over QFile for the tests.
 */
#include "fixture.h"

#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QFile>

namespace pw::testing {

// which % 7 picks one of the seven class names, and the data is "picture-" plus the number plus
// which % 5 filler bytes. For example, which 8 gives the second class, TBitmap, and three filler
// bytes.
TPicture samplePicture(int which)
{
    static const char *classes[] = {"TJPEGImage", "TBitmap",   "TIcon",    "TMetafile",
                                    "TPngImage",  "TGIFImage", "TWICImage"};
    TPicture p;
    p.ClassName = QString::fromLatin1(classes[which % 7]);
    p.Data = QByteArray("picture-") + QByteArray::number(which) + QByteArray(which % 5, '\xAB');
    return p;
}

// Each list gets one local variable and two actions. The first action nests two further lists when
// depth > 1, with seeds + 1 and + 2, so depth d yields 2^d - 1 lists in all: depth 3 gives 7.
// StringParam is set only at odd depths.
void fillActions(TAuActions &list, int depth, int seed)
{
    list.StringParam = depth % 2 ? QStringLiteral("Method%1").arg(seed) : QString();
    TVariable &local = list.Variables.ArrayValue.append();
    local.VarName = QStringLiteral("local%1").arg(seed);
    local.VarType = vtInteger;
    local.IntValue = seed;
    TAuAction &a = list.Actions.append();
    a.Command = ctIfThenElse;
    a.Param1 = QStringLiteral("x > %1").arg(seed);
    // Holds accented text and a character beyond the basic plane, which QString keeps as a
    // surrogate pair, so storage must round-trip both.
    a.Param2 = QStringLiteral("\u00e9t\u00e9 \U0001F600");
    a.OptionBool = seed % 2;
    a.OptionInt = -seed;
    a.Picture = std::make_unique<TPicture>(samplePicture(seed));
    // Only every third seed carries a font, so some actions are stored with it and some without.
    if (seed % 3 == 0) {
        a.Font = std::make_unique<TFont>();
        a.Font->Name = QStringLiteral("Arial");
        a.Font->Style = TFont::fsBold | TFont::fsUnderline;
    }
    if (depth > 1) {
        fillActions(a.Actions1, depth - 1, seed + 1);
        fillActions(a.Actions2, depth - 1, seed + 2);
    }
    TAuAction &b = list.Actions.append();
    // The modulo walks the command over every command type as seeds vary.
    b.Command = static_cast<TCommandType>(seed % CommandTypeCount);
    b.Param3 = QStringLiteral("param");
}

namespace {

// Elements alternate between float and string types, with both values filled either way. Element 0
// is turned into a nested array holding one boolean.
TVariable makeArray(const QString &name, int elements)
{
    TVariable v;
    v.VarName = name;
    v.VarType = vtArray;
    for (int i = 0; i < elements; ++i) {
        TVariable &e = v.ArrayValue.append();
        e.VarType = i % 2 ? vtString : vtFloat;
        e.StringValue = QStringLiteral("e%1").arg(i);
        e.FloatValue = i + 0.25;
        if (i == 0) {
            e.VarType = vtArray;
            e.ArrayValue.append().VarType = vtBoolean;
        }
    }
    return v;
}

// serial is shared across the recursion, so names are unique within one call tree. While depth > 0
// only the first child gets two children, so fillObjects(root, 3, serial, 2) adds 3 + 2 + 2 = 7
// panels.
void fillObjects(TAuObject &parent, int count, int &serial, int depth)
{
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<TAuObject>();
        child->ObjectName = QStringLiteral("Panel%1").arg(++serial);
        child->ObjectType = otPanel;
        child->Hint = QStringLiteral("hint %1").arg(serial);
        child->Left = serial * 3;
        child->Top = serial * 2;
        child->Width = 50 + serial;
        child->Align = static_cast<TAlign>(serial % 7);
        child->Cursor = static_cast<qint16>(-serial);
        child->Locked = serial % 2;
        auto props = std::make_unique<TAuPanelProps>();
        props->Back.Caption = child->ObjectName;
        props->Back.GradientStyle = static_cast<TGradientStyle>(serial % 9);
        props->Color = 0x102030 + serial;
        // Every fourth panel has a picture, every third has click actions and every fifth has a
        // popup item.
        if (serial % 4 == 0)
            props->Back.Picture = samplePicture(serial);
        child->Properties = std::move(props);
        if (serial % 3 == 0)
            fillActions(child->OnClickActions, 2, serial);
        if (serial % 5 == 0) {
            TMenuItemData &item = child->PopupMenu.append();
            item.Caption = QStringLiteral("Popup");
            TAuActions actions;
            fillActions(actions, 1, serial);
            // The popup item's actions are packed, under a name, into its Hint field.
            item.Hint = PackItemActions(QStringLiteral("PopupItem%1").arg(serial), actions);
        }
        // The child is appended before recursing, so grandchildren go under the object now held by
        // parent.
        TAuObject &added = parent.Objects.append(std::move(child));
        if (depth > 0 && i == 0)
            fillObjects(added, 2, serial, depth - 1);
    }
}

} // namespace

void fillPage(TPageData &page, int index, int objects)
{
    page.Caption = QStringLiteral("Page %1").arg(index);
    page.Variables.append(std::make_unique<TVariable>(makeArray("pageArray", 3)));
    TVariable &count = page.Variables.append();
    count.VarName = QStringLiteral("count");
    count.VarType = vtInteger;
    count.IntValue = index;
    fillActions(page.CustomMethods.ActionsGroup.append(), 2, index);
    // fillActions left StringParam empty at depth 2, so the method is named here.
    page.CustomMethods.ActionsGroup[0].StringParam = QStringLiteral("DoIt");
    page.CustomEvents.ActionsGroup.append().StringParam = QStringLiteral("OnCloseQuery");
    page.FormPosition = fpRightBottomCorner;
    page.FormPositionMargin = 7;
    page.FormAlpha = 80;
    page.TransparentColor = true;
    page.TransparentColorValue = 0x00FF00;
    page.Icon = samplePicture(2);
    fillActions(page.OnShowActions, 3, index + 10);
    TMenuItemData &file = page.MainMenu.append();
    file.Caption = QStringLiteral("&File");
    TMenuItemData &open = file.Items.append();
    open.Caption = QStringLiteral("&Open");
    open.ShortCut = 0x4000 | 'O';
    open.Bitmap = samplePicture(1);
    TAuActions click;
    fillActions(click, 2, index);
    open.Hint = PackItemActions(QStringLiteral("OpenItem"), click);
    file.Items.append().Caption = QStringLiteral("-");
    TStatusPanelData &panel = page.StatusPanels.append();
    panel.Text = QStringLiteral("Ready");
    panel.Alignment = 2;
    page.StatusBarFont.Size = 9;
    page.FormPositionX = 10 + index;
    page.Width = 640;
    page.PanelObject = std::make_unique<TAuObject>();
    page.PanelObject->ObjectName = QStringLiteral("PagePanel");
    page.PanelObject->Align = alClient;
    auto root = std::make_unique<TAuPanelProps>();
    root->Back.Caption.clear();
    root->Back.Border = pbbNone;
    page.PanelObject->Properties = std::move(root);
    int serial = 0;
    // serial restarts per page, so panel names repeat from Panel1 on every page.
    fillObjects(*page.PanelObject, objects, serial, 2);
}

void fillProject(AppState &state, int pages, int objectsPerPage)
{
    TAutoRunProject &p = state.Project;
    p.AppTitle = QStringLiteral("Sample");
    p.AppScriptType = apstScript;
    p.ExpireDate = 46000.5;
    p.ApplicationTypeDetail = 1;
    p.AppFileDescription = QStringLiteral("A sample");
    p.AppCompanyName = QStringLiteral("Acme");
    p.AppLegalCopyright = QStringLiteral("(c) Acme");
    p.AppFileName = QStringLiteral("sample");
    p.AppOutputDir = QStringLiteral("\\out");
    p.AppFileVersionMajor = 2;
    p.AppFileVersionBuild = 77;
    p.AppIconFileStream = QByteArray("\0\0\1\0icon-bytes", 14);
    p.ApplicationType = atWebStandAlone;
    p.WebPort = 8080;
    p.WebSessionTimeout = 15;
    p.UserName = QStringLiteral("admin");
    p.Password = QStringLiteral("secret");
    p.Variables.append(std::make_unique<TVariable>(makeArray("globals", 4)));
    fillActions(p.CustomMethods.ActionsGroup.append(), 5, 1);
    fillActions(p.CustomEvents.ActionsGroup.append(), 1, 2);
    fillActions(p.OnStartActions, 5, 3);
    fillActions(p.OnExitActions, 1, 4);
    for (int i = 0; i < 7; ++i) // every graphic class once
        p.OnExpireActions.Actions.append().Picture = std::make_unique<TPicture>(samplePicture(i));
    // Forms is cleared so the project holds exactly the pages made below.
    p.Forms.clear();
    const StorageContext ctx = DefaultStorageContext();
    for (int i = 0; i < pages; ++i) {
        TFormData &form = p.Forms.append();
        form.FormName = QStringLiteral("Form%1").arg(i + 1);
        TPageData page;
        fillPage(page, i, objectsPerPage);
        // Each page is serialized into its form record; TPageData itself is not kept.
        StorePage(form, page, 0xFFFFFF, ctx);
    }
}

bool writeFile(const QString &fileName, const QByteArray &bytes)
{
    QFile f(fileName);
    // Truncate drops any old content. The result is true only when the file opened and every byte
    // was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &fileName)
{
    QFile f(fileName);
    // An unreadable file and an empty file both come back as an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace pw::testing
