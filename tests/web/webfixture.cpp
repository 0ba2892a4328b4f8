/*
 * Builds the page that the render test checks: one object of each web type laid out on a grid,
 * each with a hint and texts that HTML must escape. smallPicture supplies PNG data for the image
 * object. Objects are appended in the order of tst_webrender's case table, so reordering them here
 * breaks that test's type checks.
 */
#include "webfixture.h"

#include "objects/props/basicprops.h"
#include "objects/props/dataawareprops.h"
#include "objects/props/inputprops.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace pw::test {

namespace {

// Draws a 64 x 40 red-to-blue gradient and stores it in the picture as PNG bytes, named by
// ClassName.
TPicture smallPicture()
{
    QImage image(64, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 64, 40);
    gradient.setColorAt(0, Qt::red);
    gradient.setColorAt(1, Qt::blue);
    painter.fillRect(image.rect(), gradient);
    // Ends painting before the image is saved, so the saved bytes hold the finished drawing.
    painter.end();
    TPicture picture;
    picture.ClassName = QStringLiteral("TPngImage");
    // The buffer writes straight into picture.Data, so the PNG bytes end up in the returned
    // picture.
    QBuffer buffer(&picture.Data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return picture;
}

} // namespace

void AddEveryWebType(TPageData &page)
{
    // A tag, single and double quotes and an ampersand; each caption, item or title below includes
    // it.
    const QString odd = QStringLiteral("<a href='x'>&\"");
    int cell = 0;
    // Places each object on a four-column grid of 170 by 90 pixel cells and sets its hint. For
    // example, cell 5 is column 1, row 1, giving left 178 and top 98.
    auto at = [&](TObjectType type, const QString &name) -> TAuObject & {
        webObject(page, type, name, 8 + (cell % 4) * 170, 8 + (cell / 4) * 90);
        ++cell;
        TAuObject &o = lastObject(page);
        o.Hint = QStringLiteral("Hint of ") + name;
        return o;
    };
    auto props = [](TAuObject &o) -> TObjectProps & { return *o.Properties; };

    // A reference dynamic_cast throws std::bad_cast if the created properties are not of the named
    // class.
    dynamic_cast<TAuStandardButtonProps &>(props(at(otStandardButton, QStringLiteral("Button1"))))
        .Caption = QStringLiteral("Button ") + odd;
    {
        TAuObject &o = at(otImage, QStringLiteral("Image1"));
        o.Height = 40;
        auto &p = dynamic_cast<TAuImageProps &>(props(o));
        p.Picture = smallPicture();
        p.Stretch = true;
    }
    {
        auto &p =
            dynamic_cast<TAuSimpleTextProps &>(props(at(otSimpleText, QStringLiteral("Label1"))));
        p.Caption = QStringLiteral("Label ") + odd;
        p.Font.Style = TFont::fsBold;
    }
    {
        TAuObject &o = at(otMemo, QStringLiteral("Memo1"));
        o.Height = 60;
        dynamic_cast<TAuMemoProps &>(props(o)).Lines = {QStringLiteral("Memo line"), odd};
    }
    at(otBevel, QStringLiteral("Bevel1"));
    // No settings are given to the query and table objects; the render test expects them to
    // produce no HTML.
    at(otDBQuery, QStringLiteral("DBQuery1"));
    at(otDBTable, QStringLiteral("DBTable1"));
    at(otDBNavigator, QStringLiteral("DBNavigator1")).Width = 160;
    {
        TAuObject &o = at(otDBGrid, QStringLiteral("DBGrid1"));
        o.Height = 60;
        auto &p = dynamic_cast<TAuDBGridProps &>(props(o));
        TGridColumn column;
        column.FieldName = QStringLiteral("Name");
        column.TitleCaption = QStringLiteral("Name ") + odd;
        p.Columns.append(column);
    }
    at(otDBText, QStringLiteral("DBText1"));
    at(otDBEdit, QStringLiteral("DBEdit1"));
    at(otDBMemo, QStringLiteral("DBMemo1")).Height = 60;
    dynamic_cast<TAuDBCheckBoxProps &>(props(at(otDBCheckBox, QStringLiteral("DBCheckBox1"))))
        .Caption = QStringLiteral("DB check ") + odd;
    {
        TAuObject &o = at(otDBListBox, QStringLiteral("DBListBox1"));
        o.Height = 60;
        dynamic_cast<TAuDBListBoxProps &>(props(o)).Items = {QStringLiteral("One"), odd};
    }
    dynamic_cast<TAuDBComboBoxProps &>(props(at(otDBComboBox, QStringLiteral("DBComboBox1"))))
        .Items = {QStringLiteral("One"), odd};
    {
        TAuObject &o = at(otDBRadioGroup, QStringLiteral("DBRadioGroup1"));
        o.Height = 80;
        auto &p = dynamic_cast<TAuDBRadioGroupProps &>(props(o));
        p.Caption = QStringLiteral("Group ") + odd;
        p.Items = {QStringLiteral("First"), odd};
    }
    at(otDBLookupListBox, QStringLiteral("DBLookupListBox1")).Height = 60;
    at(otDBLookupComboBox, QStringLiteral("DBLookupComboBox1"));
    at(otDBImage, QStringLiteral("DBImage1")).Height = 60;
    {
        TAuObject &o = at(otDBChart, QStringLiteral("DBChart1"));
        o.Width = 160;
        o.Height = 80;
    }
    {
        auto &p = dynamic_cast<TAuEditProps &>(props(at(otEdit, QStringLiteral("Edit1"))));
        p.Text = QStringLiteral("Edit ") + odd;
        p.MaxLength = 40;
    }
    {
        auto &p =
            dynamic_cast<TAuCheckBoxProps &>(props(at(otCheckBox, QStringLiteral("CheckBox1"))));
        p.Caption = QStringLiteral("Check ") + odd;
        // The render test expects this to appear as a checked attribute.
        p.Checked = true;
    }
    dynamic_cast<TAuRadioButtonProps &>(props(at(otRadioButton, QStringLiteral("RadioButton1"))))
        .Caption = QStringLiteral("Radio ") + odd;
    {
        TAuObject &o = at(otListBox, QStringLiteral("ListBox1"));
        o.Height = 60;
        auto &p = dynamic_cast<TAuListBoxProps &>(props(o));
        p.Items = {QStringLiteral("Alpha"), odd, QStringLiteral("Gamma")};
        // Index 1 selects the odd item, which the render test expects as the selected option with
        // value 1.
        p.ItemIndex = 1;
    }
    {
        auto &p =
            dynamic_cast<TAuComboBoxProps &>(props(at(otComboBox, QStringLiteral("ComboBox1"))));
        p.Items = {QStringLiteral("Alpha"), odd};
        // Index 0 selects Alpha, which follows an empty option with value -1 in the rendered combo
        // box.
        p.ItemIndex = 0;
    }
}

} // namespace pw::test
