/*
 * Builds the HTML for one object, and the document around a rendered page body. RenderObject first
 * adds the object's font and background roles to an Element. It then builds one element per object
 * type, using the type's properties or, for data-aware objects, the BoundView. Element::attributes
 * writes the shared id, data-tag, data-on, class, title, inline style and aria-disabled that the
 * page script relies on. IsWebObject and HandlerOf decide which objects are drawn and which events
 * they post. RenderDocument wraps a body with the token, sequence number, title, messages and the
 * links to the built-in files.
 */
#include "web/webrender.h"

#include "objects/props/basicprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/inputprops.h"
#include "objects/props/typeregistry.h"
#include "web/webhtml.h"

namespace pw::web {

namespace {

template <class T> const T *propsAs(const TAuObject &o)
{
    // Null both when the object has no properties and when they are of another type, so every
    // caller checks the pointer before use.
    return dynamic_cast<const T *>(o.Properties.get());
}

QString escaped(const QString &text)
{
    return HtmlEscape(text);
}

// Where the object sits: its bounds, or the page side it is aligned to.
QString placement(const TAuObject &o, bool autoSize)
{
    const QString w = autoSize ? QStringLiteral("auto") : QStringLiteral("%1px").arg(o.Width);
    const QString h = autoSize ? QStringLiteral("auto") : QStringLiteral("%1px").arg(o.Height);
    // Aligned objects stretch along their side of the page, and alClient fills it. For example,
    // alTop with a height of 30 gives "left:0;top:0;right:0;height:30px;". Any other alignment
    // uses the stored left and top. With autoSize, width and height become "auto", so the browser
    // sizes the box to its content.
    switch (o.Align) {
    case alTop:
        return QStringLiteral("left:0;top:0;right:0;height:%1;").arg(h);
    case alBottom:
        return QStringLiteral("left:0;bottom:0;right:0;height:%1;").arg(h);
    case alLeft:
        return QStringLiteral("left:0;top:0;bottom:0;width:%1;").arg(w);
    case alRight:
        return QStringLiteral("right:0;top:0;bottom:0;width:%1;").arg(w);
    case alClient:
        return QStringLiteral("left:0;top:0;right:0;bottom:0;");
    default:
        return QStringLiteral("left:%1px;top:%2px;width:%3;height:%4;")
            .arg(QString::number(o.Left), QString::number(o.Top), w, h);
    }
}

QString textAlign(quint8 alignment)
{
    // 1 is right and 2 is centre; every other value adds nothing, which leaves the browser's left
    // alignment.
    switch (alignment) {
    case 1:
        return QStringLiteral("text-align:right;");
    case 2:
        return QStringLiteral("text-align:center;");
    default:
        return QString();
    }
}

// The attributes every element shares, with the object's own style added.
struct Element
{
    // Held by reference, so an Element is only used while RenderObject runs on that object.
    const TAuObject &o;
    // The number the page script posts back as "tag" to name this object.
    int tag;
    QString style;
    bool autoSize = false;

