// The methods of the placed objects, called as the executor calls them on a
// page the page host built: values in and out, the objects the views hand
// out, files, and values that must leave the object as it was.

#include "engine/executor.h"
#include "engine/testhost.h"
#include "host/autorunform.h"
#include "methods/catalog.h"
#include "methods/methodfont.h"
#include "methods/objectregistry.h"
#include "model/appstate.h"
#include "objects/props/basicprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/listprops.h"
#include "objects/props/objectcodec.h"
#include "objects/widgets/effectwidgets.h"
#include "objects/widgets/imagelist.h"
#include "objects/widgets/inputwidgets.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/widgetmethods.h"
#include "platform/messagebox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace pw;
using namespace pw::test;

// The walk loads a PDF and a sound: the PDF library keeps some of a
// document's load state, the view's kinetic scroller its gesture recogniser,
// and the sound server's client its connection attempt, past their owners.
extern "C" const char *__lsan_default_suppressions()
{
    // LeakSanitizer reads one pattern per line. A leak whose stack names any of these libraries or
    // functions is not reported.
    return "leak:libQt6Pdf.so\nleak:QScroller::grabGesture\nleak:libpulse.so\n";
}

namespace {

// Appends a child with the same bounds for every object (8, 8, 120 × 60) and the default
// properties of its type. Later checks rely on these numbers, such as the refused height staying
// 60 and the top staying 8.
TAuObject &addObject(TAuObject &parent, TObjectType type, const QString &name)
{
    TAuObject &o = parent.Objects.append();
    o.ObjectType = type;
    o.ObjectName = name;
    o.Left = 8;
    o.Top = 8;
    o.Width = 120;
    o.Height = 60;
    o.Properties = ObjectCodec().create(type);
    return o;
}

// Wraps the text in single quotes so the argument line is read as a string literal. This is how
// paths reach LoadFromFile and SaveToFile.
QString quoted(const QString &text)
{
    return u'\'' + text + u'\'';
}

} // namespace

// Qt Test runs each private slot as a test on one instance, calling init before and cleanup after
// each. So m_dir is one folder shared by all tests, and files written by earlier slots stay in it.
class TestWidgetMethods : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valuesInAndOut_data();
    void valuesInAndOut();
    void valuesThatLeaveTheObjectAsItWas_data();
    void valuesThatLeaveTheObjectAsItWas();
    void propertiesWithAlignCursorAndBounds();
    void objectOfAnotherClassOrGone();
    void memoLinesAndFiles();
    void imageFilesKeepTheirBytes();
    void itemsLists_data();
    void itemsLists();
    void treeNodesAsObjects();
    void listItemsAsObjects();
    void intervalsOfZeroStopFiring();
    void webCallsGoToTheWebHandler();
    void catalogWalkOverEveryType();
    void clickListClickingItsOwnButton();

private:
    // Calls the method on the named object with the argument lines (the
    // object itself comes first, as the executor passes it).
    void call(const QString &object, const QString &method, const QStringList &lines = {});
    // Passes the variable's name in place of self and sets no instance. The family given, not the
    // type of what the variable holds, decides which method runs.
    void callOnVariable(const QString &variable, int family, const QString &method,
                        const QStringList &lines = {});
    // For families with no object, the lines are the arguments alone.
    void callSystem(int family, const QString &method, const QStringList &lines);
    // The name must belong to one of the page's objects, because the lookup result is dereferenced
    // without a check.
    TAuObject &object(const QString &name) { return *m_page->GetAuObjectFromName(name); }
    template <class W> W *widget(const QString &name)
    {
        // Null when the control is not a W.
        return dynamic_cast<W *>(object(name).ObjectControl.data());
    }
    TVariable &var(const QString &name) { return (*m_scopes)[name]; }
    QString text(const QString &name) { return var(name).StringValue; }
    int integer(const QString &name) { return var(name).IntValue; }
    // Clears the value and marks the variable nil. A getter that writes nothing then leaves vtNil
    // rather than a value from an earlier call.
    void reset(const QString &name) { var(name).clearValue(), var(name).VarType = vtNil; }

    // Built in init, reset in cleanup, and replaced by catalogWalkOverEveryType.
    std::unique_ptr<TAutoRunForm> m_page;
    // Holds the declared variables, the locals each call writes into, and the host whose errors
    // list collects what the methods report.
    std::unique_ptr<Scopes> m_scopes;
    QTemporaryDir m_dir;
};

