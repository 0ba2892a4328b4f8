/*
 * Tests the object property codec: every object type can be created, described as JSON, and saved
 * as a versioned binary block that loads back byte for byte. The helpers build blocks three ways:
 * through the shared codec, as a single-field record, and as a raw int32. That lets tests cut a
 * block after its four-byte version prefix and splice in older versions or truncated data.
 * MessageCapture collects error lines, so a test can require exactly one message on a failed load
 * and none on a good one. The last test puts one filled object of each type, plus nested children
 * for containers, on a page and requires the saved project file to come out identical after a
 * reread and resave.
 */
#include "fixture.h"
#include "propfill.h"

#include "objects/props/basicprops.h"
#include "objects/props/effectprops.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "objects/props/subrecords.h"
#include "objects/props/typeregistry.h"
#include "platform/messagebox.h"
#include "storage/projectfile.h"
#include "storage/records.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/messagecapture.h"

using namespace pw;
using namespace pw::testing;

namespace {

// One codec object, taken once from ObjectCodec(), serves every test for create, save, load and
// describe.
const ObjectPropsCodec &codec = ObjectCodec();

// Every type whose block is described by a property table.
std::vector<const TypeInfo *> tableTypes()
{
    // Keeps, in type order, each type number below ObjectTypeCount that FindTypeInfo knows. The
    // first test asserts the list has one entry per type, so every loop over it covers all types.
    std::vector<const TypeInfo *> types;
    for (int t = 0; t < ObjectTypeCount; ++t)
        if (const TypeInfo *info = FindTypeInfo(static_cast<TObjectType>(t)))
            types.push_back(info);
    return types;
}

QByteArray blockOf(const TObjectProps &props)
{
    // A failed save is recorded with EXPECT rather than ASSERT, so the test goes on and whatever
    // bytes were written are still returned.
    QByteArray bytes;
    OutStream out(&bytes);
    EXPECT_TRUE(codec.save(out, props));
    return bytes;
}

QByteArray fieldBytes(const PropertyInfo &p, const TObjectProps &owner)
{
    // A one-property record built with NoVersion gives the encoded size of that field alone.
    // OlderVersionsKeepCreationValues sums these sizes to know how many bytes the fields newer
    // than a version take.
    const RecordInfo one{"field", RecordInfo::NoVersion, 0, 0, std::span(&p, 1)};
    QByteArray bytes;
    OutStream out(&bytes);
    EXPECT_TRUE(SaveRecord(out, one, &owner));
    return bytes;
}

QByteArray int32Bytes(qint32 v)
{
    // These are the same four bytes a block starts with, in the stream's byte order, so tests can
    // compare or overwrite a block's version prefix.
    QByteArray bytes;
    OutStream(&bytes).writeInt32(v);
    return bytes;
}

std::string json(const QJsonObject &o)
{
    // Compact JSON text lets descriptions be compared as strings and printed readably when an
    // expectation fails.
    return QJsonDocument(o).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace

// Checks four things: the type table is complete, create returns props reporting the requested
// type, property names are unique within each class, and every enum property's default in the grid
// metadata is a string name.
TEST(Props, EveryTypeHasItsClass)
{
    ASSERT_EQ(tableTypes().size(), static_cast<size_t>(ObjectTypeCount)) << "every type";
    for (int t = 0; t < ObjectTypeCount; ++t) {
        const auto type = static_cast<TObjectType>(t);
        const std::unique_ptr<TObjectProps> props = codec.create(type);
        ASSERT_NE(props, nullptr) << t;
        EXPECT_EQ(props->objectType(), type);
    }
    for (const TypeInfo *info : tableTypes()) {
        QSet<QString> names;
        for (const PropertyInfo &p : info->block.props) {
            // Repeated properties are left out of the uniqueness check, so several of them may
            // share one name.
            if (p.isRepeated())
                continue;
            EXPECT_FALSE(names.contains(p.name)) << info->className << " " << p.name;
            names.insert(p.name);
        }
        // Every enumerated value at creation has a name for the property grid.
        for (const QJsonValue row : DescribeTypeMetadata(info->type)["properties"].toArray()) {
            const QJsonObject r = row.toObject();
            if (r["kind"] == "enum") {
                EXPECT_TRUE(r["default"].isString()) << info->className << " " << json(r);
            }
        }
    }
}

// Only the keys written in each expected object are checked; any other property a type has is left
// unconstrained. Colors are compared as hex strings and enums by their names.
TEST(Props, ValuesAtCreation)
{
    // This fragment is spliced with arg into the FadeParam of both the fade button and the shape,
    // whose fade steps and flag are equal.
    const char *fade = R"("FadeInStep":10,"FadeOutStep":10,"Fade":true)";
    const std::pair<TObjectType, QString> cases[] = {
        {otPanel,
         R"({"Color":"0xFF00000F","BorderStyle":"bsNone","Back":{"Picture":null,"Caption":"Panel",
            "Alignment":"taCenter","Layout":"tlCenter","BackImageStyle":"psStretch",
            "GradientStyle":"gsNone","GradientColor":"0x00000000","Border":"pbbBox",
            "BorderStyle":"pbbsRaised","HighlightColor":"0xFF000014","ShadowColor":"0xFF000010"}})"},
        {otTabNotebook, R"({"TabStop":false,"DefaultActivePageIndex":0})"},
        {otTabSheet, R"({"Icon":null})"},
        {otSplitter, R"({"ResizeStyle":"rsUpdate","MinSize":1})"},
        {otImageButton,
         R"({"Caption":"New ImageButton","ButtonStyle":"bsThemes","Margin":10,"Space":5,"Slide":true,
            "FontOver":{"Name":"Tahoma","Color":"0x00FF0000","Size":8,"Charset":1,"Style":0}})"},
        {otSimpleText, R"({"Transparent":true})"},
        {otMemo, R"({"ReadOnly":false,"WordWrap":true,"ScrollBars":"ssVertical",
                     "CustomEvents":[{"Name":"OnChange","Actions":0,"Locals":0}]})"},
        {otRichText, R"({"TabStop":false,"PlainText":false,"ScrollBars":"ssVertical"})"},
        {otBevel, R"({"Style":"bsLowered","Shape":"bsBox","HighlightColor":"0xFF000014",
                      "ShadowColor":"0xFF000010"})"},
        {otDBGrid, R"({"WebRowLimit":10,"WebRowCurrentColor":"0x1FFFFFFF",
                       "WebRowAlternateColor":"0x1FFFFFFF","WebRollOverColor":"0x1FFFFFFF",
                       "WebRowClick":false,"WebFromStart":true,"WebUseFrame":false,
                       "WebUseSize":true,"WebGridLines":true,"Columns":[]})"},
        {otDBMemo, R"({"ScrollBars":"ssVertical","WordWrap":true})"},
        {otDBComboBox, R"({"Style":"csDropDownList"})"},
        {otEdit, R"({"ErrorMessage":"Invalid text, please retry.","ErrorCaption":"Invalid",
                     "CanNotRetryMessage":"Invalid text, can not retry.",
                     "CanNotRetryCaption":"Invalid","AllowRetry":0})"},
        {otCheckBox, R"({"ErrorMessage":"Please select the check box.","ErrorCaption":"Invalid",
                         "NeedCheck":true,"CheckedValue":"true","UncheckedValue":"false",
                         "GrayedValue":"null"})"},
        {otRadioButton, R"({"ErrorMessage":"Please select the radio button.",
                            "ErrorCaption":"Invalid","NeedCheck":true,"CheckedValue":"true",
                            "UncheckedValue":"false"})"},
        {otListBox, R"({"CustomEvents":[],"ItemIndex":-1})"},
        {otDateTimePicker, R"({"SetNow":true})"},
        {otProgressBar, R"({"Position":10})"},
        {otScrollBar, R"({"LargeChange":10})"},
        {otListView, R"({"IconWidth":32,"IconHeight":32,"HotTrack":false,"HideSelection":false,
                         "HotTrackStyles":["htHandPoint","htUnderlineHot"],"ColumnClick":false})"},
        {otTreeView, R"({"IconWidth":18,"IconHeight":18,"HotTrack":true,"HideSelection":null,
                         "ExpandLevels":1})"},
        {otFlashPlayer, R"({"Color":"0x00FFFFFF","Loop":true,"ContextMenu":true})"},
        {otPDFReader, R"({"Color":"0x00FFFFFF"})"},
        {otMediaPlayer, R"({"Border":true,"Active":true,"IsRepeat":true})"},
        {otImageList, R"({"TransparentColor":"0x00FFFFFF","Tray_Animate":true,
                          "Tray_AnimateInterval":1000,"Tray_BalloonTimeout":10000,
                          "Tray_IconIndex":0,"Tray_Visible":false,"Images":[]})"},
        {otTimer, R"({"CustomEvents":[{"Name":"OnTimer","Actions":0,"Locals":0}]})"},
        {otLabel, R"({"Caption":"New Label","Layout":"tlCenter"})"},
        {otText, R"({"Lines":["New Text"],"RowPitch":0,"Transparent":true})"},
        {otFadeButton,
         QStringLiteral(R"({"BackColor":"0x00FFC080","BorderColor":"0x00FFEEDD","Caption":"",
            "Margin":5,"Space":5,"Layout":"ilLeft","FadeParam":{"NormalAlpha":10,
            "MouseAlphaEnabled":true,"MouseOverAlpha":50,"MouseDownAlpha":30,%1}})")
             .arg(fade)},
        {otShape, QStringLiteral(R"({"Color":"0x0000FFFF","Gradient":0,"GradientColor":"0x00000000",
            "Round":30,"Shape":"Rectangle","BorderWidth":4,"BorderColor":"0x0002C5FD",
            "Caption":"","Alignment":"taCenter","Layout":"tlCenter","Margin":10,
            "FadeParam":{"NormalAlpha":100,"MouseAlphaEnabled":false,"MouseOverAlpha":100,
            "MouseDownAlpha":50,%1}})")
                      .arg(fade)},
        {otBalloon, R"({"Caption":"New Balloon","Alignment":"taCenter","Layout":"tlCenter",
                        "Margin":12,"Arrow":"BottomRight","BorderColor":"0x00000000",
                        "Color":"0x0002C5FD"})"},
        {otNote, R"({"Margin":20,"BackColor":"0x00FF3E00","Round":3,"Flat":false,"Shadow":true,
                     "Graphic":"Bind","Alignment":"taLeftJustify"})"},
        {otSlideShow, R"({"Interval":2000,"Play":true,"Loop":true,"Folder":"",
                          "CustomEvents":[{"Name":"OnChange","Actions":0,"Locals":0}]})"},
    };
    for (const auto &[type, expectedText] : cases) {
        QJsonParseError error;
        const QJsonObject expected =
            QJsonDocument::fromJson(expectedText.toUtf8(), &error).object();
        // A typo in the expected table fails here, instead of silently comparing against an empty
        // object.
        ASSERT_EQ(error.error, QJsonParseError::NoError) << type;
        const QJsonObject actual = codec.describe(*codec.create(type));
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            // A null in the table matches either a key the description lacks or a stored JSON
            // null, since a present key still goes through the comparison below.
            if (it.value().isNull() && !actual.contains(it.key()))
                continue; // null here: a property the type does not store
            EXPECT_EQ(actual.value(it.key()), it.value())
                << FindTypeInfo(type)->className << "." << it.key().toStdString() << " is "
                << json({{it.key(), actual.value(it.key())}});
        }
    }
}