    QString attributes(const QString &cssClass) const
    {
        // The class list always starts with pw-o, so the style sheet's absolute positioning
        // applies to every element.
        QString a = QStringLiteral(" id=\"%1\" data-tag=\"%2\" class=\"pw-o %3\"")
                        .arg(escaped(o.ObjectName), QString::number(tag), cssClass);
        if (!o.Hint.isEmpty())
            a += QStringLiteral(" title=\"%1\"").arg(escaped(o.Hint));
        // The data-on attribute is what the script checks before posting a click or change for
        // this element.
        switch (HandlerOf(o)) {
        case WebHandler::Click:
            a += QLatin1String(" data-on=\"click\"");
            break;
        case WebHandler::Change:
            a += QLatin1String(" data-on=\"change\"");
            break;
        case WebHandler::None:
            break;
        }
        QString css = placement(o, autoSize);
        if (const QString cursor = CssCursor(o.Cursor); !cursor.isEmpty())
            css += QStringLiteral("cursor:%1;").arg(cursor);
        // The type's own style comes after placement and cursor, so for a repeated property the
        // later declaration wins. The whole style is escaped because it sits inside a
        // double-quoted attribute.
        css += style;
        a += QStringLiteral(" style=\"%1\"").arg(escaped(css));
        // aria-disabled is set on every kind of element, and the script refuses clicks on elements
        // that carry it, even those without a native disabled attribute.
        if (!o.Enable)
            a += QLatin1String(" aria-disabled=\"true\"");
        return a;
    }
};

QString disabled(const TAuObject &o)
{
    // The native attribute goes only on form controls and buttons; the script also skips elements
    // that have it.
    return o.Enable ? QString() : QStringLiteral(" disabled");
}

QString valueAttr(int tag)
{
    // Marks an input whose value the script posts as "v.<tag>" with every event.
    return QStringLiteral(" data-v=\"%1\"").arg(tag);
}

QString background(TColor color)
{
    return QStringLiteral("background:%1;").arg(CssColor(color));
}

QString options(const QStringList &items, int selected)
{
    QString html;
    // Each option's value is its index, not its text, so the posted value is an index. A selected
    // index below 0 or past the end selects nothing; for example, ["a","b"] with 1 selects "b".
    for (int i = 0; i < items.size(); ++i)
        html +=
            QStringLiteral("<option value=\"%1\"%2>%3</option>")
                .arg(QString::number(i), i == selected ? QStringLiteral(" selected") : QString(),
                     escaped(items[i]));
    return html;
}

QString maxLength(qint32 length)
{
    return length > 0 ? QStringLiteral(" maxlength=\"%1\"").arg(length) : QString();
}

QString readOnly(bool on)
{
    return on ? QStringLiteral(" readonly") : QString();
}

QString picture(const Element &e, const QString &url)
{
    // With no picture, an empty div still keeps the object's box and attributes.
    if (url.isEmpty())
        return QStringLiteral("<div%1></div>").arg(e.attributes(QStringLiteral("pw-image")));
    return QStringLiteral("<img%1 src=\"%2\" alt=\"\">")
        .arg(e.attributes(QStringLiteral("pw-image")), escaped(url));
}

// An image's placement of its picture inside its bounds.
QString imageFit(bool stretch, bool proportional, bool center)
{
    // Stretch with proportion fits the whole picture inside the box, stretch alone fills it, and
    // proportion alone shrinks only pictures that are too large. Otherwise the picture keeps its
    // size, centred or at the top left.
    if (stretch)
        return proportional ? QStringLiteral("object-fit:contain;")
                            : QStringLiteral("object-fit:fill;");
    if (proportional)
        return QStringLiteral("object-fit:scale-down;");
    return center ? QStringLiteral("object-fit:none;object-position:center;")
                  : QStringLiteral("object-fit:none;object-position:left top;");
}

int indexOfText(const QStringList &items, const QString &text)
{
    // -1 when the text is not among the items, and then options() selects none.
    return int(items.indexOf(text));
}

QString check(const Element &e, const QString &caption, bool checked, bool radio, bool readonly)
{
    // Every standalone radio button shares the name "pw-radio", so the browser keeps only one
    // checked across the whole page. The script sends each of them as 1 or 0 because they lack
    // data-g.
    QString input = radio ? QStringLiteral("<input type=\"radio\" name=\"pw-radio\"")
                          : QStringLiteral("<input type=\"checkbox\"");
    input += valueAttr(e.tag);
    if (checked)
        input += QLatin1String(" checked");
    input += disabled(e.o);
    if (readonly)
        input += QLatin1String(" data-ro=\"1\"");
    input += QLatin1Char('>');
    // The input sits inside its label so that clicking the caption toggles it. The script then
    // ignores the label's own click and keeps only the input's.
    return QStringLiteral("<label%1>%2 <span>%3</span></label>")
        .arg(e.attributes(radio ? QStringLiteral("pw-radio") : QStringLiteral("pw-check")), input,
             escaped(caption));
}

QString grid(const Element &e, const TAuDBGridProps &g, const BoundView &bound)
{
    QString html = QStringLiteral("<div%1><table").arg(e.attributes(QStringLiteral("pw-grid")));
    if (!g.WebGridLines)
        html += QLatin1String(" class=\"pw-nolines\"");
    if (g.WebRollOverColor != clNone)
        html += QStringLiteral(" style=\"--pw-hover:%1\"").arg(CssColor(g.WebRollOverColor));
    html += QLatin1String("><thead><tr>");
    QStringList titles = bound.columns;
    // Titles from the bound view win. Without them, each grid column shows its caption, or its
    // field name when the caption is empty.
    if (titles.isEmpty())
        for (const TGridColumn &c : g.Columns)
            titles << (c.TitleCaption.isEmpty() ? c.FieldName : c.TitleCaption);
    for (const QString &t : titles)
        html += QStringLiteral("<th style=\"background:%1\">%2</th>")
                    .arg(CssColor(g.FixedColor), escaped(t));
    html += QLatin1String("</tr></thead><tbody>");
    for (int r = 0; r < bound.rows.size(); ++r) {
        TColor color = clNone;
        // The current row takes the current colour. Of the others, odd rows (1, 3, …) take the
        // alternate colour and even rows take none; the current colour wins even on an odd row.
        if (r == bound.currentRow)
            color = g.WebRowCurrentColor;
        else if (r % 2 == 1)
            color = g.WebRowAlternateColor;
        // data-row carries the row index that the script posts as the click's argument.
        html += QStringLiteral("<tr data-row=\"%1\"%2>")
                    .arg(QString::number(r),
                         color != clNone
                             ? QStringLiteral(" style=\"background:%1\"").arg(CssColor(color))
                             : QString());
        for (const QString &cell : bound.rows[r])
            html += QStringLiteral("<td>%1</td>").arg(escaped(cell));
        html += QLatin1String("</tr>");
    }
    html += QLatin1String("</tbody></table></div>");
    return html;
}

QString navigator(const Element &e, const TAuDBNavigatorProps &n)
{
    static const char *const symbols[] = {"|&#x25C0;", "&#x25C0;", "&#x25B6;", "&#x25B6;|",
                                          "+",         "&#x2212;", "&#x270E;", "&#x2714;",
                                          "&#x2716;",  "&#x21BB;"};
    static const char *const names[] = {"First",  "Prior", "Next", "Last",   "Insert",
                                        "Delete", "Edit",  "Post", "Cancel", "Refresh"};
    QString html = QStringLiteral("<div%1>").arg(e.attributes(QStringLiteral("pw-nav")));
    // Bit i of VisibleButtons shows button i, so 0b1111 shows only the four moving buttons.
    // data-nav is the index posted as the argument.
    for (int i = 0; i < 10; ++i)
        if (n.VisibleButtons & (1u << i))
            html +=
                QStringLiteral("<button type=\"button\" data-nav=\"%1\" title=\"%2\"%3>%4</button>")
                    .arg(QString::number(i), QLatin1String(names[i]), disabled(e.o),
                         QLatin1String(symbols[i]));
    return html + QLatin1String("</div>");
}

} // namespace

bool IsWebObject(const TAuObject &object)
{
    // Only objects of a known type with a web class and no child objects are drawn.
    return isValidObjectType(object.ObjectType) &&
           *objectTypeInfo(object.ObjectType).webClass != '\0' && object.Objects.isEmpty();
}

WebHandler HandlerOf(const TAuObject &o)
{
    // Without click actions the handler is None for every type, including list and combo boxes,
    // which only report Change when they do have click actions.
    if (o.OnClickActions.Actions.isEmpty())
        return WebHandler::None;
    switch (o.ObjectType) {
    case otStandardButton:
    case otCheckBox:
    case otRadioButton:
    case otImage:
        return WebHandler::Click;
    case otListBox:
    case otComboBox:
        return WebHandler::Change;
    default:
        return WebHandler::None;
    }
}

QString RenderObject(const TAuObject &o, int tag, const BoundView &bound)
{
    // Invisible objects and objects that cannot be drawn produce no text, so the caller simply
    // concatenates the results.
    if (!o.Visible || !IsWebObject(o))
        return QString();
    Element e{o, tag, QString()};
    const TObjectProps *props = o.Properties.get();
    if (props) {
        // The font and background roles are applied before the type's own style, so a later
        // `background:transparent` overrides the background colour.
        if (const QVariant font = PropsRoleValue(*props, PropRole::Font); font.isValid())
            e.style += CssFont(font.value<TFont>());
        if (const QVariant color = PropsRoleValue(*props, PropRole::Background); color.isValid())
            e.style += background(color.toInt());
    }
    switch (o.ObjectType) {
    case otStandardButton: {
        const auto *p = propsAs<TAuStandardButtonProps>(o);
        return QStringLiteral("<button type=\"button\"%1%2>%3</button>")
            .arg(e.attributes(QStringLiteral("pw-button")), disabled(o),
                 escaped(p ? p->Caption : QString()));
    }
    case otImage: {
        const auto *p = propsAs<TAuImageProps>(o);
        if (!p)
            return picture(e, QString());
        e.autoSize = p->AutoSize;
        e.style += imageFit(p->Stretch, p->Proportional, p->Center);
        return picture(e, PictureDataUrl(p->Picture));
    }
    case otSimpleText: {
        const auto *p = propsAs<TAuSimpleTextProps>(o);
        if (!p)
            return QString();
        if (p->Transparent)
            e.style += QLatin1String("background:transparent;");
        e.style += textAlign(p->Alignment);
        return QStringLiteral("<div%1>%2</div>")
            .arg(e.attributes(QStringLiteral("pw-label")), escaped(p->Caption));
    }
    case otMemo: {
        const auto *p = propsAs<TAuMemoProps>(o);
        if (!p)
            return QString();
        // ScrollBars 2 and 3 show a vertical scroll bar; every other value hides overflow.
        e.style += (p->ScrollBars == 2 || p->ScrollBars == 3) ? QLatin1String("overflow-y:scroll;")
                                                              : QLatin1String("overflow-y:hidden;");
        e.style += textAlign(p->Alignment);
        return QStringLiteral("<textarea%1%2%3%4>%5</textarea>")
            .arg(e.attributes(QStringLiteral("pw-memo")), valueAttr(tag), disabled(o),
                 readOnly(p->ReadOnly), escaped(p->Lines.join(u'\n')));
    }
    case otBevel:
        return QStringLiteral("<div%1></div>").arg(e.attributes(QStringLiteral("pw-bevel")));
    case otDBQuery:
    case otDBTable:
        return QString(); // data sets have no element
    case otDBNavigator: {
        const auto *p = propsAs<TAuDBNavigatorProps>(o);
        return p ? navigator(e, *p) : QString();
    }
    case otDBGrid: {
        const auto *p = propsAs<TAuDBGridProps>(o);
        return p ? grid(e, *p, bound) : QString();
    }
    case otDBText: {
        const auto *p = propsAs<TAuDBTextProps>(o);
        if (p && p->Transparent)
            e.style += QLatin1String("background:transparent;");
        if (p) {
            e.style += textAlign(p->Alignment);
            e.autoSize = p->AutoSize;
        }
        return QStringLiteral("<div%1>%2</div>")
            .arg(e.attributes(QStringLiteral("pw-label")), escaped(bound.text));
    }
    case otDBEdit: {
        const auto *p = propsAs<TAuDBEditProps>(o);
        // The edit is read-only both without a current record and when its properties say so.
        // Without properties it has no length limit.
        return QStringLiteral("<input type=\"text\"%1%2%3%4%5 value=\"%6\">")
            .arg(e.attributes(QStringLiteral("pw-edit")), valueAttr(tag), disabled(o),
                 maxLength(p ? p->MaxLength : 0), readOnly(!bound.hasRecord || (p && p->ReadOnly)),
                 escaped(bound.text));
    }
    case otDBMemo: {
        const auto *p = propsAs<TAuDBMemoProps>(o);
        return QStringLiteral("<textarea%1%2%3%4%5>%6</textarea>")
            .arg(e.attributes(QStringLiteral("pw-memo")), valueAttr(tag), disabled(o),
                 maxLength(p ? p->MaxLength : 0), readOnly(!bound.hasRecord || (p && p->ReadOnly)),
                 escaped(bound.text));
    }
    case otDBCheckBox: {
        const auto *p = propsAs<TAuDBCheckBoxProps>(o);
        // Checked only when there is a record whose field text equals ValueChecked.
        const bool checked = p && bound.hasRecord && bound.text == p->ValueChecked;
        return check(e, p ? p->Caption : QString(), checked, false,
                     !bound.hasRecord || (p && p->ReadOnly));
    }
    case otDBListBox:
    case otDBComboBox: {
        const bool list = o.ObjectType == otDBListBox;
        const QVariant items = props ? PropsRoleValue(*props, PropRole::Items) : QVariant();
        const QStringList choices = items.toStringList();
        return QStringLiteral("<select%1%2%3%4>%5</select>")
            .arg(e.attributes(list ? QStringLiteral("pw-list") : QStringLiteral("pw-combo")),
                 list ? QStringLiteral(" size=\"2\"") : QString(), valueAttr(tag),
                 disabled(o) + readOnly(!bound.hasRecord),
                 options(choices, indexOfText(choices, bound.text)));
    }
    case otDBRadioGroup: {
        const auto *p = propsAs<TAuDBRadioGroupProps>(o);
        QString html = QStringLiteral("<fieldset%1><legend>%2</legend>")
                           .arg(e.attributes(QStringLiteral("pw-radios")),
                                escaped(p ? p->Caption : QString()));
        if (p) {
            // Values default to Items. Each radio posts its index i, and it is checked when the
            // value at i equals the field's text.
            const QStringList &values = p->Values.isEmpty() ? p->Items : p->Values;
            for (int i = 0; i < p->Items.size(); ++i)
                html += QStringLiteral("<label><input type=\"radio\" name=\"pw-g%1\" data-g=\"1\" "
                                       "value=\"%2\"%3%4%5> %6</label>")
                            .arg(QString::number(tag), QString::number(i), valueAttr(tag),
                                 bound.hasRecord && i < values.size() && values[i] == bound.text
                                     ? QStringLiteral(" checked")
                                     : QString(),
                                 disabled(o), escaped(p->Items[i]));
        }
        return html + QLatin1String("</fieldset>");
    }
    case otDBLookupListBox:
    case otDBLookupComboBox: {
        const bool list = o.ObjectType == otDBLookupListBox;
        return QStringLiteral("<select%1%2%3%4>%5</select>")
            .arg(e.attributes(list ? QStringLiteral("pw-list") : QStringLiteral("pw-combo")),
                 list ? QStringLiteral(" size=\"2\"") : QString(), valueAttr(tag),
                 disabled(o) + readOnly(!bound.hasRecord),
                 options(bound.items, indexOfText(bound.items, bound.text)));
    }
    case otDBImage: {
        const auto *p = propsAs<TAuDBImageProps>(o);
        if (p)
            e.style += imageFit(p->Stretch, p->Stretch, p->Center);
        return picture(e, bound.pictureUrl);
    }
    case otDBChart:
        // A chart is drawn as a picture that fills its box.
        e.style += QLatin1String("object-fit:fill;");
        return picture(e, bound.pictureUrl);
    case otEdit: {
        const auto *p = propsAs<TAuEditProps>(o);
        if (!p)
            return QString();
        // Edits never size to content, whatever the element holds.
        e.autoSize = false;
        // A password is never sent back to the browser.
        const bool password = p->PasswordChar != 0;
        return QStringLiteral("<input type=\"%1\"%2%3%4%5 value=\"%6\">")
            .arg(password ? QStringLiteral("password\" autocomplete=\"off")
                          : QStringLiteral("text"),
                 e.attributes(QStringLiteral("pw-edit")), valueAttr(tag), disabled(o),
                 maxLength(p->MaxLength), password ? QString() : escaped(p->Text));
    }
    case otCheckBox: {
        const auto *p = propsAs<TAuCheckBoxProps>(o);
        return p ? check(e, p->Caption, p->Checked, false, false) : QString();
    }
    case otRadioButton: {
        const auto *p = propsAs<TAuRadioButtonProps>(o);
        return p ? check(e, p->Caption, p->Checked, true, false) : QString();
    }
    case otListBox: {
        const auto *p = propsAs<TAuListBoxProps>(o);
        if (!p)
            return QString();
        return QStringLiteral("<select size=\"2\"%1%2%3%4>%5</select>")
            .arg(e.attributes(QStringLiteral("pw-list")),
                 p->MultiSelect ? QStringLiteral(" multiple") : QString(), valueAttr(tag),
                 disabled(o), options(p->Items, p->ItemIndex));
    }
    case otComboBox: {
        const auto *p = propsAs<TAuComboBoxProps>(o);
        if (!p)
            return QString();
        // A browser's drop-down always shows a choice: an empty one stands for none.
        return QStringLiteral("<select%1%2%3><option value=\"-1\"%4></option>%5</select>")
            .arg(e.attributes(QStringLiteral("pw-combo")), valueAttr(tag), disabled(o),
                 p->ItemIndex < 0 ? QStringLiteral(" selected") : QString(),
                 options(p->Items, p->ItemIndex));
    }
    default:
        return QString();
    }
}

QByteArray RenderDocument(const PageDocument &page)
{
    // The token and sequence number go into meta tags, which the script reads for each post and
    // copies from every answer. The background is escaped together with its property name, because
    // it sits inside the body's style attribute.
    QString html =
        QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
                       "<meta name=\"pw-token\" content=\"%1\"><meta name=\"pw-seq\" "
                       "content=\"%2\"><title>%3</title>"
                       "<link rel=\"stylesheet\" href=\"/pw/pw.css\">"
                       "<script src=\"/pw/pw.js\" defer></script></head>\n<body style=\"%4\">")
            .arg(escaped(QString::fromLatin1(page.token)), QString::number(page.seq),
                 escaped(page.title), escaped(QStringLiteral("background:") + page.background));
    // The message box's OK button has the id the script uses to remove the box without posting.
    if (!page.messages.isEmpty()) {
        html += QLatin1String("<div id=\"pw-messages\" role=\"alert\">");
        for (const QString &m : page.messages)
            html += QStringLiteral("<p class=\"pw-message\">%1</p>").arg(escaped(m));
        html += QLatin1String("<button type=\"button\" id=\"pw-dismiss\">OK</button></div>");
    }
    // The body is inserted as it is, so it must already be HTML built by RenderObject.
    html += QLatin1String("<main id=\"pw-page\">") + page.body +
            QLatin1String("</main></body></html>\n");
    // Encoded as UTF-8 to match the meta charset declared in the head.
    return html.toUtf8();
}

} // namespace pw::web
