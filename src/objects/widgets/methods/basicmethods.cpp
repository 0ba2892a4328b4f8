// Panel, scroll box, button, image, label, memo, rich text and the focus and
// picture methods of the data-aware controls.

#include "common/rtf.h"
#include "methods/methodfont.h"
#include "methods/objectregistry.h"
#include "objects/props/basicprops.h"
#include "objects/props/containerprops.h"
#include "objects/props/panelprops.h"
#include "objects/widgets/basicwidgets.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/dataawarewidgets.h"
#include "objects/widgets/methods/widgetmethods_p.h"
#include "objects/widgets/picture.h"
#include "objects/widgets/widgetutil.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImageReader>

#include <array>

namespace pw::widgetmethods {

namespace {

// Both caps are 64 << 20 = 67,108,864 bytes, the limit given to readPlainFile.
constexpr qint64 kMaxTextFile = qint64(64) << 20;
constexpr qint64 kMaxPictureFile = qint64(64) << 20;

// The deepest nesting of Click calls before the call raises instead of clicking.
constexpr int kMaxClickNesting = 64;

const QString kReadFailed = QStringLiteral("Failed to read file.");
const QString kWriteFailed = QStringLiteral("Failed to write file.");

// The names of Align (TAlign order), Cursor (with their codes), label alignment and layout.
const std::array<const char *, 6> kAlignNames{"None", "Top", "Bottom", "Left", "Right", "Client"};
// A cursor name and the code stored in the object's Cursor; 0 means the default.
struct CursorName
{
    const char *name;
    qint16 code;
};
// The codes differ from one another, so getCommon finds at most one name for a stored code; a code
// not listed, such as -5, reads back as "Default".
const CursorName kCursors[] = {
    {"Default", 0},     {"Arrow", -2},    {"HandPoint", -21}, {"IBeam", -4},    {"Help", -20},
    {"HourGlass", -11}, {"Cross", -3},    {"Size", -22},      {"UpArrow", -10}, {"Drag", -12},
    {"MultiDrag", -16}, {"NoDrop", -13},  {"AppStart", -19},  {"No", -18},      {"HSplit", -14},
    {"VSplit", -15},    {"SizeNESW", -6}, {"SizeNS", -7},     {"SizeNWSE", -8}, {"SizeWE", -9},
    {"None", -1},       {"SQLWait", -17},
};
// The position of a name is what the label's Alignment and Layout props store.
const std::array<const char *, 3> kAlignmentNames{"Left", "Right", "Center"};
const std::array<const char *, 3> kLayoutNames{"Top", "Center", "Bottom"};

// Case-insensitive position of s in names, or -1: "client" in kAlignNames gives 5.
template <std::size_t N> int indexOfName(const std::array<const char *, N> &names, const QString &s)
{
    for (std::size_t i = 0; i < N; ++i)
        if (s.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// A hidden, disabled or unfocusable widget is passed over silently, with no error.
void focus(QWidget &w)
{
    if (w.isEnabled() && w.isVisible() && w.focusPolicy() != Qt::NoFocus)
        w.setFocus(Qt::OtherFocusReason);
}

template <class W> void addSetFocus(MethodCatalog &catalog, int family)
{
    // Registers SetFocus for the family's objects.
    add<W>(catalog, family, "SetFocus", [](MethodContext &, W &w) { focus(w); });
}

// The rows Button and Label share after their own: align, enabled, visible,
// cursor, hint and bounds.
void setCommon(MethodContext &c, TAuControl &control, int first)
{
    // The arguments from first: align, enabled, visible, cursor at +4, hint at +5, bounds from +7;
    // +3 and +6 are not read, and each setting changes only when its argument reads.
    QWidget &w = *control.widget();
    QString s;
    if (c.readString(first, s)) {
        const int align = indexOfName(kAlignNames, s);
        // An unknown align name is ignored; a known one is stored only on an object that has
        // AuObject, and the parent is asked to align its children again.
        if (align >= 0 && control.AuObject) {
            control.AuObject->Align = TAlign(align);
            if (w.parentWidget())
                RequestAlign(w.parentWidget());
        }
    }
    bool on = false;
    if (c.readBoolean(first + 1, on))
        w.setEnabled(on);
    if (c.readBoolean(first + 2, on))
        w.setVisible(on);
    // An unknown cursor name leaves the cursor as it is; code 0 unsets the widget's own cursor so
    // its parent's shows.
    if (c.readString(first + 4, s)) {
        for (const CursorName &cursor : kCursors)
            if (s.compare(QLatin1String(cursor.name), Qt::CaseInsensitive) == 0) {
                if (control.AuObject)
                    control.AuObject->Cursor = cursor.code;
                if (cursor.code == 0)
                    w.unsetCursor();
                else
                    w.setCursor(CursorShapeOf(cursor.code));
            }
    }
    if (c.readString(first + 5, s)) {
        w.setToolTip(s);
        if (control.AuObject)
            control.AuObject->Hint = s;
    }
    setBounds(c, w, first + 7);
}

void getCommon(MethodContext &c, TAuControl &control, int first)
{
    QWidget &w = *control.widget();
    const TAuObject *o = control.AuObject;
    // The stored align wraps modulo 6 before indexing the names: 7 reads as "Top".
    const int align = o ? int(o->Align) : 0;
    c.writeString(first, QLatin1String(kAlignNames[std::size_t(align) % kAlignNames.size()]));
    // The object's own flags, whatever its container shows.
    c.writeBoolean(first + 1, !w.testAttribute(Qt::WA_ForceDisabled));
    // Visible is reported relative to the parent, so a hidden container does not make this read
    // false.
    c.writeBoolean(first + 2, w.parentWidget() ? w.isVisibleTo(w.parentWidget()) : w.isVisible());
    QString cursor = QStringLiteral("Default");
    for (const CursorName &entry : kCursors)
        if (o && entry.code == o->Cursor)
            cursor = QLatin1String(entry.name);
    c.writeString(first + 4, cursor);
    c.writeString(first + 5, w.toolTip());
    getBounds(c, w, first + 7);
}

// The font of a button or label as an object for the Font family: one per
// control, a child of its widget, so it dies with the control.
class FontObjectHolder : public QObject
{
public:
    // The getter returns a copy of the current props font, or a default TFont when the props are
    // missing; the setter writes into the props and reapplies the control, and does nothing
    // without them.
    FontObjectHolder(TAuControl &control, std::function<TFont *()> field)
        : QObject(control.widget()), font(
                                         [field] {
                                             const TFont *f = field();
                                             return f ? *f : TFont();
                                         },
                                         [field, &control](const TFont &value) {
                                             if (TFont *f = field()) {
                                                 *f = value;
                                                 reapply(control);
                                             }
                                         },
                                         control.widget())
    {}
    MethodFont font;
};

template <class Props> void writeFontObject(MethodContext &c, int i, TAuControl &control)
{
    // One holder per control: later calls find the direct child made by the first and hand out the
    // same font object.
    auto *holder =
        control.widget()->findChild<FontObjectHolder *>(QString(), Qt::FindDirectChildrenOnly);
    if (!holder)
        holder = new FontObjectHolder(control, [&control]() -> TFont * {
            Props *p = control.propsAs<Props>();
            return p ? &p->Font : nullptr;
        });
    c.writeObject(i, &holder->font);
}

// Only an argument that is a known font object replaces the font; anything else leaves it
// unchanged.
void readFontObject(MethodContext &c, int i, TFont &font)
{
    void *object = nullptr;
    if (!c.readObject(i, object))
        return;
    if (const MethodFont *source = MethodFont::find(object))
        font = source->font();
}

// Panel props are tried first, then scroll box props; for any other control the font and colour
// methods below do nothing.
TFont *controlFont(TAuControl &control)
{
    if (auto *p = control.propsAs<TAuPanelProps>())
        return &p->Font;
    if (auto *p = control.propsAs<TAuScrollBoxProps>())
        return &p->Font;
    return nullptr;
}

TColor *controlColor(TAuControl &control)
{
    if (auto *p = control.propsAs<TAuPanelProps>())
        return &p->Color;
    if (auto *p = control.propsAs<TAuScrollBoxProps>())
        return &p->Color;
    return nullptr;
}

template <class W> void addPanelFamily(MethodCatalog &catalog, int family)
{
    // The props are stored before the change and applied after it, so the edit reaches the props
    // and then shows on the widget.
    add<W>(catalog, family, "SetFontProperties", [](MethodContext &c, W &w) {
        if (TFont *font = controlFont(w)) {
            w.storeProps();
            setFont(c, *font, 0);
            w.applyProps();
        }
    });
    add<W>(catalog, family, "GetFontProperties", [](MethodContext &c, W &w) {
        if (TFont *font = controlFont(w))
            getFont(c, *font, 0);
    });
    add<W>(catalog, family, "SetBackColor", [](MethodContext &c, W &w) {
        qint32 color = 0;
        TColor *target = controlColor(w);
        // Nothing is stored when the control has no colour or the colour argument does not read.
        if (target && c.readColor(0, color)) {
            w.storeProps();
            *target = color;
            w.applyProps();
        }
    });
    add<W>(catalog, family, "GetBackColor", [](MethodContext &c, W &w) {
        if (TColor *color = controlColor(w))
            c.writeColor(0, *color);
    });
    add<W>(catalog, family, "SetBounds", [](MethodContext &c, W &w) { setBounds(c, w, 0); });
}

// The picture classes the stored form knows, by the format Qt reads.
QString pictureClass(const QByteArray &format)
{
    if (format == "png")
        return QStringLiteral("TPngImage");
    if (format == "jpeg" || format == "jpg")
        return QStringLiteral("TJPEGImage");
    if (format == "bmp")
        return QStringLiteral("TBitmap");
    if (format == "gif")
        return QStringLiteral("TGIFImage");
    if (format == "ico")
        return QStringLiteral("TIcon");
    return QStringLiteral("TMetafile");
}

// A picture file as stored, when it decodes within the decoder's limits.
bool readPicture(const QString &fileName, TPicture &picture)
{
    // The format is sniffed from the bytes, not from the file's name; an empty or unreadable file
    // fails.
    QByteArray bytes;
    if (!readPlainFile(fileName, kMaxPictureFile, bytes) || bytes.isEmpty())
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const TPicture candidate{pictureClass(QImageReader::imageFormat(&buffer)), bytes};
    // The candidate is kept only if it decodes; on failure the caller's picture is unchanged.
    if (DecodePicture(candidate).isNull())
        return false;
    picture = candidate;
    return true;
}

void addBasic(MethodCatalog &catalog)
{
    addPanelFamily<TAuPanel>(catalog, otPanel);
    addPanelFamily<TAuScrollBox>(catalog, otScrollBox);

    // Button.
    const char *notButton = "The object is not button object.";
    add<TAuStandardButton>(
        catalog, otStandardButton, "SetCaption",
        [](MethodContext &c, TAuStandardButton &b) {
            QString s;
            if (c.readString(0, s))
                b.setText(s);
        },
        notButton);
    add<TAuStandardButton>(
        catalog, otStandardButton, "GetCaption",
        [](MethodContext &c, TAuStandardButton &b) { c.writeString(0, b.text()); }, notButton);
    add<TAuStandardButton>(
        catalog, otStandardButton, "Click",
        [](MethodContext &c, TAuStandardButton &b) {
            // A click list that clicks its own button would nest without end;
            // the nesting stops long before the stack could run out.
            static int depth = 0;
            if (depth >= kMaxClickNesting) {
                c.raise(QStringLiteral("Too many nested action lists (%1).").arg(depth));
                return;
            }
            // A disabled button is not clicked, and no error is raised.
            if (!b.isEnabled())
                return;
            // Raised around the click so that a Click run from the click's own handlers sees the
            // deeper level; the 64th nested call raises.
            ++depth;
            b.click();
            --depth;
        },
        notButton);
    add<TAuStandardButton>(
        catalog, otStandardButton, "SetFocus",
        [](MethodContext &, TAuStandardButton &b) { focus(b); }, notButton);
    add<TAuStandardButton>(
        catalog, otStandardButton, "SetProperties",
        [](MethodContext &c, TAuStandardButton &b) {
            // Arguments: caption 0, font object 1, font colour 2, Default 3, Cancel 4, TabStop 5,
            // WordWrap 6, then the shared rows from 7.
            auto *p = b.propsAs<TAuStandardButtonProps>();
            if (!p)
                return;
            b.storeProps();
            QString s;
            if (c.readString(0, s))
                p->Caption = s;
            readFontObject(c, 1, p->Font);
            qint32 color = 0;
            // Read after the font object, so this colour wins over the one in that object.
            if (c.readColor(2, color))
                p->Font.Color = color;
            bool on = false;
            if (c.readBoolean(3, on))
                p->Default = on;
            if (c.readBoolean(4, on))
                p->Cancel = on;
            if (c.readBoolean(5, on))
                p->TabStop = on;
            if (c.readBoolean(6, on))
                p->WordWrap = on;
            // The props are applied first; the shared rows then act on the widget directly.
            b.applyProps();
            setCommon(c, b, 7);
        },
        notButton);
    add<TAuStandardButton>(
        catalog, otStandardButton, "GetProperties",
        [](MethodContext &c, TAuStandardButton &b) {
            auto *p = b.propsAs<TAuStandardButtonProps>();
            if (!p)
                return;
            // Stored first so the returned values are the widget's current ones.
            b.storeProps();
            c.writeString(0, p->Caption);
            // The font goes back as an object for the Font family, not as values.
            writeFontObject<TAuStandardButtonProps>(c, 1, b);
            c.writeColor(2, p->Font.Color);
            c.writeBoolean(3, p->Default);
            c.writeBoolean(4, p->Cancel);
            c.writeBoolean(5, p->TabStop);
            c.writeBoolean(6, p->WordWrap);
            getCommon(c, b, 7);
        },
        notButton);

    // Label (the simple text).
    const char *notLabel = "The object is not label object.";
    add<TAuSimpleText>(
        catalog, otSimpleText, "SetCaption",
        [](MethodContext &c, TAuSimpleText &l) {
            QString s;
            if (c.readString(0, s))
                l.setText(s);
        },
        notLabel);
    add<TAuSimpleText>(
        catalog, otSimpleText, "GetCaption",
        [](MethodContext &c, TAuSimpleText &l) { c.writeString(0, l.text()); }, notLabel);
    add<TAuSimpleText>(
        catalog, otSimpleText, "SetFontProperties",
        [](MethodContext &c, TAuSimpleText &l) {
            if (auto *p = l.propsAs<TAuSimpleTextProps>()) {
                l.storeProps();
                setFont(c, p->Font, 0);
                l.applyProps();
            }
        },
        notLabel);
    add<TAuSimpleText>(
        catalog, otSimpleText, "GetFontProperties",
        [](MethodContext &c, TAuSimpleText &l) {
            if (auto *p = l.propsAs<TAuSimpleTextProps>())
                getFont(c, p->Font, 0);
        },
        notLabel);
    add<TAuSimpleText>(
        catalog, otSimpleText, "SetProperties",
        [](MethodContext &c, TAuSimpleText &l) {
            // Arguments: caption 0, font object 1, font colour 2, alignment 3, layout 4, colour 5,
            // Transparent 6, position 7, then the shared rows from 8.
            auto *p = l.propsAs<TAuSimpleTextProps>();
            if (!p)
                return;
            l.storeProps();
            QString s;
            if (c.readString(0, s))
                p->Caption = s;
            readFontObject(c, 1, p->Font);
            qint32 color = 0;
            if (c.readColor(2, color))
                p->Font.Color = color;
            // Names not in the list leave Alignment and Layout as they are.
            if (c.readString(3, s) && indexOfName(kAlignmentNames, s) >= 0)
                p->Alignment = quint8(indexOfName(kAlignmentNames, s));
            if (c.readString(4, s) && indexOfName(kLayoutNames, s) >= 0)
                p->Layout = quint8(indexOfName(kLayoutNames, s));
            if (c.readColor(5, color))
                p->Color = color;
            bool on = false;
            if (c.readBoolean(6, on))
                p->Transparent = on;
            // Position 7 (WindowTitleBar) has no meaning for a label here.
            c.readBoolean(7, on);
            l.applyProps();
            setCommon(c, l, 8);
        },
        notLabel);
    add<TAuSimpleText>(
        catalog, otSimpleText, "GetProperties",
        [](MethodContext &c, TAuSimpleText &l) {
            auto *p = l.propsAs<TAuSimpleTextProps>();
            if (!p)
                return;
            l.storeProps();
            c.writeString(0, p->Caption);
            writeFontObject<TAuSimpleTextProps>(c, 1, l);
            c.writeColor(2, p->Font.Color);
            // The stored indexes wrap modulo 3 before naming.
            c.writeString(3, QLatin1String(kAlignmentNames[p->Alignment % 3]));
            c.writeString(4, QLatin1String(kLayoutNames[p->Layout % 3]));
            c.writeColor(5, p->Color);
            c.writeBoolean(6, p->Transparent);
            // Position 7 always reads back false.
            c.writeBoolean(7, false);
            getCommon(c, l, 8);
        },
        notLabel);

    // Image.
    add<TAuImage>(catalog, otImage, "LoadFromFile", [](MethodContext &c, TAuImage &image) {
        QString name;
        auto *p = image.propsAs<TAuImageProps>();
        if (!p || !c.readString(0, name))
            return;
        TPicture picture;
        // A file that fails to read or decode raises, and the shown picture stays.
        if (!readPicture(name, picture)) {
            c.raise(kReadFailed);
            return;
        }
        p->Picture = std::move(picture);
        image.applyProps();
    });
    add<TAuImage>(catalog, otImage, "SaveToFile", [](MethodContext &c, TAuImage &image) {
        QString name;
        auto *p = image.propsAs<TAuImageProps>();
        if (!p || !c.readString(0, name))
            return;
        // The picture's own bytes, as loaded: nothing is lost to a new encoding.
        if (p->Picture.Data.isEmpty() || !writeFileAtomically(name, p->Picture.Data))
            c.raise(kWriteFailed);
    });
    add<TAuImage>(catalog, otImage, "SetBounds",
                  [](MethodContext &c, TAuImage &image) { setBounds(c, image, 0); });
    add<TAuImage>(catalog, otImage, "CopyToClipboard", [](MethodContext &, TAuImage &image) {
        auto *p = image.propsAs<TAuImageProps>();
        if (!p)
            return;
        // A picture that does not decode leaves the clipboard as it is, with no error.
        const QImage picture = DecodePicture(p->Picture);
        if (!picture.isNull())
            QGuiApplication::clipboard()->setImage(picture);
    });

    // Memo.
    add<TAuMemo>(catalog, otMemo, "SetText", [](MethodContext &c, TAuMemo &m) {
        QString s;
        if (c.readString(0, s))
            m.setPlainText(LinesToText(ArgumentLines(s)));
    });
    add<TAuMemo>(catalog, otMemo, "GetText", [](MethodContext &c, TAuMemo &m) {
        // Lines joined by CRLF, with none after the last.
        c.writeString(0, TextToLines(m.toPlainText()).join(QStringLiteral("\r\n")));
    });
    add<TAuMemo>(catalog, otMemo, "GetLineCount", [](MethodContext &c, TAuMemo &m) {
        c.writeInteger(0, int(TextToLines(m.toPlainText()).size()));
    });
    add<TAuMemo>(catalog, otMemo, "GetLine", [](MethodContext &c, TAuMemo &m) {
        qint32 index = 0;
        // Argument 0 must be a variable to receive the line and argument 1 the index; an index
        // past the end, such as 3 for 3 lines, leaves it unwritten.
        if (!c.variable(0) || !c.readInteger(1, index))
            return;
        const QStringList lines = TextToLines(m.toPlainText());
        if (index >= 0 && index < lines.size())
            c.writeString(0, lines[index]);
    });
    add<TAuMemo>(catalog, otMemo, "AddLine", [](MethodContext &c, TAuMemo &m) {
        QString s;
        if (!c.readString(0, s))
            return;
        // The whole text is split, extended and written back.
        QStringList lines = TextToLines(m.toPlainText());
        lines.append(s);
        m.setPlainText(LinesToText(lines));
    });
    add<TAuMemo>(catalog, otMemo, "DeleteLine", [](MethodContext &c, TAuMemo &m) {
        qint32 index = 0;
        if (!c.readInteger(0, index))
            return;
        QStringList lines = TextToLines(m.toPlainText());
        // An index outside the lines is ignored without an error.
        if (index < 0 || index >= lines.size())
            return;
        lines.removeAt(index);
        m.setPlainText(LinesToText(lines));
    });
    add<TAuMemo>(catalog, otMemo, "Clear", [](MethodContext &, TAuMemo &m) { m.clear(); });
    add<TAuMemo>(catalog, otMemo, "SaveToFile", [](MethodContext &c, TAuMemo &m) {
        QString name;
        if (!c.readString(0, name))
            return;
        QString text;
        // Unlike GetText, every line ends with CRLF, the last one too, and the file is UTF-8.
        for (const QString &line : TextToLines(m.toPlainText()))
            text += line + QStringLiteral("\r\n");
        if (!writeFileAtomically(name, text.toUtf8()))
            c.raise(kWriteFailed);
    });
    add<TAuMemo>(catalog, otMemo, "LoadFromFile", [](MethodContext &c, TAuMemo &m) {
        QString name;
        QByteArray bytes;
        if (!c.readString(0, name))
            return;
        // A file that cannot be read within the cap raises, and the memo keeps its text.
        if (!readPlainFile(name, kMaxTextFile, bytes)) {
            c.raise(kReadFailed);
            return;
        }
        m.setPlainText(LinesToText(ArgumentLines(decodeText(bytes))));
    });
    addSetFocus<TAuMemo>(catalog, otMemo);

    // Rich text.
    add<TAuRichText>(catalog, otRichText, "SetText", [](MethodContext &c, TAuRichText &r) {
        QString s;
        if (!c.readString(0, s))
            return;
        auto *p = r.propsAs<TAuRichTextProps>();
        // Text starting with "{\rtf" is stored as Latin-1 RTF in the props and shown through
        // applyProps; other text becomes plain text.
        if (p && s.startsWith(QLatin1String("{\\rtf"))) {
            p->RichText = s.toLatin1();
            r.applyProps();
        } else {
            r.setPlainText(s);
        }
    });
    add<TAuRichText>(catalog, otRichText, "GetText",
                     [](MethodContext &c, TAuRichText &r) { c.writeString(0, r.toPlainText()); });
    add<TAuRichText>(catalog, otRichText, "SaveToFile", [](MethodContext &c, TAuRichText &r) {
        QString name;
        // The document is written as RTF converted from what is shown, whatever was loaded.
        if (c.readString(0, name) && !writeFileAtomically(name, DocumentToRtf(*r.document())))
            c.raise(kWriteFailed);
    });
    add<TAuRichText>(catalog, otRichText, "LoadFromFile", [](MethodContext &c, TAuRichText &r) {
        QString name;
        QByteArray bytes;
        auto *p = r.propsAs<TAuRichTextProps>();
        if (!p || !c.readString(0, name))
            return;
        if (!readPlainFile(name, kMaxTextFile, bytes)) {
            c.raise(kReadFailed);
            return;
        }
        // The file's bytes are stored as they are, RTF or not; applyProps shows them.
        p->RichText = bytes;
        r.applyProps();
    });

    // The data-aware controls' own methods (the items lists are with the lists).
    addSetFocus<TAuDBEdit>(catalog, otDBEdit);
    addSetFocus<TAuDBMemo>(catalog, otDBMemo);
    addSetFocus<TAuDBCheckBox>(catalog, otDBCheckBox);
    addSetFocus<TAuDBListBox>(catalog, otDBListBox);
    addSetFocus<TAuDBComboBox>(catalog, otDBComboBox);
    addSetFocus<TAuDBRadioGroup>(catalog, otDBRadioGroup);
    addSetFocus<TAuDBLookupListBox>(catalog, otDBLookupListBox);
    addSetFocus<TAuDBLookupComboBox>(catalog, otDBLookupComboBox);
    addSetFocus<TAuDBRichText>(catalog, otDBRichText);
    add<TAuDBImage>(catalog, otDBImage, "PasteFromClipboard", [](MethodContext &, TAuDBImage &d) {
        // An empty clipboard or one without an image is ignored.
        const QImage image = QGuiApplication::clipboard()->image();
        if (!image.isNull())
            d.pastePicture(image);
    });
}

} // namespace

void addBasicMethods(MethodCatalog &catalog)
{
    // The one entry point from outside: registers every method above in the catalog.
    addBasic(catalog);
}

} // namespace pw::widgetmethods