// Each test starts from an empty project in run mode with a restarted executor session. Then a
// page is built whose root panel holds one object of each listed type under a fixed name.
void TestWidgetMethods::init()
{
    AppState &s = App();
    s.Project = TAutoRunProject();
    s.Project.AppScriptType = apstScript;
    s.IsDesigner = false;
    PageExecutor().session().restart();

    TPageData page;
    // The root panel gets its own panel properties before the children are added to it.
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    TAuObject &root = *page.PanelObject;
    // Tree2 is a second tree, so a node can be offered to a tree it does not belong to.
    for (const auto &[type, name] : std::initializer_list<std::pair<TObjectType, const char *>>{
             {otPanel, "Panel1"},
             {otStandardButton, "Button1"},
             {otSimpleText, "Label1"},
             {otImage, "Image1"},
             {otMemo, "Memo1"},
             {otRichText, "Rich1"},
             {otDBListBox, "DBList1"},
             {otDBRadioGroup, "DBRadio1"},
             {otEdit, "Edit1"},
             {otMaskEdit, "MaskEdit1"},
             {otCheckBox, "CheckBox1"},
             {otRadioButton, "Radio1"},
             {otListBox, "ListBox1"},
             {otComboBox, "Combo1"},
             {otSpinEdit, "Spin1"},
             {otDateTimePicker, "Picker1"},
             {otColorBox, "Colors1"},
             {otTrackBar, "Track1"},
             {otProgressBar, "Progress1"},
             {otScrollBar, "Scroll1"},
             {otMonthCalendar, "Calendar1"},
             {otTreeView, "Tree1"},
             {otTreeView, "Tree2"},
             {otListView, "List1"},
             {otTimer, "Timer1"},
             {otImageList, "Images1"},
             {otLabel, "Fade1"},
             {otText, "Text1"},
             {otNote, "Note1"},
             {otSlideShow, "Slides1"},
         })
        addObject(root, type, QString::fromLatin1(name));
    m_page = std::make_unique<TAutoRunForm>(App(), PageExecutor());
    m_page->LoadPageData(std::move(page), false);
    // Declarations are name:type=initial value, separated by semicolons. n1, n2, n3 and other
    // start nil and receive tree nodes and list items from the calls.
    m_scopes = std::make_unique<Scopes>(
        apstScript, QStringLiteral("r:n; s:s=; i:i=0; b:b=0; d:d=0; c:c=0; f:f=0; o:o=nil; "
                                   "n1:o=nil; n2:o=nil; n3:o=nil; other:o=nil"));
    QVERIFY(m_dir.isValid());
}

// The page goes first, then the variables. The project is emptied so the next init starts from
// nothing.
void TestWidgetMethods::cleanup()
{
    m_page.reset();
    m_scopes.reset();
    App().Project = TAutoRunProject();
}

// The argument text is self followed by the lines, joined by CRLF: Edit1, SetText, 'hello' gives
// self\r\n'hello'. The instance is the object together with the page's state for it, and results
// go into the scopes' locals.
void TestWidgetMethods::call(const QString &name, const QString &method, const QStringList &lines)
{
    TAuObject &o = object(name);
    MethodCall c;
    c.familyCode = o.ObjectType;
    c.methodName = method;
    c.argumentText = (QStringList{QStringLiteral("self")} + lines).join(QStringLiteral("\r\n"));
    c.instance = MethodTarget::object(o, m_page->objectState(o));
    c.hasInstance = true;
    c.locals = &m_scopes->locals;
    // The executor's invoker runs the call, and any error it reports lands in
    // m_scopes->host.errors.
    PageExecutor().methodInvoker()->invoke(m_scopes->host, c);
}

void TestWidgetMethods::callOnVariable(const QString &variable, int family, const QString &method,
                                       const QStringList &lines)
{
    MethodCall c;
    c.familyCode = family;
    c.methodName = method;
    // The first line is the variable itself, for example n2\r\n'child'\r\n2.
    c.argumentText = (QStringList{variable} + lines).join(QStringLiteral("\r\n"));
    c.locals = &m_scopes->locals;
    PageExecutor().methodInvoker()->invoke(m_scopes->host, c);
}

void TestWidgetMethods::callSystem(int family, const QString &method, const QStringList &lines)
{
    MethodCall c;
    c.familyCode = family;
    c.methodName = method;
    // There is no object line at all, only the arguments.
    c.argumentText = lines.join(QStringLiteral("\r\n"));
    c.locals = &m_scopes->locals;
    PageExecutor().methodInvoker()->invoke(m_scopes->host, c);
}