TEST(Props, BlocksRoundTripByteForByte)
{
    MessageCapture messages;
    for (const TypeInfo *info : tableTypes()) {
        for (int seed : {0, 1}) {
            // Seed 0 checks the values at creation; seed 1 checks props filled by filledProps with
            // 7, so stored fields carry non-default data.
            const std::unique_ptr<TObjectProps> original =
                seed ? filledProps(*info, 7) : info->create();
            const QByteArray bytes = blockOf(*original);
            // A block always begins with the version from the type's table, whatever the values.
            EXPECT_EQ(bytes.left(4), int32Bytes(info->block.version)) << info->className;
            const std::unique_ptr<TObjectProps> back = codec.create(info->type);
            InStream in(bytes);
            ASSERT_TRUE(codec.load(in, *back)) << info->className;
            // Nothing left over proves that load reads exactly the bytes save wrote.
            EXPECT_EQ(in.remaining(), 0) << info->className;
            EXPECT_EQ(blockOf(*back), bytes) << info->className;
            EXPECT_EQ(json(codec.describe(*back)), json(codec.describe(*original)));
            // Filled values must differ from those at creation, or the round trip would not show
            // the fields are really stored. Types with no properties are exempt because filling
            // changes nothing.
            if (seed && !info->block.props.empty()) {
                EXPECT_NE(json(codec.describe(*back)), json(codec.describe(*info->create())))
                    << info->className << ": the filled values differ from those at creation";
            }
        }
    }
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}

