// The property grid's rows without a window: the rows of every object type,
// of pages and of the project in their order, the words of every fixed row
// mapped to stored values and back, the rows a web project disables, and the
// number conversions of the cells.

#include "common/namedcolors.h"
#include "designer/gridrows.h"
#include "objects/props/typeregistry.h"

#include <QtTest>

using namespace pw;

namespace {

// Creates a detached object of the given type, using the default properties from its type registry
// entry; a type with no entry keeps the Properties of a fresh TAuObject.
std::unique_ptr<TAuObject> makeObject(TObjectType type)
{
    auto o = std::make_unique<TAuObject>();
    o->ObjectType = type;
    o->ObjectName = QStringLiteral("Object1");
    if (const TypeInfo *info = FindTypeInfo(type))
        o->Properties = info->create();
    return o;
}

// Collects the row names in grid order, so a whole row list can be compared as one
// semicolon-joined string and a failure shows both orders in full.
QStringList names(const QList<GridRow> &rows)
{
    QStringList n;
    for (const GridRow &r : rows)
        n << r.name;
    return n;
}

// Fade rows that end the lists of label, text, fade button, shape, balloon, note and slide show
// below; like kEffect it has no leading or trailing semicolon, so each use adds its own separator.
const QString kFade =
    QStringLiteral("Alpha (%);Fade;FadeInStep (%);FadeOutStep (%);MouseAlphaEnabled;MouseOverAlpha;"
                   "MouseDownAlpha");
// Effect rows appended only by label and text, between their own rows and the fade rows.
const QString kEffect = QStringLiteral(
    "TextAngle;Spray (%);Blur (%);Noise (%);HorzMirror;VertMirror;Outline;GradientStyle;"
    "GradientColor;TextureImage;TextureStyle;Shadow;ShadowColor;ShadowAlpha (%);"
    "ShadowBlur (%);ShadowXOff;ShadowYOff");

} // namespace

// QTest runs each private slot as a test; each slot ending in _data fills the table that QFETCH
// reads in the slot of the same name without the suffix.
class tst_GridRows : public QObject
{
    Q_OBJECT

private slots:
    void typeRows_data();
    void typeRows();
    void everyTypeHasRows();
    void wordsRoundTrip();
    void webDisabled_data();
    void webDisabled();
    void commonSections();
    void pageRows();
    void projectRows();
    void parseInt_data();
    void parseInt();
    void noise_data();
    void noise();
    void summaries();
    void colorNames();
};