// Each row sets a value through one method and reads it back through another
// into the untyped variable r, whose description is compared.
void TestWidgetMethods::valuesInAndOut_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("getter");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *tag, const char *object, const char *setter, const char *value,
                        const char *getter, const char *expected) {
        QTest::newRow(tag) << object << setter << value << getter << expected;
    };
    row("edit", "Edit1", "SetText", "'hello'", "GetText", "/s:hello");
    row("mask edit", "MaskEdit1", "SetText", "'12'", "GetText", "/s:12");
    row("button", "Button1", "SetCaption", "'Go'", "GetCaption", "/s:Go");
    row("label", "Label1", "SetCaption", "'Name:'", "GetCaption", "/s:Name:");
    // A true boolean is stored and described as -1, and a false one as 0.
    row("check box", "CheckBox1", "SetValue", "true", "GetValue", "/b:-1");
    row("check caption", "CheckBox1", "SetCaption", "'Agree'", "GetCaption", "/s:Agree");
    // Upper-case TRUE is read the same as true.
    row("radio", "Radio1", "SetValue", "TRUE", "GetValue", "/b:-1");
    row("spin", "Spin1", "SetValue", "42", "GetValue", "/i:42");
    row("picker", "Picker1", "SetDateTime", "45000.5", "GetDateTime", "/d:45000.5");
    row("calendar", "Calendar1", "SetDate", "45001", "GetDate", "/d:45001");
    row("colour box", "Colors1", "SetSelectedColor", "255", "GetSelectedColor", "/c:255");
    // A colour that is none of the box's entries is still kept and returned.
    row("colour outside the list", "Colors1", "SetSelectedColor", "1193046", "GetSelectedColor",
        "/c:1193046");
    row("track bar", "Track1", "SetPosition", "7", "GetPosition", "/i:7");
    row("progress bar", "Progress1", "SetPosition", "60", "GetPosition", "/i:60");
    row("scroll bar", "Scroll1", "SetPosition", "30", "GetPosition", "/i:30");
    row("memo", "Memo1", "SetText", "'lines'", "GetText", "/s:lines");
    // The rich text takes RTF, and GetText returns its plain text, so the bold group reads back as
    // bold text.
    row("rich text", "Rich1", "SetText", "'{\\rtf1 bold {\\b text}}'", "GetText", "/s:bold text");
    row("fade label", "Fade1", "SetCaption", "'Hi'", "GetCaption", "/s:Hi");
    row("text", "Text1", "SetText", "'Big'", "GetText", "/s:Big");
    row("note alpha", "Note1", "SetAlpha", "40", "GetAlpha", "/i:40");
    row("timer interval", "Timer1", "SetInterval", "250", "GetInterval", "/i:250");
    row("timer enabled", "Timer1", "SetEnabled", "false", "GetEnabled", "/b:0");
    row("panel colour", "Panel1", "SetBackColor", "65280", "GetBackColor", "/c:65280");
}

void TestWidgetMethods::valuesInAndOut()
{
    QFETCH(QString, object);
    QFETCH(QString, setter);
    QFETCH(QString, value);
    QFETCH(QString, getter);
    QFETCH(QString, expected);
    call(object, setter, {value});
    call(object, getter, {QStringLiteral("r")});
    // describe prints the name, a type tag and the value, so the spin row expects r/i:42.
    QCOMPARE(m_scopes->describe(var("r")), u'r' + expected);
    // No row may report an error.
    QCOMPARE(m_scopes->host.errors, QStringList());
}

// Not-a-number and absurd dates, positions outside the range, negative and
// huge sizes: the object keeps its value, and nothing is undefined.
void TestWidgetMethods::valuesThatLeaveTheObjectAsItWas_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("setter");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("getter");
    const auto row = [](const char *tag, const char *object, const char *setter, const char *good,
                        const char *bad, const char *getter) {
        QTest::newRow(tag) << object << setter << good << bad << getter;
    };
    row("picker NaN", "Picker1", "SetDateTime", "45000", "nan", "GetDateTime");
    row("picker 1e300", "Picker1", "SetDateTime", "45000", "1e300", "GetDateTime");
    row("picker -1e300", "Picker1", "SetDateTime", "45000", "-1e300", "GetDateTime");
    row("calendar inf", "Calendar1", "SetDate", "45000", "inf", "GetDate");
    row("track bar past the end", "Track1", "SetPosition", "3", "100000", "GetPosition");
    row("progress bar negative", "Progress1", "SetPosition", "3", "-5", "GetPosition");
    row("scroll bar huge", "Scroll1", "SetPosition", "3", "2147483647", "GetPosition");
    row("alpha past 100", "Note1", "SetAlpha", "30", "1000", "GetAlpha");
    row("alpha negative", "Note1", "SetAlpha", "30", "-1", "GetAlpha");
}

void TestWidgetMethods::valuesThatLeaveTheObjectAsItWas()
{
    QFETCH(QString, object);
    QFETCH(QString, setter);
    QFETCH(QString, good);
    QFETCH(QString, bad);
    QFETCH(QString, getter);
    // The good value is set first, so the object has a known value to keep.
    call(object, setter, {good});
    call(object, getter, {QStringLiteral("r")});
    const QString before = m_scopes->describe(var("r"));
    if (setter.contains(QLatin1String("Date"))) {
        // A variable carries the value a literal cannot spell.
        var("f").VarType = vtDateTime;
        var("f").FloatValue = bad == QLatin1String("nan")   ? std::nan("")
                              : bad == QLatin1String("inf") ? HUGE_VAL
                                                            : bad.toDouble();
        call(object, setter, {QStringLiteral("f")});
    } else {
        call(object, setter, {bad});
    }
    // r is emptied, so a getter that writes nothing cannot pass by leaving the earlier description
    // in place.
    reset(QStringLiteral("r"));
    call(object, getter, {QStringLiteral("r")});
    QCOMPARE(m_scopes->describe(var("r")), before);
}