// An older block is the newer one without the fields added since, the older
// layout being the tail of the newer one; the missing fields keep their
// values at creation.
TEST(Props, OlderVersionsKeepCreationValues)
{
    MessageCapture messages;
    int checked = 0;
    for (const TypeInfo *info : tableTypes()) {
        const std::unique_ptr<TObjectProps> filled = filledProps(*info, 3);
        const std::unique_ptr<TObjectProps> fresh = info->create();
        const QByteArray full = blockOf(*filled);
        // For each version v below the current one, every field with since greater than v is
        // removed and the expected description takes its creation value.
        for (qint32 v = 0; v < info->block.version; ++v) {
            qsizetype newer = 0;
            QJsonObject expected = codec.describe(*filled);
            const QJsonObject atCreation = codec.describe(*fresh);
            for (const PropertyInfo &p : info->block.props) {
                // A field whose since is at most v exists in version v and keeps its filled value.
                if (p.since <= v)
                    continue;
                newer += fieldBytes(p, *filled).size();
                expected[p.name] = atCreation[p.name];
            }
            // The newer fields sit directly after the prefix. For example, with one four-byte
            // field newer than v, the old block is int32Bytes(v) followed by the full block from
            // offset 8 on.
            const QByteArray old = int32Bytes(v) + full.mid(4 + newer);
            const std::unique_ptr<TObjectProps> back = codec.create(info->type);
            InStream in(old);
            ASSERT_TRUE(codec.load(in, *back)) << info->className << " v" << v;
            EXPECT_EQ(in.remaining(), 0);
            EXPECT_EQ(json(codec.describe(*back)), json(expected)) << info->className << " v" << v;
            ++checked;
        }
    }
    // The total equals the sum of block.version over all types, because each type is tried once
    // for every version below its own.
    EXPECT_EQ(checked, 26);

    // A memo of version 0: not read-only, its custom events the one "OnChange" list.
    TAuMemoProps memo;
    // The saved memo holds the opposite of the creation values, so the load below can only pass by
    // falling back to them for the fields version 0 lacks.
    memo.ReadOnly = true;
    memo.CustomEvents.ActionsGroup.clear();
    QByteArray bytes = blockOf(memo);
    // These nine bytes after the prefix are the fields the memo gained after version 0, and they
    // are dropped.
    const qsizetype newer = 4 + 1 + 4; // empty group, read-only byte
    bytes = int32Bytes(0) + bytes.mid(4 + newer);
    TAuMemoProps old;
    InStream in(bytes);
    ASSERT_TRUE(codec.load(in, old));
    EXPECT_FALSE(old.ReadOnly);
    ASSERT_EQ(old.CustomEvents.ActionsGroup.count(), 1);
    EXPECT_EQ(old.CustomEvents.ActionsGroup[0].StringParam, "OnChange");

    // An item record of version 0 has no image index: -1.
    TListViewItem item;
    item.ImageIndex = 4;
    item.Caption = QStringLiteral("old");
    QByteArray record;
    OutStream out(&record);
    ASSERT_TRUE(WriteListItem(out, item));
    // The first eight bytes are replaced by a version-0 prefix. The 9 preset in oldItem then
    // checks that the reader sets -1 itself rather than leaving the old value.
    record = int32Bytes(0) + record.mid(8);
    TListViewItem oldItem;
    oldItem.ImageIndex = 9;
    InStream itemIn(record);
    ASSERT_TRUE(ReadListItem(itemIn, oldItem));
    EXPECT_EQ(oldItem.ImageIndex, -1);
    EXPECT_EQ(oldItem.Caption, "old");
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}