// Each row lists a type's own grid rows in the exact order TypeGridRows returns them; unit
// suffixes such as " (mm)", " (%)" and "(ms)" are part of the row name, with or without a space,
// because the names are compared as whole strings.
void tst_GridRows::typeRows_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("rows");
    // The type goes into an int column, and the data row is named by the type's stem, so a failing
    // row names its type.
    auto row = [](TObjectType t, const QString &rows) {
        QTest::newRow(qPrintable(ObjectTypeStem(t))) << int(t) << rows;
    };
    row(otPanel, "Name;Caption;Font;FontColor;Alignment;Layout;BackColor;GradientStyle;"
                 "GradientColor;BackImage;BackImageStyle;Border;BorderStyle;BorderColor;"
                 "ShadowColor");
    row(otTabNotebook, "Name;AddTabSheet;Font;FontColor;IconWidth;IconHeight;DefaultTabSheet;"
                       "TabStop;BackColor");
    row(otTabSheet, "Name;Caption;Icon");
    row(otGroupBox, "Name;Caption;Font;FontColor;BackColor");
    row(otScrollBox, "Name;Font;FontColor;BackColor;Border");
    row(otSplitter, "Name;ResizeStyle;Beveled;Color");
    row(otStandardButton, "Name;Caption;Font;FontColor;Default;Cancel;TabStop;WordWrap");
    row(otImageButton, "Name;Caption;Font;FontColor;Image;MouseOverFont;MouseOverFontColor;"
                       "MouseOverImage;ButtonStyle;Margin;Spacing;ImageLayout;DownSlide");
    row(otImage, "Name;Image;ImageStyle;Transparent;WindowTitleBar");
    row(otSimpleText,
        "Name;Caption;Font;FontColor;Alignment;Layout;BackColor;Transparent;WindowTitleBar");
    row(otMemo, "Name;Text;Font;FontColor;Alignment;WordWrap;ReadOnly;TabStop;ScrollBars;"
                "BackColor;Border");
    row(otRichText, "Name;RichText;WordWrap;ScrollBars;BackColor;Border");
    row(otBevel, "Name;Shape;Style");
    row(otDBQuery, "Name;Database;SQL;SQLParameters;LookupFields;CalculatedFields;Active;"
                   "LockType;FieldFormats");
    row(otDBTable, "Name;Database;TableName;LookupFields;CalculatedFields;Active;Filter;"
                   "MasterDataSet;MasterFields;IndexFields;LockType;FieldFormats");
    row(otDBNavigator, "Name;DataSet;FirstButton;PriorButton;NextButton;LastButton;InsertButton;"
                       "DeleteButton;EditButton;PostButton;CancelButton;RefreshButton;ButtonHints");
    row(otDBGrid, "Name;DataSet;Columns;TitleFont;TitleFontColor;Font;FontColor;Options;ReadOnly;"
                  "TabStop;FixedColor;BackColor;Border;RowLimit;RowCurrentColor;"
                  "RowAlternateColor;RollOverColor;RowClick;FromStart;UseFrame;UseSize;GridLines");
    row(otDBText, "Name;DataSet;DataField;Font;FontColor;Alignment;WordWrap;BackColor;Transparent");
    row(otDBEdit, "Name;DataSet;DataField;Font;FontColor;AutoHeight;CharCase;ReadOnly;TabStop;"
                  "BackColor;Border");
    row(otDBMemo, "Name;DataSet;DataField;Font;FontColor;Alignment;AutoDisplay;ReadOnly;TabStop;"
                  "BackColor;Border");
    row(otDBCheckBox, "Name;DataSet;DataField;Caption;Font;FontColor;Alignment;ReadOnly;WordWrap;"
                      "TabStop;BackColor;ValueChecked;ValueUnchecked");
    row(otDBListBox,
        "Name;DataSet;DataField;Items;Font;FontColor;ReadOnly;TabStop;BackColor;Border");
    row(otDBComboBox, "Name;DataSet;DataField;Items;Style;Font;FontColor;DropDownCount;ReadOnly;"
                      "TabStop;BackColor");
    row(otDBRadioGroup, "Name;DataSet;DataField;Caption;Items;Values;Font;FontColor;ReadOnly;"
                        "TabStop;BackColor");
    row(otDBLookupListBox, "Name;DataSet;DataField;ListDataSet;KeyField;ListField;"
                           "ListFieldIndex;Font;FontColor;ReadOnly;TabStop;BackColor;Border");
    row(otDBLookupComboBox,
        "Name;DataSet;DataField;ListDataSet;KeyField;ListField;ListFieldIndex;Font;FontColor;"
        "DropDownRows;DropDownWidth;ReadOnly;TabStop;BackColor");
    row(otDBRichText, "Name;DataSet;DataField;AutoDisplay;ReadOnly;WordWrap;ScrollBars;TabStop;"
                      "BackColor;Border");
    row(otDBImage, "Name;DataSet;DataField;ImageStyle;AutoDisplay;Font;FontColor;ReadOnly;"
                   "TabStop;BackColor;Border");
    row(otDBChart, "Name;Series;Title;Foot;WallVisible;LeftWall;BackWall;BottomWall;AxisVisible;"
                   "LeftAxis;BottomAxis;RightAxis;TopAxis;Legend;3DOptions;BackColor;Gradient;"
                   "GradientStartColor;GradientEndColor;Border");
    row(otReport, "Name;DetailDataSet;AddDetailColumns;PaperSize;LeftMargin (mm);"
                  "RightMargin (mm);TopMargin (mm);BottomMargin (mm);Frame");
    row(otRepBand, "Name;BandType;BackColor;Frame");
    row(otRepSubDetailBand, "Name;DataSet;AddColumns;Master;BackColor;Frame");
    row(otRepLabel,
        "Name;Caption;Font;FontColor;Alignment;AlignToBand;BackColor;Frame;Transparent");
    row(otRepDBText, "Name;DataSet;DataField;Font;FontColor;Alignment;AlignToBand;BackColor;"
                     "Frame;Transparent");
    row(otRepExpr, "Name;DataSet;DataField;Font;FontColor;Alignment;AlignToBand;BackColor;"
                   "Frame;Transparent");
    row(otRepSysData,
        "Name;DataType;Font;FontColor;Alignment;AlignToBand;BackColor;Frame;Transparent");
    row(otRepShape, "Name;Shape;Pen;Brush");
    row(otRepMemo, "Name;Text;Font;FontColor;Alignment;WordWrap;BackColor;Frame;Transparent");
    row(otRepDBRichText, "Name;DataSet;DataField;BackColor;Frame");
    row(otRepRichText, "Name;RichText;BackColor;Frame");
    row(otRepDBImage, "Name;DataSet;DataField;ImageStyle;Frame");
    row(otRepImage, "Name;Image;ImageStyle");
    row(otRepContainer, "Name;ContainObject");
    row(otEdit, "Name;Text;Font;FontColor;AutoHeight;CharCase;Password;MaxLength;TabStop;"
                "BackColor;Border");
    // Check box and radio button share one row list.
    for (TObjectType t : {otCheckBox, otRadioButton})
        row(t, "Name;Caption;Font;FontColor;Alignment;Checked;WordWrap;TabStop;BackColor;"
               "ValueChecked;ValueUnchecked");
    row(otListBox, "Name;Items;Values;Font;FontColor;SelectedIndex;TabStop;BackColor;Border");
    row(otComboBox,
        "Name;Items;Values;Font;FontColor;SelectedIndex;DropDownCount;TabStop;BackColor");
    row(otMaskEdit,
        "Name;Text;EditMask;Font;FontColor;AutoHeight;MaxLength;TabStop;BackColor;Border");
    row(otSpinEdit, "Name;Value;Font;FontColor;AutoHeight;MaxLength;TabStop;BackColor;Border");
    row(otDateTimePicker, "Name;Kind;DateMode;DateFormat;Font;FontColor;TabStop;BackColor;"
                          "SetValueNow;DateTime;ValueFormat");
    row(otColorBox, "Name;Font;FontColor;ItemHeight;DropDownCount;TabStop");
    row(otTrackBar, "Name;Kind;Max;Min;Position;PageSize;LineSize;Frequency;ThumbLength;"
                    "TickMarks;TabStop");
    row(otProgressBar, "Name;Kind;Max;Min;Position;TabStop");
    row(otTreeView, "Name;Items;Font;FontColor;IconWidth;IconHeight;Images;ShowRoot;ShowButtons;"
                    "ShowLines;HotTrack;ExpandLevels;AssociatedListView;TabStop;BackColor;Border");
    row(otListView, "Name;Items;Font;FontColor;IconWidth;IconHeight;Images;HotTrack;ViewStyle;"
                    "ReportColumns;ReportGridLines;ReportRowSelect;TabStop;BackColor;Border");
    row(otWebBrowser, "Name;URL, Folder or File");
    row(otMediaPlayer, "Name;FileName;Play;Loop;ControlBar;Border");
    row(otImageList, "Name;TransparentColor;ImageWidth;ImageHeight;Images;SystemTrayIcon;"
                     "TrayIconIndex;TrayIconBalloonTitle;TrayIconBalloonHint;TrayIconAnimate;"
                     "TrayIconAnimateInterval(ms)");
    row(otTimer, "Name;Enabled;Interval");
    row(otScrollBar, "Name;Kind;Max;Min;LargeChange;SmallChange;Position;TabStop");
    row(otMonthCalendar, "Name;Date;TabStop");
    // Label's own rows come first, then the effect rows, then the fade rows, with a semicolon
    // written between each block.
    row(otLabel, "Name;Caption;Font;FontColor;Alignment;Layout;Margin;WindowTitleBar;" + kEffect +
                     ";" + kFade);
    row(otText, "Name;Text;Font;FontColor;Alignment;RowPitch;Margin;" + kEffect + ";" + kFade);
    row(otFadeButton, "Name;Caption;Font;FontColor;Image;ImageLayout;Spacing;Margin;BackColor;"
                      "BorderColor;" +
                          kFade);
    row(otShape, "Name;Text;Font;FontColor;Alignment;Layout;Margin;Shape;PenColor;PenWidth;"
                 "BrushColor;BrushStyle;GradientColor;Round;Image;WindowTitleBar;" +
                     kFade);
    row(otBalloon, "Name;Text;Font;FontColor;Alignment;Layout;Margin;Arrow;BackColor;"
                   "BorderColor;" +
                       kFade);
    row(otNote,
        "Name;Text;Font;FontColor;Alignment;Margin;Graphic;Flat;Shadow;Round;BackColor;" + kFade);
    row(otFlashPlayer, "Name;FileName;Loop;ContextMenu;Border");
    row(otPDFReader, "Name;FileName;Border");
    row(otSlideShow, "Name;Folder;Interval (ms);Play;Loop;" + kFade);
    row(otVariableList, "Name");
}