void TestWidgetMethods::propertiesWithAlignCursorAndBounds()
{
    // ~ omits an argument and leaves that property unchanged. The checks below read back the
    // caption OK, colour 255, align Bottom, cursor HandPoint, left edge 20 and the refused height
    // -4.
    call("Button1", "SetProperties",
         {"'OK'", "~", "255", "true", "~", "false", "~", "'Bottom'", "~", "~", "~", "'HandPoint'",
          "'Press me'", "~", "20", "~", "~", "-4"});
    auto *button = widget<QWidget>("Button1");
    // Left becomes 20, and top stays at the 8 that addObject gave.
    QCOMPARE(button->geometry().topLeft(), QPoint(20, 8));
    QCOMPARE(button->height(), 60); // a negative height is refused
    QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(object("Button1").Align, alBottom);

    // The getter's slots mirror the setter's: s gets the caption, o the font object, c the colour,
    // b the fourth value, r the cursor name and i the left edge.
    call("Button1", "GetProperties",
         {"s", "o", "c", "b", "~", "~", "~", "~", "~", "~", "~", "r", "~", "~", "i"});
    QCOMPARE(text("s"), "OK");
    QCOMPARE(integer("c"), 255);
    QCOMPARE(var("b").IntValue, -1);
    QCOMPARE(text("r"), "HandPoint");
    QCOMPARE(integer("i"), 20);

    // The font object works with the Font family's data and dies with the button.
    void *font = var("o").PointerValue;
    // find maps the pointer held in o back to its font data. Its colour 255 is the one the setter
    // passed.
    MethodFont *data = MethodFont::find(font);
    QVERIFY(data);
    QCOMPARE(data->font().Color, 255);
    TFont changed = data->font();
    changed.Size = 20;
    // Setting the data's font applies it to the button, so size 20 gives a 20-point font.
    data->setFont(changed);
    QCOMPARE(button->font().pointSize(), 20);

    reset("r");
    // The fourth and fifth arguments come back as the label's horizontal and vertical alignment.
    call("Label1", "SetProperties",
         {"'Total'", "~", "~", "'Center'", "'Bottom'", "~", "false", "~", "'Client'"});
    call("Label1", "GetProperties", {"~", "~", "~", "r"});
    QCOMPARE(text("r"), "Center");
    QCOMPARE(widget<QLabel>("Label1")->alignment(), Qt::AlignHCenter | Qt::AlignBottom);
    QCOMPARE(widget<QLabel>("Label1")->text(), "Total");

    // ~ keeps the left edge at 8. Top moves to 40 and width to 300, and the height 2147483647 is
    // refused, which leaves QRect(8, 40, 300, 60).
    call("Panel1", "SetBounds", {"~", "40", "300", "2147483647"});
    QCOMPARE(widget<QWidget>("Panel1")->geometry(), QRect(8, 40, 300, 60));
    // Font name Serif, size 14 and a true fourth value. The getter returns them in the same
    // positions.
    call("Panel1", "SetFontProperties", {"'Serif'", "~", "14", "true"});
    call("Panel1", "GetFontProperties", {"s", "~", "i", "b"});
    QCOMPARE(text("s"), "Serif");
    QCOMPARE(integer("i"), 14);
    QCOMPARE(var("b").IntValue, -1);
    QCOMPARE(m_scopes->host.errors, QStringList());

    // Closing the page destroys the button, and the font object goes with it, so the pointer is no
    // longer found.
    m_page.reset();
    QVERIFY(!FindMethodObject(font, MethodObjectKind::Font));
}

void TestWidgetMethods::objectOfAnotherClassOrGone()
{
    // The label's widget in a variable, given to the button's family.
    var("o").VarType = vtPointer;
    // The variable holds a reference to the label's widget, not to its object record.
    SetObjectReference(var("o"), object("Label1").ObjectControl.data());
    // The button family refuses the label with an error and the label family changes it. The edit
    // family leaves it unchanged and, as the errors list shows, reports nothing.
    callOnVariable("o", otStandardButton, "SetCaption", {"'x'"});
    callOnVariable("o", otSimpleText, "SetCaption", {"'y'"});
    callOnVariable("o", otEdit, "SetText", {"'z'"}); // another class: nothing
    QCOMPARE(widget<QLabel>("Label1")->text(), "y");
    QCOMPARE(m_scopes->host.errors, QStringList{"The object is not button object."});

    // After its page closes the value is stale: no label any more, and
    // nothing of the freed widget is read.
    m_page.reset();
    // Earlier errors are cleared, so only the stale calls count.
    m_scopes->host.errors.clear();
    callOnVariable("o", otSimpleText, "SetCaption", {"'gone'"});
    callOnVariable("o", otSimpleText, "GetCaption", {"s"});
    callOnVariable("o", otEdit, "GetText", {"s"});
    // s keeps its empty initial value, because GetCaption on the stale reference writes nothing.
    QCOMPARE(text("s"), "");
    // Both label-family calls report the label error, and the edit family's GetText adds none.
    QCOMPARE(m_scopes->host.errors, QStringList(2, "The object is not label object."));
}