// Every cut of a filled block shorter than its full length must fail with exactly one "Error: "
// message. A cut inside the version prefix must name the block's load code. Versions -1, one above
// current and INT_MIN must each be refused with the version-problem text.
TEST(Props, TruncatedAndRefusedBlocksFailCleanly)
{
    for (const TypeInfo *info : tableTypes()) {
        const QByteArray bytes = blockOf(*filledProps(*info, 5));
        const QString blockCode = QStringLiteral("/%1).").arg(info->block.loadCode);
        // Cuts run from 0 to size minus one, so the empty input and every partial field are tried.
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            // Each cut gets a new capture, so messages are counted per load.
            MessageCapture messages;
            const QByteArray part = bytes.left(cut);
            const std::unique_ptr<TObjectProps> props = codec.create(info->type);
            InStream in(part);
            ASSERT_FALSE(codec.load(in, *props)) << info->className << " cut " << cut;
            ASSERT_EQ(messages.lines.size(), 1) << info->className << " cut " << cut;
            EXPECT_TRUE(messages.lines[0].startsWith("Error: ")) << messages.lines[0].toStdString();
            if (cut < 4) {
                EXPECT_TRUE(messages.lines[0].endsWith(blockCode))
                    << messages.lines[0].toStdString();
            }
        }
        // Each of these versions precedes an otherwise valid body, so the refusal can come only
        // from the version check.
        for (qint32 version : {-1, info->block.version + 1, INT_MIN}) {
            MessageCapture messages;
            const QByteArray refused = int32Bytes(version) + bytes.mid(4);
            const std::unique_ptr<TObjectProps> props = codec.create(info->type);
            InStream in(refused);
            EXPECT_FALSE(codec.load(in, *props));
            ASSERT_EQ(messages.lines.size(), 1);
            EXPECT_TRUE(messages.lines[0].contains("Invalid data, maybe software version problem."))
                << messages.lines[0].toStdString();
        }
    }
}