// Only the names and their order are checked here; editors, words and limits are covered by the
// tests below.
void tst_GridRows::typeRows()
{
    QFETCH(int, type);
    QFETCH(QString, rows);
    QCOMPARE(names(TypeGridRows(TObjectType(type))).join(u';'), rows);
}

// Each type must have at least one row, and Name must be first; webDisabled_data counts positions
// on that basis, with Name at position 1.
void tst_GridRows::everyTypeHasRows()
{
    // Every integer below ObjectTypeCount is cast to TObjectType and treated as a type.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const QList<GridRow> rows = TypeGridRows(TObjectType(t));
        QVERIFY2(!rows.isEmpty(), qPrintable(ObjectTypeStem(t)));
        QCOMPARE(rows.first().name, QStringLiteral("Name"));
    }
}

// Every word of every fixed row stores a value that reads back as the same
// word; the stored lists differ in order from several word lists (Layout,
// gradient styles, bevel shapes, splitter styles), so a mapping by position
// fails here.
void tst_GridRows::wordsRoundTrip()
{
    // Each type gets a fresh object, so values written for one row cannot leak into another type's
    // checks.
    for (int t = 0; t < ObjectTypeCount; ++t) {
        auto object = makeObject(TObjectType(t));
        // The target only points at the object; the unique_ptr keeps it alive for the whole loop
        // body.
        GridTarget target;
        target.object = object.get();
        // false asks for the desktop rows, so rows that a web project would disable are tested as
        // well.
        for (const GridRow &row : ObjectGridRows(*object, false)) {
            // The stored paper sizes name only the first ten of the list.
            if (row.editor != RowEditor::Fixed || !GridRowBound(row, target) ||
                row.name == QLatin1String("PaperSize"))
                continue;
            // Each word is set and then read back before the next, so two words that store the
            // same value fail on whichever word reads back as the other.
            for (const QString &word : row.words) {
                // Failure label made of stem, row name and word, so the failing word is named.
                const QString where = ObjectTypeStem(t) + u'.' + row.name + u'=' + word;
                // Setting a listed word must succeed, and reading the value back must give the
                // same word, not its position or its stored number.
                QVERIFY2(SetGridRowValue(row, target, word), qPrintable(where));
                QCOMPARE(GridRowValue(row, target).toString(), word);
            }
            // A word that is in no list must be refused, not stored.
            QVERIFY(!SetGridRowValue(row, target, QStringLiteral("NoSuchWord")));
        }
    }
}