void TestWidgetMethods::memoLinesAndFiles()
{
    // SetText splits on CRLF into one and two, and AddLine appends three. Index 7 does not exist,
    // and deleting index 0 removes one, leaving two and three.
    var("s").StringValue = QStringLiteral("one\r\ntwo");
    call("Memo1", "SetText", {"s"});
    call("Memo1", "AddLine", {"'three'"});
    call("Memo1", "DeleteLine", {"7"}); // out of range: nothing
    call("Memo1", "DeleteLine", {"0"});
    call("Memo1", "GetLineCount", {"i"});
    call("Memo1", "GetLine", {"s", "1"});
    QCOMPARE(integer("i"), 2);
    QCOMPARE(text("s"), "three");

    // The old file is longer than the saved text, so any bytes left past the new end would show in
    // the comparison.
    const QString file = m_dir.filePath("memo.txt");
    QFile old(file);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("previous content that is longer than the new one\n");
    old.close();
    call("Memo1", "SaveToFile", {quoted(file)});
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // Every saved line ends with CRLF, the last one included.
    QCOMPARE(saved.readAll(), QByteArray("two\r\nthree\r\n"));
    // No other file sits in the folder. This relies on earlier slots writing nothing into m_dir
    // and on text.rtf being written only further down.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"memo.txt"});

    call("Memo1", "Clear");
    call("Memo1", "LoadFromFile", {quoted(file)});
    call("Memo1", "GetText", {"s"});
    // Loading drops the final line break, so the text reads two\r\nthree.
    QCOMPARE(text("s"), "two\r\nthree");

    // Rich text goes to its file as RTF and comes back from it.
    const QString rtf = m_dir.filePath("text.rtf");
    call("Rich1", "SetText", {"'{\\rtf1 bold {\\b text}}'"});
    call("Rich1", "SaveToFile", {quoted(rtf)});
    call("Rich1", "SetText", {"'plain'"});
    call("Rich1", "LoadFromFile", {quoted(rtf)});
    call("Rich1", "GetText", {"s"});
    QCOMPARE(text("s"), "bold text");

    // A folder, a missing file, a missing folder to write into: an error,
    // the memo and the file as they were.
    call("Memo1", "LoadFromFile", {quoted(m_dir.path())});
    call("Memo1", "LoadFromFile", {quoted(m_dir.filePath("none.txt"))});
    call("Memo1", "SaveToFile", {quoted(m_dir.filePath("no/such/memo.txt"))});
    call("Memo1", "GetText", {"s"});
    // After three refused calls, the memo still holds what it loaded.
    QCOMPARE(text("s"), "two\r\nthree");
    QCOMPARE(m_scopes->host.errors, QStringList({"Failed to read file.", "Failed to read file.",
                                                 "Failed to write file."}));
}

void TestWidgetMethods::imageFilesKeepTheirBytes()
{
    // A PNG with a text chunk: a new encoding would drop it.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    image.setText(QStringLiteral("Comment"), QStringLiteral("kept"));
    const QString source = m_dir.filePath("red.png");
    QVERIFY(image.save(source, "PNG"));
    QFile in(source);
    QVERIFY(in.open(QIODevice::ReadOnly));
    const QByteArray bytes = in.readAll();

    // Loading keeps the file's own bytes and records the picture class as TPngImage.
    call("Image1", "LoadFromFile", {quoted(source)});
    auto &props = static_cast<TAuImageProps &>(*object("Image1").Properties);
    QCOMPARE(props.Picture.ClassName, "TPngImage");
    const QString copy = m_dir.filePath("copy.png");
    call("Image1", "SaveToFile", {quoted(copy)});
    QFile out(copy);
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The saved copy must match the source byte for byte.
    QCOMPARE(out.readAll(), bytes);

    // A damaged picture and a folder are refused; the picture stays.
    const QString damaged = m_dir.filePath("damaged.png");
    QFile bad(damaged);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    // The first 40 bytes cut the PNG short.
    bad.write(bytes.left(40));
    bad.close();
    call("Image1", "LoadFromFile", {quoted(damaged)});
    call("Image1", "LoadFromFile", {quoted(m_dir.path())});
    // Picture.Data still holds the bytes of red.png.
    QCOMPARE(props.Picture.Data, bytes);
    QCOMPARE(m_scopes->host.errors, QStringList({"Failed to read file.", "Failed to read file."}));
}

void TestWidgetMethods::itemsLists_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("selects"); // the family has the selection methods
    QTest::newRow("list box") << "ListBox1" << true;
    QTest::newRow("combo box") << "Combo1" << true;
    QTest::newRow("data list box") << "DBList1" << false;
    QTest::newRow("data radio group") << "DBRadio1" << false;
}

void TestWidgetMethods::itemsLists()
{
    QFETCH(QString, object);
    // The trailing CRLF adds no empty item: after adding d and deleting index 0, the count is 3
    // (b, c, d).
    var("s").StringValue = QStringLiteral("a\r\nb\r\nc\r\n");
    call(object, "SetItemsText", {"s"});
    call(object, "AddItem", {"'d'"});
    call(object, "DeleteItem", {"9"}); // out of range: nothing
    call(object, "DeleteItem", {"0"});
    call(object, "GetItemCount", {"i"});
    QCOMPARE(integer("i"), 3);
    // Index 2 of b, c, d is d.
    call(object, "GetItem", {"s", "2"});
    QCOMPARE(text("s"), "d");
    call(object, "GetItemsText", {"s"});
    // GetItemsText ends every item with CRLF, the last one too.
    QCOMPARE(text("s"), "b\r\nc\r\nd\r\n");
    QFETCH(bool, selects);
    // The data families have no selection methods, so their rows stop after clearing.
    if (!selects) {
        call(object, "ClearItems");
        call(object, "GetItemCount", {"i"});
        QCOMPARE(integer("i"), 0);
        return;
    }
    // Selecting index 1 of b, c, d makes the text c.
    call(object, "SetItemIndex", {"1"});
    call(object, "GetText", {"s"});
    call(object, "GetItemIndex", {"i"});
    QCOMPARE(text("s"), "c");
    QCOMPARE(integer("i"), 1);
    call(object, "SetItemIndex", {"5"}); // past the end: the selection stays
    call(object, "GetItemIndex", {"i"});
    QCOMPARE(integer("i"), 1);
    // -1 clears the selection and reads back as -1.
    call(object, "SetItemIndex", {"-1"});
    call(object, "GetItemIndex", {"i"});
    QCOMPARE(integer("i"), -1);
    call(object, "ClearItems");
    call(object, "GetItemCount", {"i"});
    QCOMPARE(integer("i"), 0);
}

