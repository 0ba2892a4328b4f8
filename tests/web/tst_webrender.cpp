/*
 * Checks the HTML that web::RenderObject and web::RenderDocument produce. The first test renders
 * one object of each web type from AddEveryWebType. Each result must hold an ordered list of
 * type-specific fragments, plus the shared id, tag, hint and bounds markup. The second test
 * follows single record settings (cursor, alignment, enable, visibility) into the element. The
 * third covers CSS colour names and the escaped document head.
 */
#include "webfixture.h"

#include "web/webhtml.h"
#include "web/webrender.h"

#include <gtest/gtest.h>

namespace pw::test {

namespace {

// The HTML of each web class: the native control, the object's name, tag,
// hint and bounds, and every text escaped.
TEST(WebRender, EveryWebClassIsANativeControlWithEscapedTexts)
{
    TPageData page;
    AddEveryWebType(page);
    // The escaped form of the fixture's odd text; each text fragment below ends with it, so any
    // raw tag, quote or ampersand fails the match.
    const QString odd = QStringLiteral("&lt;a href=&#39;x&#39;&gt;&amp;&quot;");
    struct Case
    {
        TObjectType type;
        // Each fragment is searched from the end of the previous match, so order matters; an empty
        // list means the object must render to nothing.
        QStringList fragments; // in this order
    } cases[] = {
        {otStandardButton,
         {"<button type=\"button\"", "class=\"pw-o pw-button\"", ">Button " + odd + "</button>"}},
        {otImage, {"<img", "object-fit:fill;", "src=\"data:image/png;base64,iVBOR"}},
        {otSimpleText, {"<div", "font-weight:bold;", ">Label " + odd + "</div>"}},
        {otMemo, {"<textarea", "overflow-y:scroll;", ">Memo line\n" + odd + "</textarea>"}},
        {otBevel, {"<div", "pw-bevel", "></div>"}},
        {otDBQuery, {}},
        {otDBTable, {}},
        {otDBNavigator,
         {"<div", "pw-nav", "data-nav=\"0\" title=\"First\"", "data-nav=\"9\" title=\"Refresh\""}},
        {otDBGrid, {"<div", "pw-grid", "<table", "<th", ">Name " + odd + "</th>", "<tbody>"}},
        {otDBText, {"<div", "pw-label", "></div>"}},
        {otDBEdit, {"<input type=\"text\"", "readonly", "value=\"\">"}},
        {otDBMemo, {"<textarea", "readonly", "></textarea>"}},
        {otDBCheckBox, {"<label", "<input type=\"checkbox\"", "<span>DB check " + odd}},
        {otDBListBox, {"<select", "size=\"2\"", "<option value=\"1\">" + odd + "</option>"}},
        {otDBComboBox, {"<select", "pw-combo", "<option value=\"1\">" + odd + "</option>"}},
        {otDBRadioGroup,
         {"<fieldset", "<legend>Group " + odd + "</legend>",
          "type=\"radio\" name=\"pw-g15\" data-g=\"1\" value=\"1\"", "> " + odd}},
        {otDBLookupListBox, {"<select", "size=\"2\"", "></select>"}},
        {otDBLookupComboBox, {"<select", "pw-combo", "></select>"}},
        {otDBImage, {"<div", "pw-image", "></div>"}},
        {otDBChart, {"<img", "src=\"data:image/png;base64,"}},
        {otEdit, {"<input type=\"text\"", "maxlength=\"40\"", "value=\"Edit " + odd + "\">"}},
        {otCheckBox, {"<label", "<input type=\"checkbox\"", " checked", "<span>Check " + odd}},
        {otRadioButton,
         {"<label", "<input type=\"radio\" name=\"pw-radio\"", "<span>Radio " + odd}},
        {otListBox, {"<select size=\"2\"", "<option value=\"1\" selected>" + odd + "</option>"}},
        {otComboBox,
         {"<select", "<option value=\"-1\"></option>",
          "<option value=\"0\" selected>Alpha</option>"}},
    };
    // The case table follows the order in which AddEveryWebType appends objects, so index i pairs
    // a case with its object; the count check stops a newly added type from going unchecked.
    ASSERT_EQ(std::size(cases), std::size_t(page.PanelObject->Objects.count()));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const TAuObject &o = page.PanelObject->Objects[i];
        ASSERT_EQ(o.ObjectType, cases[i].type) << i;
        web::BoundView bound;
        // A chart takes its picture from the bound view, not from its properties, so the expected
        // img src fragment only appears when pictureUrl is set here.
        if (o.ObjectType == otDBChart)
            bound.pictureUrl = QStringLiteral("data:image/png;base64,AAAA");
        // The index is passed as the tag, which the data-tag check below expects back.
        const QString html = web::RenderObject(o, int(i), bound);
        const std::string what = o.ObjectName.toStdString() + ": " + html.toStdString();
        if (cases[i].fragments.isEmpty()) {
            EXPECT_TRUE(html.isEmpty()) << what;
            continue;
        }
        EXPECT_TRUE(html.contains(
            QStringLiteral("id=\"%1\" data-tag=\"%2\"").arg(o.ObjectName, QString::number(i))))
            << what;
        EXPECT_TRUE(html.contains(QStringLiteral("title=\"Hint of ") + o.ObjectName)) << what;
        // For the first cell (left 8, top 8, default size 120 x 24) this expects
        // "left:8px;top:8px;width:120px;height:24px;".
        EXPECT_TRUE(html.contains(QStringLiteral("left:%1px;top:%2px;width:%3px;height:%4px;")
                                      .arg(o.Left)
                                      .arg(o.Top)
                                      .arg(o.Width)
                                      .arg(o.Height)))
            << what;
        qsizetype at = 0;
        for (const QString &fragment : cases[i].fragments) {
            const qsizetype found = html.indexOf(fragment, at);
            EXPECT_GE(found, 0) << what << "\n  missing: " << fragment.toStdString();
            // A missing fragment leaves the search start where it was, so later fragments are
            // still checked.
            if (found >= 0)
                at = found + fragment.size();
        }
        // The odd text holds an anchor tag, so finding one here means some text reached the HTML
        // unescaped.
        EXPECT_FALSE(html.contains(QLatin1String("<a href"))) << what;
    }
}

TEST(WebRender, RecordSettingsReachTheElement)
{
    TPageData page;
    // The double quote in the name checks escaping inside the id attribute.
    webObject(page, otStandardButton, QStringLiteral("B\"1"));
    TAuObject &o = lastObject(page);
    o.Cursor = -21;
    // Top alignment replaces left and width with left:0;top:0;right:0 and keeps the default height
    // of 24.
    o.Align = alTop;
    o.Enable = false;
    const QString html = web::RenderObject(o, 3, web::BoundView());
    EXPECT_TRUE(html.contains(QLatin1String("id=\"B&quot;1\" data-tag=\"3\"")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("left:0;top:0;right:0;height:24px;cursor:pointer;")));
    EXPECT_TRUE(html.contains(QLatin1String(" disabled>")));
    o.Visible = false;
    // An invisible object renders to an empty string rather than a hidden element.
    EXPECT_TRUE(web::RenderObject(o, 3, web::BoundView()).isEmpty());
}

TEST(WebRender, ColoursAndDocument)
{
    EXPECT_EQ(web::CssColor(clRed), QStringLiteral("#ff0000"));
    EXPECT_EQ(web::CssColor(clNone), QStringLiteral("transparent"));
    EXPECT_EQ(web::CssColor(clWindow), QStringLiteral("#ffffff"));
    web::PageDocument doc;
    // A title that tries to close the title element and open a script must come out escaped, and
    // no raw script tag may appear anywhere in the document.
    doc.title = QStringLiteral("</title><script>");
    doc.token = "abc";
    doc.seq = 7;
    const QString html = QString::fromUtf8(web::RenderDocument(doc));
    EXPECT_TRUE(html.contains(QLatin1String("<meta name=\"pw-seq\" content=\"7\">")));
    EXPECT_TRUE(html.contains(QLatin1String("<title>&lt;/title&gt;&lt;script&gt;</title>")));
    EXPECT_FALSE(html.contains(QLatin1String("<script>")));
}

} // namespace

} // namespace pw::test