// Positions count from 1 within the type's own rows. For the standard button, whose rows are
// Name;Caption;Font;FontColor;Default;Cancel;TabStop;WordWrap, positions 5 to 8 are Default,
// Cancel, TabStop and WordWrap; for the image, 4 and 5 are Transparent and WindowTitleBar.
void tst_GridRows::webDisabled_data()
{
    QTest::addColumn<int>("type");
    // The type's own rows by position (row 1 is Name), then the common rows.
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QStringList>("common");
    auto row = [](TObjectType t, QList<int> positions, QStringList common) {
        QTest::newRow(qPrintable(ObjectTypeStem(t))) << int(t) << positions << common;
    };
    // The common list holds row names, except "first event", which means the first custom event
    // row is disabled.
    const QString popup = QStringLiteral("PopupMenu");
    const QString click = QStringLiteral("OnClick");
    const QString first = QStringLiteral("first event");
    row(otStandardButton, {5, 6, 7, 8}, {popup});
    row(otImage, {4, 5}, {popup});
    row(otSimpleText, {6, 9}, {popup, click});
    row(otMemo, {5, 6, 7, 8}, {popup, click, first});
    row(otBevel, {2, 3}, {popup, click});
    // Position 13 of the navigator is ButtonHints, and Align and Enabled are the common rows it
    // disables.
    row(otDBNavigator, {13}, {QStringLiteral("Align"), QStringLiteral("Enabled")});
    // An empty common list still leaves every action row other than OnClick disabled, by the rule
    // in webDisabled.
    row(otDBGrid, {4, 5, 8, 9, 10, 13}, {});
    row(otDBText, {}, {popup, click});
    row(otDBEdit, {7, 8, 10, 11}, {popup, click, first});
    row(otEdit, {6, 7, 9, 11}, {popup, click, first});
    row(otCheckBox, {5, 7, 8, 9}, {popup});
    row(otRadioButton, {5, 7, 8, 9}, {popup});
    row(otListBox, {7, 9}, {popup, first});
    row(otComboBox, {7, 8}, {popup, first});
    row(otDBMemo, {6, 7, 8, 9}, {popup, click});
    row(otDBCheckBox, {7, 8, 9, 10, 11}, {popup, click});
    row(otDBListBox, {7, 8, 10}, {popup, click});
    row(otDBComboBox, {5, 8, 9, 10}, {popup, click});
    row(otDBRadioGroup, {4, 9, 10, 11}, {popup, click});
    row(otDBLookupListBox, {7, 10, 11, 13}, {popup, click});
    row(otDBLookupComboBox, {7, 10, 11, 12, 13}, {popup, click});
    row(otDBImage, {4, 5, 6, 7, 8, 9, 10}, {popup, click});
    // The panel has no disabled rows of its own and no named common rows.
    row(otPanel, {}, {});
}