void TestWidgetMethods::treeNodesAsObjects()
{
    // ~ as the parent adds a top-level node. n1 and n3 are top-level, n2 is n1's child, and each
    // node's object goes into the named variable.
    call("Tree1", "AddNode", {"~", "n1"});
    call("Tree1", "AddNode", {"n1", "n2"});
    call("Tree1", "AddNode", {"~", "n3"});
    var("s").StringValue = QStringLiteral("payload");
    // Sets n2's text to child, its second value to 2, and its data to the string held in s.
    callOnVariable("n2", mfTreeNode, "SetProperties", {"'child'", "2", "~", "s"});

    struct Case
    {
        const char *node, *method;
        int expected;
    };
    // Worked through n1 (with child n2), then n3. n2 is at level 1, n1 has one child, and n3 is
    // the second top-level node. Counting all nodes in the order n1, n2, n3 gives n3 absolute
    // index 2 and n2 absolute index 1.
    for (const Case c :
         {Case{"n2", "GetLevel", 1}, Case{"n1", "GetChildCount", 1}, Case{"n3", "GetIndex", 1},
          Case{"n3", "GetAbsoluteIndex", 2}, Case{"n2", "GetAbsoluteIndex", 1}}) {
        reset("r");
        callOnVariable(c.node, mfTreeNode, c.method, {"r"});
        QCOMPARE(var("r").IntValue, c.expected);
    }
    call("Tree1", "GetCount", {"i"});
    QCOMPARE(integer("i"), 3);
    reset("r");
    callOnVariable("n2", mfTreeNode, "GetProperties", {"r", "i", "~", "~"});
    QCOMPARE(text("r"), "child");
    QCOMPARE(integer("i"), 2);
    // GetNode takes the absolute index, so 1 gives n2's node.
    call("Tree1", "GetNode", {"1", "o"});
    QCOMPARE(var("o").PointerValue, var("n2").PointerValue);
    // s is emptied and given the string type before it takes the node's data.
    reset("s"), var("s").VarType = vtString;
    callOnVariable("o", mfTreeNode, "GetProperties", {"~", "~", "~", "s"});
    QCOMPARE(text("s"), "payload");

    // A node of another tree is no parent here.
    call("Tree2", "AddNode", {"~", "other"});
    reset("r");
    // The other tree's node is refused as a parent, and Tree1 keeps its 3 nodes.
    call("Tree1", "AddNode", {"other", "r"});
    call("Tree1", "GetCount", {"i"});
    QCOMPARE(integer("i"), 3);

    // Deleting a parent takes its child; both values go stale.
    callOnVariable("n1", mfTreeNode, "Delete");
    callOnVariable("n2", mfTreeNode, "SetProperties", {"'again'"});
    callOnVariable("n2", mfTreeNode, "GetLevel", {"i"});
    call("Tree1", "GetCount", {"i"});
    QCOMPARE(integer("i"), 1);
    call("Tree1", "Clear");
    reset("r");
    // After Clear, n3's node is gone and GetIndex writes nothing, so r stays nil.
    callOnVariable("n3", mfTreeNode, "GetIndex", {"r"});
    QCOMPARE(var("r").VarType, vtNil);
    // With no nodes, nothing is selected and o gets a null pointer.
    call("Tree1", "GetSelected", {"o"});
    QVERIFY(!var("o").PointerValue);
    QCOMPARE(m_scopes->host.errors, QStringList());
}