TEST(Props, StoredQuirks)
{
    MessageCapture messages;
    // The text's reserved byte is written as 0 and ignored when read.
    TAuTextProps text;
    QByteArray bytes = blockOf(text);
    // This is offset 30: four bytes of version, the stored lines, then two single bytes.
    const qsizetype reserved = 4 + 4 + 2 * 8 + 2 * 2 + 1 + 1; // version, "New Text\r\n", two bytes
    ASSERT_EQ(bytes[reserved], 0);
    // The byte is set to 7 before loading; the resave must write 0 there again.
    bytes[reserved] = 7;
    TAuTextProps back;
    InStream in(bytes);
    ASSERT_TRUE(codec.load(in, back));
    EXPECT_EQ(blockOf(back)[reserved], 0);

    // Fade settings carry FadeOutStep twice; the second copy wins.
    TFadeParam fade;
    fade.FadeOutStep = 3;
    QByteArray fadeBytes;
    OutStream out(&fadeBytes);
    ASSERT_TRUE(SaveRecord(out, FadeParamRecord, &fade));
    // The record is thirty bytes, and its last four hold the second FadeOutStep. That copy is
    // overwritten with 25 while the first stays 3.
    ASSERT_EQ(fadeBytes.size(), 4 * 7 + 2);
    fadeBytes.replace(fadeBytes.size() - 4, 4, int32Bytes(25));
    TFadeParam fadeBack;
    InStream fadeIn(fadeBytes);
    ASSERT_TRUE(LoadRecord(fadeIn, FadeParamRecord, &fadeBack));
    EXPECT_EQ(fadeBack.FadeOutStep, 25);

    // Lines come back as they were given, empty lines included.
    TAuMemoProps memo;
    // An empty middle line checks that no line is dropped or merged on the round trip.
    memo.Lines = {QStringLiteral("a"), QString(), QStringLiteral("b")};
    TAuMemoProps memoBack;
    const QByteArray memoBytes = blockOf(memo);
    InStream memoIn(memoBytes);
    ASSERT_TRUE(codec.load(memoIn, memoBack));
    EXPECT_EQ(memoBack.Lines, memo.Lines);
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}