void tst_GridRows::webDisabled()
{
    QFETCH(int, type);
    QFETCH(QList<int>, positions);
    QFETCH(QStringList, common);
    auto object = makeObject(TObjectType(type));
    // ObjectGridRows starts with exactly the type's own rows, so the first own rows are checked by
    // position and the rest by section or name.
    const int own = int(TypeGridRows(TObjectType(type)).size());
    const QList<GridRow> rows = ObjectGridRows(*object, true);
    // Only the first row of the CustomEvents section can count as the first event; it is cleared
    // after any custom event row.
    bool firstEvent = true;
    for (int i = 0; i < rows.size(); ++i) {
        const GridRow &r = rows[i];
        bool expected = false;
        // Own rows are disabled only at the listed positions (i + 1 turns the index into a
        // position). A custom event row is disabled only if it is the first and the case lists
        // "first event". Any other common row is disabled if the case names it or if it is an
        // action row other than OnClick.
        if (i < own)
            expected = positions.contains(i + 1);
        else if (r.section == RowSection::CustomEvents)
            expected = firstEvent && common.contains(QStringLiteral("first event"));
        else
            expected = common.contains(r.name) ||
                       (r.section == RowSection::Actions && r.name != QLatin1String("OnClick"));
        if (r.section == RowSection::CustomEvents)
            firstEvent = false;
        // The row's name labels the failure, so a mismatch shows which row is wrong.
        QVERIFY2(r.webDisabled == expected, qPrintable(r.name));
    }
    // Desktop projects have no disabled rows.
    for (const GridRow &r : ObjectGridRows(*object, false))
        QVERIFY(!r.webDisabled);
}

// Each tail is the list of common rows that ObjectGridRows appends after the type's own rows in a
// desktop project. The tails differ by type: the tab sheet has no Align block and no geometry, the
// timer has only geometry and OnTimer, and the report label has only geometry.
void tst_GridRows::commonSections()
{
    const struct
    {
        TObjectType type;
        const char *tail;
    } cases[] = {
        {otTabSheet, "Cursor;Hint;PopupMenu;OnClick;OnDoubleClick;OnMouseEnter;OnMouseLeave;"
                     "OnMouseDown;OnMouseUp"},
        {otDBGrid, "Align;Enabled;Visible;Locked;Cursor;Hint;PopupMenu;Left;Top;Width;Height"},
        {otReport, "Align;Enabled;Visible;Locked;Left;Top;Width;Height"},
        {otTimer, "Left;Top;Width;Height;OnTimer"},
        {otRepLabel, "Left;Top;Width;Height"},
        {otImageList, "Cursor;Hint;PopupMenu;Left;Top;Width;Height;OnClick;OnDoubleClick;"
                      "OnMouseEnter;OnMouseLeave;OnMouseDown;OnMouseUp"},
        {otStandardButton, "Align;Enabled;Visible;Locked;Cursor;Hint;PopupMenu;Left;Top;Width;"
                           "Height;OnClick;OnDoubleClick;OnMouseEnter;OnMouseLeave;OnMouseDown;"
                           "OnMouseUp"},
    };
    for (const auto &c : cases) {
        auto object = makeObject(c.type);
        const QStringList all = names(ObjectGridRows(*object, false));
        const QStringList own = names(TypeGridRows(c.type));
        // mid(own.size()) drops the type's own rows, which relies on ObjectGridRows putting them
        // first.
        QCOMPARE(all.mid(own.size()).join(u';'), QString::fromLatin1(c.tail));
    }
}