void TestWidgetMethods::listItemsAsObjects()
{
    call("List1", "AddItem", {"n1"});
    call("List1", "AddItem", {"n2"});
    var("i").IntValue = 5;
    var("s").StringValue = QStringLiteral("x\r\ny");
    // n2 gets the caption second, sub-items x and y from s, a true fourth value, and the integer
    // variable i as its record value, 5.
    callOnVariable("n2", mfListItem, "SetProperties", {"'second'", "~", "s", "true", "i"});
    auto &props = static_cast<TAuListViewProps &>(*object("List1").Properties);
    QCOMPARE(props.Items.count(), 2);
    QCOMPARE(props.Items[1].Caption, "second");
    QCOMPARE(props.Items[1].SubItems, "x\r\ny");
    QCOMPARE(props.Items[1].Variable.IntValue, 5);

    // The record's value goes only into a variable of its type; a literal
    // cannot become the record's value.
    callOnVariable("n2", mfListItem, "GetProperties", {"s", "~", "~", "b", "s"});
    callOnVariable("n2", mfListItem, "SetProperties", {"~", "~", "~", "~", "7"});
    QCOMPARE(m_scopes->host.errors,
             QStringList({"Incompatible variable type!", "Incompatible variable type!"}));
    QCOMPARE(text("s"), "second");
    QCOMPARE(var("b").IntValue, -1);
    callOnVariable("n2", mfListItem, "GetIndex", {"i"});
    QCOMPARE(integer("i"), 1);

    // Deleting n1 leaves n2 at index 0.
    callOnVariable("n1", mfListItem, "Delete");
    call("List1", "GetCount", {"i"});
    QCOMPARE(integer("i"), 1);
    call("List1", "GetItem", {"0", "o"});
    QCOMPARE(var("o").PointerValue, var("n2").PointerValue);
    reset("r");
    // The deleted item's value is stale, so GetIndex leaves r nil.
    callOnVariable("n1", mfListItem, "GetIndex", {"r"});
    QCOMPARE(var("r").VarType, vtNil);

    // A list item is no tree node, and a tree's family takes no list item.
    callOnVariable("n2", mfTreeNode, "GetLevel", {"r"});
    QCOMPARE(var("r").VarType, vtNil);
    call("List1", "Clear");
    // Clear makes n2 stale as well.
    callOnVariable("n2", mfListItem, "GetIndex", {"r"});
    QCOMPARE(var("r").VarType, vtNil);
}

void TestWidgetMethods::intervalsOfZeroStopFiring()
{
    auto *timer = widget<TAuTimer>("Timer1");
    // The timer is already running as placed on the page.
    QVERIFY(timer->timer()->isActive());
    call("Timer1", "SetInterval", {"0"});
    QVERIFY(!timer->timer()->isActive());
    // A negative interval stops it the same way zero does.
    call("Timer1", "SetInterval", {"-10"});
    QVERIFY(!timer->timer()->isActive());
    call("Timer1", "SetInterval", {"100"});
    QVERIFY(timer->timer()->isActive());

    auto *slides = widget<TAuSlideShow>("Slides1");
    call("Slides1", "Play");
    QVERIFY(slides->playing());
    // An interval of 0 stops the show, and Play then does not start it again.
    call("Slides1", "SetInterval", {"0"});
    QVERIFY(!slides->playing());
    call("Slides1", "Play");
    QVERIFY(!slides->playing());
}

void TestWidgetMethods::webCallsGoToTheWebHandler()
{
    int seen = 0;
    // The handler records the family it was given. It holds seen by reference, so it is removed
    // again before seen leaves scope.
    SetWebWidgetMethodHandler([&seen](MethodContext &, int family) { seen = family; });
    TAuObject &o = object("Edit1");
    MethodCall c;
    c.familyCode = o.ObjectType;
    c.methodName = QStringLiteral("SetText");
    c.argumentText = QStringLiteral("self\r\n'web'");
    c.instance = MethodTarget::object(o, m_page->objectState(o));
    c.hasInstance = true;
    c.locals = &m_scopes->locals;
    // With web set, the invoker hands the call to the web handler instead of running SetText.
    c.web = true;
    PageExecutor().methodInvoker()->invoke(m_scopes->host, c);
    SetWebWidgetMethodHandler({});
    QCOMPARE(seen, int(otEdit));
    // The edit stays empty, because the local method did not run.
    QCOMPARE(widget<QLineEdit>("Edit1")->text(), "");
}

void TestWidgetMethods::clickListClickingItsOwnButton()
{
    QStringList messages;
    // Every message is collected and answered Ok straight away, so no dialog waits.
    platform::SetMessageHandler([&messages](const platform::MessageRequest &r) {
        messages << r.text;
        return platform::MessageResult::Ok;
    });
    // Button1's click action calls Button1.Click, so each click starts another nested action list
    // until the nesting limit stops it.
    TAuAction &again = object("Button1").OnClickActions.Actions.append();
    again.Command = ctCallObjectMethod;
    again.Param1 = QStringLiteral("Button1");
    again.Param2 = QStringLiteral("Click");
    call("Button1", "Click");
    platform::SetMessageHandler({});
    QVERIFY(!messages.isEmpty());
    QVERIFY2(messages.first().startsWith(QLatin1String("Too many nested action lists")),
             qPrintable(messages.first()));
}

// Families and generic methods whose bodies other parts of the program add;
// the walk leaves them out until they are there.
// Families whose methods open windows or start other programs (dialogs,
// pages, the shell, report previews): the walk would wait on them.
const std::initializer_list<int> kFamiliesAddedElsewhere{mfApp, mfDialogs, mfShell, otReport};
// While this is false, the walk skips no generic method.
const bool kGenericMethodsAddedElsewhere = false;