namespace {

std::unique_ptr<TAuObject> objectOf(const TypeInfo &info, int serial)
{
    // Gives each object a distinct name (class name plus serial), Left and filled values, all
    // driven by serial.
    auto o = std::make_unique<TAuObject>();
    o->ObjectType = info.type;
    o->ObjectName = QStringLiteral("%1_%2").arg(info.className).arg(serial);
    o->Left = serial;
    o->Properties = filledProps(info, serial);
    return o;
}

} // namespace

TEST(Props, PageWithEveryTypeRoundTrips)
{
    MessageCapture messages;
    const StorageContext ctx = DefaultStorageContext();
    QTemporaryDir dir;
    AppState state;
    // One form is filled into the project so that LoadPage has a form and gives the page its panel
    // object.
    fillProject(state, 1, 0);
    TPageData page;
    ASSERT_TRUE(LoadPage(state.Project.Forms[0], page, state, ctx));
    int serial = 0;
    for (const TypeInfo *info : tableTypes()) {
        TAuObject &o = page.PanelObject->Objects.append(objectOf(*info, ++serial));
        // Container types get a child: panel, group box and scroll box hold a standard button, and
        // the notebook holds a tab sheet with an edit, so nested objects are stored too.
        switch (info->type) {
        case otPanel:
        case otGroupBox:
        case otScrollBox:
            o.Objects.append(objectOf(*FindTypeInfo(otStandardButton), ++serial));
            break;
        case otTabNotebook: {
            TAuObject &sheet = o.Objects.append(objectOf(*FindTypeInfo(otTabSheet), ++serial));
            sheet.Objects.append(objectOf(*FindTypeInfo(otEdit), ++serial));
            break;
        }
        default:
            break;
        }
    }
    TFormData &form = state.Project.Forms[0];
    // The page is stored into its form before the project file is saved; the reread later repeats
    // the same store-then-save pair.
    ASSERT_TRUE(StorePage(form, page, 0xFFFFFF, ctx));
    ASSERT_TRUE(SaveProjectFile(state, dir.filePath("a.pwp"), {}, ctx));
    const QByteArray a = readFile(dir.filePath("a.pwp"));

    AppState reread;
    // The reread runs as a designer state, and its DataFileName is set to the file before the page
    // is loaded from it.
    reread.IsDesigner = true;
    ASSERT_TRUE(ReadProjectFile(dir.filePath("a.pwp"), reread, ctx));
    reread.DataFileName = dir.filePath("a.pwp");
    TPageData loaded;
    ASSERT_TRUE(LoadPage(reread.Project.Forms[0], loaded, reread, ctx));
    // Only top-level objects are compared by description; the children are covered by the byte
    // comparison of the two files.
    ASSERT_EQ(loaded.PanelObject->Objects.count(), page.PanelObject->Objects.count());
    for (int i = 0; i < loaded.PanelObject->Objects.count(); ++i) {
        const TAuObject &o = loaded.PanelObject->Objects[i];
        ASSERT_NE(o.Properties, nullptr);
        EXPECT_EQ(json(codec.describe(*o.Properties)),
                  json(codec.describe(*page.PanelObject->Objects[i].Properties)));
    }
    ASSERT_TRUE(StorePage(reread.Project.Forms[0], loaded, 0xFFFFFF, ctx));
    ASSERT_TRUE(SaveProjectFile(reread, dir.filePath("b.pwp"), {}, ctx));
    // The resaved file must match the first save byte for byte, so nothing is lost or reordered by
    // a load.
    EXPECT_EQ(readFile(dir.filePath("b.pwp")), a);
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}