void tst_GridRows::pageRows()
{
    TPageData page;
    // One custom event named OnResize appears as the last row, after the page's fixed events.
    page.CustomEvents.ActionsGroup.append().StringParam = QStringLiteral("OnResize");
    const QString tail = QStringLiteral("Cursor;Hint;PopupMenu;Left;Top;Width;Height;OnShow;"
                                        "OnClose;OnClick;OnDoubleClick;OnResize");
    // A web page gets a short head; the common tail is the same for web and desktop pages.
    QCOMPARE(names(PageGridRows(page, true)).join(u';'),
             "FormName;Caption;BackColor;Variables;CustomMethods;" + tail);
    QCOMPARE(names(PageGridRows(page, false)).join(u';'),
             "FormName;Caption;FormIcon;BorderIcons;BorderStyle;WindowState;PositionBy;"
             "PositionMargin;Position;StayOnTop;Transparent;TransparentColor;Variables;"
             "CustomMethods;Font;FontColor;BackColor;GradientStyle;GradientColor;BackImage;"
             "BackImageStyle;Alpha (%);Fade;FadeInStep (%);FadeOutStep (%);MenuBarItems;"
             "StatusBarPanels;StatusBarFont;StatusBarFontColor;StatusBarHeight;" +
                 tail);
    // Web pages keep name, caption, colour, location, variables and methods.
    QStringList enabled;
    // Collects the rows that stay enabled on a web page. From the tail, only Left, Top, Width and
    // Height remain; Cursor, Hint, PopupMenu and every event, OnResize included, are disabled.
    for (const GridRow &r : PageGridRows(page, true))
        if (!r.webDisabled)
            enabled << r.name;
    QCOMPARE(enabled.join(u';'),
             QStringLiteral("FormName;Caption;BackColor;Variables;CustomMethods;Left;Top;Width;"
                            "Height"));

    // BorderIcons reads the system menu and the two boxes.
    GridTarget target;
    target.page = &page;
    const QList<GridRow> rows = PageGridRows(page, false);
    // Index 3 of the desktop list is BorderIcons (after FormName, Caption and FormIcon), so the
    // index must follow any change to the head of that list.
    const GridRow &icons = rows[3];
    // Each word with the flags it stands for; every word except None includes the system menu
    // flag.
    const struct
    {
        quint8 bits;
        const char *word;
    } icon[] = {{0, "None"},
                {TPageData::biSystemMenu, "Basic"},
                {TPageData::biSystemMenu | TPageData::biMinimize, "Minimize"},
                {TPageData::biSystemMenu | TPageData::biMaximize, "Maximize"},
                {TPageData::biSystemMenu | TPageData::biMinimize | TPageData::biMaximize, "All"}};
    // Each case is read and written. The flags are set exactly and the text must be the word; then
    // all bits are set to 0xFF, so writing the word must clear the flags it leaves out. For
    // example, "Minimize" must leave (BorderIcons & 7) equal to biSystemMenu | biMinimize. The
    // mask of 7 ignores any higher bits.
    for (const auto &c : icon) {
        page.BorderIcons = c.bits;
        QCOMPARE(GridRowText(icons, target), QString::fromLatin1(c.word));
        page.BorderIcons = 0xFF;
        QVERIFY(SetGridRowValue(icons, target, QString::fromLatin1(c.word)));
        QCOMPARE(page.BorderIcons & 7, c.bits);
    }
}