namespace {

// An argument for a row of the catalog: a value it accepts, an omitted one,
// or a variable of a type it refuses.
enum class Pass
{
    Valid,
    Omitted,
    WrongType
};

// The flags are the row's text before its first colon. A row whose part before ~~ contains ~d is
// disabled and is always passed as omitted.
QString argumentFor(const QString &row, Pass pass, const QString &path)
{
    const QString flags = row.section(u':', 0, 0);
    const bool disabled = row.section(QStringLiteral("~~"), 0, 0).contains(QLatin1String("~d"));
    if (pass == Pass::Omitted || disabled)
        return QStringLiteral("~");
    const QString types = QStringLiteral("sifdbca");
    // A wrong type is the variable wa, or wo when the flags hold an a.
    if (pass == Pass::WrongType)
        return flags.contains(u'a') ? QStringLiteral("wo") : QStringLiteral("wa");
    // The first letter of sifdbca found in the flags picks the value. Flags with v, or the a type,
    // get the variable w plus that letter; otherwise a literal is used, and a string is the quoted
    // walk path in the temporary folder. So flags si give the quoted path and flags iv give wi.
    for (QChar t : types) {
        if (!flags.contains(t))
            continue;
        if (flags.contains(u'v') || t == u'a')
            return QStringLiteral("w") + t;
        switch (t.unicode()) {
        case 's':
            return u'\'' + path + u'\'';
        case 'f':
            return QStringLiteral("1.5");
        case 'd':
            return QStringLiteral("45000");
        case 'b':
            return QStringLiteral("true");
        default:
            return QStringLiteral("1");
        }
    }
    // A row with none of these letters gets the object variable wo.
    return QStringLiteral("wo");
}

} // namespace

// Every method of every family on a page with one object of each type: with
// values of the right type, with every argument omitted and with variables of
// a wrong type. None says it is missing and nothing breaks.
void TestWidgetMethods::catalogWalkOverEveryType()
{
    // Any message is answered Ok, so no method waits on a dialog.
    platform::SetMessageHandler(
        [](const platform::MessageRequest &) { return platform::MessageResult::Ok; });
    // The setup page is replaced by one holding an object of every type, each named O followed by
    // its type code.
    m_page.reset();
    TPageData page;
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    for (int type = 0; type < ObjectTypeCount; ++type)
        addObject(*page.PanelObject, TObjectType(type), QStringLiteral("O%1").arg(type));
    m_page = std::make_unique<TAutoRunForm>(App(), PageExecutor());
    m_page->LoadPageData(std::move(page), false);
    // The w variables give argumentFor one variable per type letter. item and node receive a list
    // item and a tree node for their families.
    m_scopes = std::make_unique<Scopes>(
        apstScript, QStringLiteral("ws:s=; wi:i=0; wf:f=0; wd:d=0; wb:b=0; wc:c=0; wa:a=2; "
                                   "wo:o=nil; item:o=nil; node:o=nil"));
    call(QStringLiteral("O%1").arg(otListView), "AddItem", {"item"});
    call(QStringLiteral("O%1").arg(otTreeView), "AddNode", {"~", "node"});
    QVERIFY(var("item").PointerValue && var("node").PointerValue);
    const QString path = m_dir.filePath(QStringLiteral("walk"));

    QStringList missing;
    // Codes run from -17 up to the last object type. Codes at 0 or above are object types with an
    // object on this page.
    for (int code = -17; code < ObjectTypeCount; ++code) {
        if (std::find(kFamiliesAddedElsewhere.begin(), kFamiliesAddedElsewhere.end(), code) !=
            kFamiliesAddedElsewhere.end())
            continue;
        for (const QString &method : ListMethods(code, false)) {
            if (kGenericMethodsAddedElsewhere && HasGenericMethods(code) && IsGenericMethod(method))
                continue;
            QStringList rows = DescribeArguments(code, method, false, apstScript);
            // The object row is dropped, since call and callOnVariable supply the object line
            // themselves.
            if (HasObjectRow(code) && !rows.isEmpty())
                rows.removeFirst();
            for (Pass pass : {Pass::Valid, Pass::Omitted, Pass::WrongType}) {
                QStringList lines;
                for (const QString &row : rows)
                    lines << argumentFor(row, pass, path);
                // Errors are cleared for each call, so only this call's messages are scanned.
                m_scopes->host.errors.clear();
                if (code >= 0)
                    call(QStringLiteral("O%1").arg(code), method, lines);
                else if (code == mfListItem)
                    callOnVariable("item", code, method, lines);
                else if (code == mfTreeNode)
                    callOnVariable("node", code, method, lines);
                else if (HasObjectRow(code))
                    callOnVariable("wo", code, method, lines);
                else
                    callSystem(code, method, lines);
                // A message containing not available yet marks a method with no body, and any such
                // message fails the test.
                for (const QString &error : std::as_const(m_scopes->host.errors))
                    if (error.contains(QLatin1String("not available yet")))
                        missing << error;
            }
        }
    }
    platform::SetMessageHandler({});
    // Each method runs in three passes, so duplicates are removed before the comparison lists what
    // is left.
    missing.removeDuplicates();
    QCOMPARE(missing, QStringList());
}

// Creates the application and runs every slot. The moc output for this file's Q_OBJECT class is
// included below.
QTEST_MAIN(TestWidgetMethods)
#include "tst_widgetmethods.moc"