// The project rows depend on both the application type and the script type, so all four
// combinations are listed.
void tst_GridRows::projectRows()
{
    // These blocks end in a semicolon, so unlike kFade they join by plain concatenation.
    const QString head = QStringLiteral(
        "ApplicationTitle;ApplicationIcon;Description;CompanyName;LegalCopyright;VersionMajor;"
        "VersionMinor;VersionRelease;VersionBuild;OutputFileName;Variables;CustomMethods;");
    // The login rows appear only when the script type is apstNone, between the head and Database.
    const QString login =
        QStringLiteral("Username;UsernameLabel;Password;PasswordLabel;LoginErrorMessage;LoginTitle;"
                       "LoginButtonCaption;CancelButtonCaption;");
    // The web rows appear only for atWebStandAlone, after Database.
    const QString web = QStringLiteral("WebPort;SessionTimeout(m);TerminateMessage;");
    const QString tail = QStringLiteral("OnStart;OnExit;OnIdle");
    const struct
    {
        TApplicationType kind;
        TAppScriptType script;
        QString rows;
    } cases[] = {
        {atNormal, apstScript, head + "Database;" + tail},
        {atNormal, apstNone, head + login + "Database;" + tail},
        {atWebStandAlone, apstScript, head + "Database;" + web + tail},
        {atWebStandAlone, apstNone, head + login + "Database;" + web + tail},
    };
    for (const auto &c : cases) {
        TAutoRunProject project;
        project.ApplicationType = c.kind;
        project.AppScriptType = c.script;
        // One custom event named OnIdle becomes the last row, after OnStart and OnExit.
        project.CustomEvents.ActionsGroup.append().StringParam = QStringLiteral("OnIdle");
        const QList<GridRow> rows = ProjectGridRows(project);
        QCOMPARE(names(rows).join(u';'), c.rows);
        // Web projects disable every row from the action rows on.
        for (const GridRow &r : rows)
            QCOMPARE(r.webDisabled,
                     c.kind == atWebStandAlone && (r.section == RowSection::Actions ||
                                                   r.section == RowSection::CustomEvents));
    }
}

// The parser returns qint64 but accepts only the signed 32-bit range: "2147483647" and
// "-2147483648" pass, while "2147483648" and "4294967296" fail. Surrounding blanks are allowed,
// "$" marks hexadecimal, and trailing letters, an empty string or a decimal point are refused.
void tst_GridRows::parseInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("plain") << "42" << true << qint64(42);
    QTest::newRow("blanks") << " -7 " << true << qint64(-7);
    QTest::newRow("hex") << "$FF" << true << qint64(255);
    QTest::newRow("letters") << "12ab" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("max") << "2147483647" << true << qint64(2147483647);
    QTest::newRow("min") << "-2147483648" << true << qint64(-2147483647 - 1);
    QTest::newRow("beyond 32 bits") << "4294967296" << false << qint64(0);
    QTest::newRow("just beyond") << "2147483648" << false << qint64(0);
    QTest::newRow("float") << "1.5" << false << qint64(0);
}

void tst_GridRows::parseInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(qint64, value);
    // out starts at -1 and is compared only on success, so nothing is required of what
    // ParseGridInt leaves in it on failure.
    qint64 out = -1;
    QCOMPARE(ParseGridInt(text, out), ok);
    if (ok)
        QCOMPARE(out, value);
}

// The stored noise runs from 0 to 255, and a percent maps to percent × 2.55, rounded half to even:
// 10 gives 25.5, stored as 26; 50 gives 127.5, stored as 128; 30 gives 76.5, stored as 76.
void tst_GridRows::noise_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << 0 << 0;
    QTest::newRow("10") << 10 << 26;
    QTest::newRow("50") << 50 << 128;
    QTest::newRow("100") << 100 << 255;
    QTest::newRow("30") << 30 << 76; // 76.5 goes to the even 76
}

void tst_GridRows::noise()
{
    QFETCH(int, percent);
    QFETCH(int, stored);
    // Both directions are checked on the same pair, so NoiseToPercent(26) must give back 10; the
    // two roundings must not drift apart.
    QCOMPARE(PercentToNoise(percent), stored);
    QCOMPARE(NoiseToPercent(stored), percent);

    // Through the row of a fading label.
    auto label = makeObject(otLabel);
    GridTarget target;
    target.object = label.get();
    // The noise row takes and returns the percent, not the stored 0 to 255 value.
    for (const GridRow &r : ObjectGridRows(*label, false))
        if (r.name == QLatin1String("Noise (%)")) {
            QVERIFY(SetGridRowValue(r, target, percent));
            QCOMPARE(GridRowValue(r, target).toInt(), percent);
        }
}

// GridRowText gives a short summary instead of the raw value: "[None]" or "[Text]" for lists, the
// family for fonts, a colour's name or "Custom", and "[class]" for pictures.
void tst_GridRows::summaries()
{
    auto memo = makeObject(otMemo);
    auto image = makeObject(otImage);
    GridTarget m{.object = memo.get()};
    GridTarget im{.object = image.get()};
    // Returns a copy of the named row, or a default GridRow if the object has no such row.
    auto rowOf = [](TAuObject &o, const char *name) {
        for (const GridRow &r : ObjectGridRows(o, false))
            if (r.name == QLatin1String(name))
                return r;
        return GridRow{};
    };
    QCOMPARE(GridRowText(rowOf(*memo, "Text"), m), QStringLiteral("[None]"));
    // After two lines are stored, the summary changes from "[None]" to "[Text]"; the content
    // itself is not shown.
    QVERIFY(SetGridRowValue(rowOf(*memo, "Text"), m, QStringList{"a", "b"}));
    QCOMPARE(GridRowText(rowOf(*memo, "Text"), m), QStringLiteral("[Text]"));
    QCOMPARE(GridRowText(rowOf(*memo, "Font"), m), QStringLiteral("Tahoma"));
    QCOMPARE(GridRowText(rowOf(*memo, "WordWrap"), m).size() > 0, true);
    QCOMPARE(GridRowText(rowOf(*memo, "OnClick"), m), QStringLiteral("[None]"));
    // Colours put red in the low byte: 0x0000FF reads as Red, while 0x123456 matches no named
    // colour and reads as Custom.
    QVERIFY(SetGridRowValue(rowOf(*memo, "BackColor"), m, 0x123456));
    QCOMPARE(GridRowText(rowOf(*memo, "BackColor"), m), QStringLiteral("Custom"));
    QVERIFY(SetGridRowValue(rowOf(*memo, "BackColor"), m, 0x0000FF));
    QCOMPARE(GridRowText(rowOf(*memo, "BackColor"), m), QStringLiteral("Red"));
    QCOMPARE(GridRowText(rowOf(*image, "Image"), im), QStringLiteral("[None]"));
    // A picture with class TPngImage and one byte of data reads as "[PngImage]", the class name
    // without its leading T.
    TPicture pic{QStringLiteral("TPngImage"), QByteArray("x")};
    QVERIFY(SetGridRowValue(rowOf(*image, "Image"), im, QVariant::fromValue(pic)));
    QCOMPARE(GridRowText(rowOf(*image, "Image"), im), QStringLiteral("[PngImage]"));
    // Width and Height keep at least 2.
    QCOMPARE(rowOf(*memo, "Height").min, 2);
    auto edit = makeObject(otEdit);
    QCOMPARE(rowOf(*edit, "MaxLength").min, 0);
}

// Every colour in the standard, extended and system lists must map to its own name and back. A
// value listed twice under different names would fail the first of these comparisons.
void tst_GridRows::colorNames()
{
    // auto copies each list, so the loop walks a copy and not the list the function returned.
    for (auto list : {StandardColors(), ExtendedColors(), SystemColors()})
        for (const NamedColor &c : list) {
            QCOMPARE(ColorName(c.color), QString::fromLatin1(c.name));
            QCOMPARE(ColorFromName(QString::fromLatin1(c.name)), std::optional<TColor>(c.color));
        }
    QCOMPARE(ColorName(clNone), QStringLiteral("None"));
    // Any colour that no list names reads as Custom, and Custom itself parses to no colour, so it
    // cannot be stored by name.
    QCOMPARE(ColorName(0x010203), QStringLiteral("Custom"));
    QVERIFY(!ColorFromName(QStringLiteral("Custom")));
}

// QTEST_MAIN builds the application object and runs every slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(tst_GridRows)
#include "tst_gridrows.moc"
