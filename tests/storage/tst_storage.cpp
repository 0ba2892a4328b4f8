/*
 * Tests the storage layer's byte streams, record codecs and project files, plus the build helpers
 * that name outputs and find a project inside a built program. Record tests write a sample through
 * bytesOf, read the bytes back and write again, so equal bytes show that reading loses nothing.
 * The ProjectFiles fixture gives each test its own temporary folder and a MessageCapture, so a
 * test can count the message boxes a failure shows. ctx is the one storage context passed to every
 * read and write here. File tests follow the designer's order: SaveProjectFile, ReadProjectFile,
 * then LoadPage and StorePage by each form's Position and Length, then a save that may take
 * unchanged pages from an earlier file.
 */
#include "fixture.h"

#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"
#include "platform/system.h"
#include "storage/build.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"
#include "storage/projectimage.h"
#include "storage/records.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/messagecapture.h"

using namespace pw;
using namespace pw::testing;

namespace {

// Runs a writer callable against an OutStream over a fresh array and returns what it wrote, so a
// test can compare writes as plain bytes. A writer returning false is reported as a test failure,
// but its bytes are still returned.
template <class Writer> QByteArray bytesOf(Writer write)
{
    QByteArray bytes;
    OutStream out(&bytes);
    EXPECT_TRUE(write(out));
    return bytes;
}

// Compares action lists through their serialized bytes. Two lists are treated as equal when they
// write the same bytes.
QByteArray actionsBytes(const TAuActions &list)
{
    return bytesOf([&](OutStream &o) { return WriteActions(o, list); });
}

// Shared by every test in this file, so reads and writes here all use the same defaults.
const StorageContext ctx = DefaultStorageContext();

} // namespace

// A counted string is a little-endian int32 count of UTF-16 units followed by the units. For "AB"
// that is count 2, then 0x41 0x00 0x42 0x00, which makes 8 bytes. The empty string is the zero
// count alone.
TEST(Streams, CountedStrings)
{
    EXPECT_EQ(bytesOf([](OutStream &o) { return WriteString(o, "AB"); }),
              QByteArray("\x02\0\0\0\x41\0\x42\0", 8));
    EXPECT_EQ(bytesOf([](OutStream &o) { return WriteString(o, ""); }), QByteArray(4, '\0'));
    // The accented letter is one UTF-16 unit and the emoji a surrogate pair, so the count is 3.
    // Reading must rebuild the exact text and leave no byte unread.
    const QString text = QStringLiteral("\u00e9\U0001F600");
    const QByteArray bytes = bytesOf([&](OutStream &o) { return WriteString(o, text); });
    InStream in(bytes);
    QString back;
    ASSERT_TRUE(in.readString(back));
    EXPECT_EQ(back, text);
    EXPECT_EQ(in.remaining(), 0);
}

// Equal short strings read from one stream share a buffer; every string still
// reads back as written, whichever slot it lands in.
TEST(Streams, RecurringShortStringsShareOneBuffer)
{
    // Entries 0 and 2 are equal and short. Entries 3 and 4 are equal but 33 units long.
    QStringList texts = {"Tahoma", "Arial", "Tahoma", QString(33, 'y'), QString(33, 'y')};
    for (int i = 0; i < 300; ++i) // enough distinct names to collide in the slots
        texts << QStringLiteral("Name%1").arg(i);
    // A third "Tahoma" comes after the 300 names have passed through the slots. The two 32-unit
    // strings test the longest length that still shares.
    texts << "Tahoma" << QString(32, 'z') << QString(32, 'z');
    const QByteArray bytes = bytesOf([&](OutStream &o) {
        return std::all_of(texts.begin(), texts.end(),
                           [&](const QString &t) { return WriteString(o, t); });
    });
    InStream in(bytes);
    QStringList back;
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_TRUE(in.readString(back.emplace_back()));
    EXPECT_EQ(back, texts);
    // The same data pointer means the reader handed out one shared buffer for both equal strings.
    EXPECT_EQ(back[0].constData(), back[2].constData());
    EXPECT_NE(back[3].constData(), back[4].constData()); // too long to look for
    const qsizetype n = back.size();
    // 32 units still shares while 33 does not, which places the lookup limit between the two.
    EXPECT_EQ(back[n - 2].constData(), back[n - 1].constData());
    // Qt strings copy on write, so changing back[0] detaches it and leaves back[2] untouched.
    back[0][0] = 'X'; // shared, yet each string is its own
    EXPECT_EQ(back[2], "Tahoma");
}

// Each malformed input must fail the string read, leave the stream marked failed, and make every
// later read fail too.
TEST(Streams, BoundsAreNeverCrossed)
{
    struct Case
    {
        QByteArray data;
        const char *what;
    };
    // The cases are: 3 bytes cannot hold an int32; all 0xff bytes give a length of -1; 5 units
    // need 10 bytes but only 2 follow; 0x7fffffff units cannot fit in what is left.
    const Case cases[] = {
        {QByteArray("\x01\0\0", 3), "int32 past the end"},
        {QByteArray("\xff\xff\xff\xff", 4), "negative string length"},
        {QByteArray("\x05\0\0\0\x41\0", 6), "string longer than the data"},
        {QByteArray("\xff\xff\xff\x7f", 4), "huge string length"},
    };
    for (const Case &c : cases) {
        InStream in(c.data);
        QString s;
        EXPECT_FALSE(in.readString(s)) << c.what;
        EXPECT_TRUE(in.failed());
        qint32 v = 0;
        EXPECT_FALSE(in.readInt32(v)) << "a failed stream stays failed";
    }
    const QByteArray countData("\x10\0\0\0abcd", 8);
    InStream counts(countData);
    qint32 n = 0;
    // The 16 here is read from the data. 16 items of 4 bytes need 64 bytes, but only 4 remain
    // after the count, so the count is refused before any item is read.
    EXPECT_FALSE(counts.readCount(n, 4)); // 16 items of 4 bytes cannot fit in 4
    const QByteArray limitedData("\x01\0\0\0\x02\0\0\0", 8);
    InStream limited(limitedData);
    // The limit caps the stream at 4 bytes even though the data holds 8, so the second int32 is
    // refused.
    limited.setLimit(4);
    EXPECT_TRUE(limited.readInt32(n));
    EXPECT_FALSE(limited.readInt32(n));
}

// Writes 50000 int32 values (200000 bytes) and then a string of 40000 units (80004 bytes with its
// count), and reads them through a QBuffer device. Reads then continue across the reader's refills
// wherever those fall.
TEST(Streams, DeviceReaderCrossesItsBuffer)
{
    QByteArray data;
    {
        OutStream out(&data);
        for (int i = 0; i < 50000; ++i)
            out.writeInt32(i);
        out.writeString(QString(40000, 'x'));
    }
    QBuffer device(&data);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    InStream in(&device);
    for (int i = 0; i < 50000; ++i) {
        qint32 v = -1;
        ASSERT_TRUE(in.readInt32(v));
        ASSERT_EQ(v, i);
    }
    QString s;
    ASSERT_TRUE(in.readString(s));
    EXPECT_EQ(s.size(), 40000);
    // Offset 8 is the third int32, so after seeking back from the end the value read is 2.
    ASSERT_TRUE(in.seek(8));
    qint32 v = 0;
    ASSERT_TRUE(in.readInt32(v));
    EXPECT_EQ(v, 2);
}

// Each entry's lambda writes the prepared sample when given null. When given bytes, it reads them
// into a fresh record and writes that record instead. Equal output proves that read then write
// reproduces the bytes for every record kind.
TEST(Records, EveryKindRoundTripsByteForByte)
{
    TAuActions actions;
    fillActions(actions, 5, 1);
    TVariable array;
    array.VarName = "a";
    array.VarType = vtArray;
    // Nests an array inside an array element, so reading must recurse.
    array.ArrayValue.append().ArrayValue.append();
    TMenuItemData menu;
    menu.Caption = "m";
    // A sub-item carrying a picture exercises the picture record inside a menu item.
    menu.Items.append().Bitmap = samplePicture(1);
    TObjectInfo info;
    // The summary holds an object that itself holds an object, so nested object lists are covered.
    info.Objects.append().Objects.append().ObjectType = otMemo;
    TStatusPanelData panel;
    panel.Text = "t";
    TPageData page;
    fillPage(page, 1);

    const std::vector<std::pair<const char *, std::function<QByteArray(const QByteArray *)>>>
        kinds = {
            {"actions",
             [&](const QByteArray *in) {
                 TAuActions back;
                 if (in) {
                     InStream s(*in);
                     EXPECT_TRUE(ReadActions(s, back));
                     return actionsBytes(back);
                 }
                 return actionsBytes(actions);
             }},
            {"variable",
             [&](const QByteArray *in) {
                 TVariable back;
                 if (in) {
                     InStream s(*in);
                     EXPECT_TRUE(ReadVariable(s, back));
                 }
                 return bytesOf([&](OutStream &o) { return WriteVariable(o, in ? back : array); });
             }},
            {"menu item",
             [&](const QByteArray *in) {
                 TMenuItemData back;
                 if (in) {
                     InStream s(*in);
                     EXPECT_TRUE(ReadMenuItem(s, back));
                 }
                 return bytesOf([&](OutStream &o) { return WriteMenuItem(o, in ? back : menu); });
             }},
            {"summary",
             [&](const QByteArray *in) {
                 TObjectInfo back;
                 if (in) {
                     InStream s(*in);
                     EXPECT_TRUE(ReadObjectInfo(s, back));
                 }
                 return bytesOf([&](OutStream &o) { return WriteObjectInfo(o, in ? back : info); });
             }},
            {"status panel",
             [&](const QByteArray *in) {
                 TStatusPanelData back;
                 if (in) {
                     InStream s(*in);
                     EXPECT_TRUE(ReadStatusPanel(s, back));
                 }
                 return bytesOf(
                     [&](OutStream &o) { return WriteStatusPanel(o, in ? back : panel); });
             }},
            {"page block",
             [&](const QByteArray *in) {
                 TPageData back;
                 if (in) {
                     InStream s(*in);
                     EXPECT_TRUE(ReadPageBlock(s, back, ctx));
                     // A page block must be read to its last byte. Leftover bytes would mean the
                     // reader and writer disagree on its length.
                     EXPECT_EQ(s.remaining(), 0);
                 }
                 return bytesOf(
                     [&](OutStream &o) { return WritePageBlock(o, in ? back : page, ctx); });
             }},
        };
    for (const auto &[what, roundTrip] : kinds) {
        const QByteArray first = roundTrip(nullptr);
        // The sample written first is the reference for the second pass.
        EXPECT_EQ(roundTrip(&first), first) << what;
    }
}

TEST(Records, OlderFormsAndFlags)
{
    // Captures the message boxes, so the test can check that only the picture and version failures
    // below produce messages.
    MessageCapture messages;
    // An action list whose first int32 is 3: three actions in the old form.
    QByteArray old;
    {
        OutStream o(&old);
        o.writeInt32(3);
        for (int i = 0; i < 3; ++i) {
            TAuAction a;
            a.Command = ctMessage;
            a.Param1 = QString::number(i);
            WriteAction(o, a);
        }
    }
    TAuActions list;
    // A leftover local is put in the list before reading. The read must clear it, because the old
    // form carries no locals.
    list.Variables.ArrayValue.append();
    InStream in(old);
    ASSERT_TRUE(ReadActions(in, list));
    ASSERT_EQ(list.Actions.count(), 3);
    EXPECT_EQ(list.Actions[2].Param1, "2");
    EXPECT_TRUE(list.Variables.ArrayValue.isEmpty());
    EXPECT_TRUE(list.StringParam.isEmpty());

    // The versioned form of version 0 has no locals.
    QByteArray v0;
    {
        OutStream o(&v0);
        // The -1 here and the zero that follows make this the versioned form, not an old-form
        // count. The list from the first read is reused, so the check below also shows its three
        // actions are replaced.
        o.writeInt32(-1);
        o.writeInt32(0);
        o.writeString("Named");
        o.writeInt32(0);
    }
    InStream in0(v0);
    ASSERT_TRUE(ReadActions(in0, list));
    EXPECT_EQ(list.StringParam, "Named");
    EXPECT_TRUE(list.Actions.isEmpty());

    // Picture flag -1: no picture, and one the action had is dropped.
    TAuAction withPicture;
    // The action holds a picture before the read, so a flag of -1 must actively clear it.
    withPicture.Picture = std::make_unique<TPicture>(samplePicture(3));
    QByteArray actionBytes = bytesOf([&](OutStream &o) {
        TAuAction a;
        return WriteAction(o, a);
    });
    // Evaluates to 22, the offset where this test writes the picture flag of a default action.
    // Four 0xff bytes there read as int32 -1 in little-endian.
    const int flagAt = 4 + 1 + 3 * 4 + 1 + 4;
    actionBytes[flagAt] = actionBytes[flagAt + 1] = actionBytes[flagAt + 2] =
        actionBytes[flagAt + 3] = '\xff';
    InStream flagIn(actionBytes);
    ASSERT_TRUE(ReadAction(flagIn, withPicture));
    EXPECT_EQ(withPicture.Picture, nullptr);
    // Dropping the picture for a -1 flag shows no message.
    EXPECT_TRUE(messages.lines.isEmpty());

    // Picture class names compare ignoring case; an unknown one fails the read.
    TPicture picture;
    // A lowercase class name is accepted and kept exactly as written, with its 2-byte payload.
    QByteArray lower = bytesOf([](OutStream &o) {
        return o.writeString("tpngimage") && o.writeInt32(2) && o.writeRaw("xy", 2);
    });
    InStream lowerIn(lower);
    ASSERT_TRUE(ReadPicture(lowerIn, picture));
    EXPECT_EQ(picture.ClassName, "tpngimage");
    QByteArray unknown =
        bytesOf([](OutStream &o) { return o.writeString("TTiffImage") && o.writeInt32(0); });
    InStream unknownIn(unknown);
    EXPECT_FALSE(ReadPicture(unknownIn, picture));
    ASSERT_EQ(messages.lines.size(), 1);
    EXPECT_TRUE(messages.lines[0].endsWith("/5206).")) << messages.lines[0].toStdString();

    // A record version out of range.
    QByteArray newer = bytesOf([](OutStream &o) { return o.writeInt32(1) && o.writeString(""); });
    TVariable v;
    InStream newerIn(newer);
    EXPECT_FALSE(ReadVariable(newerIn, v));
    EXPECT_EQ(messages.lines.last(), "Data Error: Invalid data, maybe software version problem.");
}

// Counts that the bytes left allow but the readers' own limits do not; each
// would read as valid records on and on (in a file, holes read as zeros, and
// a variable record of zeros is a valid empty variable).
TEST(Records, CountsOverTheirLimitsAreRefused)
{
    MessageCapture messages;
    // A page whose root panel claims one child more than an object may hold,
    // each of them a real panel record.
    TPageData page;
    // The root panel gets panel properties so the block written below is a complete page.
    page.PanelObject->Properties = ObjectCodec().create(otPanel);
    // WritePageBlock reports where the root's object count sits, so the count can be replaced.
    PageBlockPositions positions;
    const QByteArray block =
        bytesOf([&](OutStream &o) { return WritePageBlock(o, page, ctx, &positions); });
    TAuObject child;
    child.Properties = ObjectCodec().create(otPanel);
    const QByteArray childBytes = bytesOf([&](OutStream &o) { return WriteObject(o, child, ctx); });
    // Splices in a count of limit::Objects + 1 and that many full child panel records, then the
    // rest of the block after the original 4-byte count. The bytes are all present and valid, so
    // only the object limit can make the read fail.
    QByteArray crowded = block.left(positions.objectsPosition);
    char count[4];
    qToLittleEndian<qint32>(limit::Objects + 1, count);
    crowded.append(count, 4);
    crowded.append(childBytes.repeated(limit::Objects + 1));
    crowded.append(block.mid(positions.objectsPosition + 4));
    {
        InStream in(crowded);
        TPageData back;
        EXPECT_FALSE(ReadPageBlock(in, back, ctx));
        ASSERT_EQ(messages.lines.size(), 1) << messages.all();
        // The limit check must show one message and not cascade into more.
        EXPECT_TRUE(messages.lines[0].endsWith("(Error Code: 22/5514).")) << messages.all();
    }

    // Arrays of empty variables whose elements are a hole in a file: one
    // array longer than a list may be, and two that together list more
    // records than one stream may hold.
    QTemporaryDir dir;
    // The bytes of an empty array variable without the last 4 bytes, its element count, so each
    // case can append a count of its own.
    const QByteArray arrayHead = [] {
        TVariable v;
        v.VarType = vtArray;
        QByteArray bytes = bytesOf([&](OutStream &o) { return WriteVariable(o, v); });
        return bytes.left(bytes.size() - 4); // without its element count
    }();
    // Little-endian int32 bytes, as the streams store counts.
    const auto countBytes = [](qint32 n) {
        QByteArray b(4, '\0');
        qToLittleEndian(n, b.data());
        return b;
    };
    const qint64 list = InStream::MaxListItems;
    struct Case
    {
        const char *what;
        // Pieces written at their positions; what lies between is a hole.
        std::vector<std::pair<qint64, QByteArray>> pieces;
        qint64 size;
    };
    // The second inner array starts after the outer head, its count of 2, the first inner head and
    // count (the 8 is the two counts) and list minimum-size elements. Each inner array lists
    // exactly list elements and stays within the list limit alone; only their sum is over the
    // stream's total.
    const qint64 secondAt = 2 * arrayHead.size() + 8 + list * minsize::Variable;
    const Case cases[] = {
        {"one list too long",
         {{0, arrayHead + countBytes(qint32(list + 1))}},
         arrayHead.size() + 4 + (list + 1) * minsize::Variable},
        {"two lists too many",
         {{0, arrayHead + countBytes(2) + arrayHead + countBytes(qint32(list))},
          {secondAt, arrayHead + countBytes(qint32(list))}},
         secondAt + arrayHead.size() + 4 + list * minsize::Variable},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        messages.lines.clear();
        QFile file(dir.filePath("variables"));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
        for (const auto &[at, bytes] : c.pieces) {
            ASSERT_TRUE(file.seek(at));
            ASSERT_EQ(file.write(bytes), bytes.size());
        }
        // Resizing past the written pieces leaves zero-filled holes, so the bytes remaining match
        // the counts and the size check alone cannot refuse them.
        ASSERT_TRUE(file.resize(c.size));
        ASSERT_TRUE(file.seek(0));
        InStream in(&file);
        TVariable back;
        // The file is read through a device rather than a byte array, as a project file would be.
        EXPECT_FALSE(ReadVariable(in, back));
        ASSERT_EQ(messages.lines.size(), 1) << messages.all();
        EXPECT_TRUE(messages.lines[0].endsWith("(Error Code: 22/0).")) << messages.all();
    }
}

TEST(Records, PackedMenuItemActions)
{
    // Two actions, so the serialized bytes are long enough to check the packing and its zero tail.
    TAuActions click;
    fillActions(click, 2, 7);
    const QByteArray serial = actionsBytes(click);
    const QString hint = PackItemActions("Item1", click);
    EXPECT_EQ(ItemNameOf(hint), "Item1");
    EXPECT_EQ(ItemNameOf("no mark"), "");
    // The hint is the item name, a marker unit at index 5, and the packed bytes from index 6 on.
    const QString packed = hint.mid(6);
    EXPECT_EQ(hint[5], QChar(1));
    // The packed part has one unit per serialized byte.
    ASSERT_EQ(packed.size(), serial.size());
    // Bytes are packed two per UTF-16 unit into the first ceil(n/2) units, and the rest stay zero.
    // For 9 bytes, 5 units carry data and 4 are zero.
    for (qsizetype i = (serial.size() + 1) / 2; i < packed.size(); ++i)
        ASSERT_EQ(packed[i], QChar(0)) << "unused units are zero";
    TAuActions back;
    // Unpacking must give back actions that serialize to the original bytes.
    ASSERT_TRUE(UnpackItemActions(hint, back));
    EXPECT_EQ(actionsBytes(back), serial);
}

// Each test gets its own temporary folder, deleted with the fixture, and its own message capture.
class ProjectFiles : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    MessageCapture messages;

    QString path(const QString &name) const { return dir.filePath(name); }

    // Reads a file as the designer does.
    bool open(AppState &state, const QString &file)
    {
        // Reading as the designer takes the designer's path through ReadProjectFile.
        state.IsDesigner = true;
        if (!ReadProjectFile(file, state, ctx))
            return false;
        // Set only after a successful read, because LoadPage later reads page blocks from this
        // file.
        state.DataFileName = file;
        return true;
    }

    // Loads every page into memory and stores it back, as the designer does
    // when each page has been edited.
    void storeEveryPage(AppState &state)
    {
        for (TFormData &form : state.Project.Forms) {
            TPageData page;
            ASSERT_TRUE(LoadPage(form, page, state, ctx));
            // The page is stored with the form's own color, so storing changes no form field and
            // the file can stay byte-identical.
            ASSERT_TRUE(StorePage(form, page, form.WebFormColor, ctx));
        }
    }
};

TEST_F(ProjectFiles, SaveReadSaveIsByteIdentical)
{
    AppState state;
    fillProject(state, 3);
    ASSERT_TRUE(SaveProjectFile(state, path("a.pwp"), {}, ctx));
    // A successful save leaves no a._ file beside the target.
    EXPECT_FALSE(QFile::exists(path("a._")));
    // Saving clears the changed flag and drops each form's in-memory page bytes, so later loads
    // read the file.
    EXPECT_FALSE(state.ProjectChanged);
    for (const TFormData &form : state.Project.Forms)
        EXPECT_EQ(form.FormInfoData, nullptr);
    const QByteArray a = readFile(path("a.pwp"));
    // The file starts with the same four header bytes HeaderChecks builds by hand.
    EXPECT_EQ(a.left(4), QByteArray("\x4a\xa1\x20\x00", 4));

    AppState copied;
    ASSERT_TRUE(open(copied, path("a.pwp")));
    EXPECT_EQ(copied.Project.AppTitle, "Sample");
    EXPECT_EQ(copied.Project.WebPort, 8080u);
    ASSERT_EQ(copied.Project.Forms.count(), 3);
    EXPECT_EQ(copied.Project.Forms[1].WebFormCaption, "Page 1");
    EXPECT_EQ(copied.Project.Forms[1].WebFormDataPosition, 4);
    EXPECT_EQ(copied.Project.Forms[0].ObjectInfo->Objects.count(), 6);
    // None of the copied pages was loaded, so each block is copied from a.pwp and the result must
    // equal it.
    ASSERT_TRUE(SaveProjectFile(copied, path("b.pwp"), path("a.pwp"), ctx));
    EXPECT_EQ(readFile(path("b.pwp")), a) << "blocks copied from the previous file";

    AppState resaved;
    ASSERT_TRUE(open(resaved, path("a.pwp")));
    storeEveryPage(resaved);
    ASSERT_TRUE(SaveProjectFile(resaved, path("c.pwp"), {}, ctx));
    // Every page is decoded and encoded again here, so equality shows the page codec reproduces
    // its bytes.
    EXPECT_EQ(readFile(path("c.pwp")), a) << "every page written anew";
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();

    // A built application reads its pages by position the same way.
    AppState runtime;
    // Not the designer: LoadPage must read the page from DataFileName at the form's Position.
    // c.pwp equals a.pwp byte for byte, so resaved's positions also hold for a.pwp.
    runtime.IsDesigner = false;
    runtime.DataFileName = path("a.pwp");
    TPageData page;
    ASSERT_TRUE(LoadPage(resaved.Project.Forms[2], page, runtime, ctx));
    EXPECT_EQ(page.Caption, "Page 2");
}

TEST_F(ProjectFiles, OnlyTheEditedPageIsRewritten)
{
    AppState state;
    fillProject(state, 2);
    ASSERT_TRUE(SaveProjectFile(state, path("p.pwp"), {}, ctx));
    const QByteArray before = readFile(path("p.pwp"));
    const TFormData &first = state.Project.Forms[0];
    // Keeps the first page's bytes to check that the later save copies them unchanged.
    const QByteArray page1 = before.mid(first.Position, first.Length);

    AppState edited;
    ASSERT_TRUE(open(edited, path("p.pwp")));
    TPageData page;
    ASSERT_TRUE(LoadPage(edited.Project.Forms[1], page, edited, ctx));
    page.Caption = "A much longer caption than before";
    // Stores the longer page with a new color, which puts the page's bytes in FormInfoData for the
    // save.
    ASSERT_TRUE(StorePage(edited.Project.Forms[1], page, 0x123456, ctx));
    const QByteArray page2 = *edited.Project.Forms[1].FormInfoData;
    // Saves over the file being edited, which still supplies the unchanged first page.
    ASSERT_TRUE(SaveProjectFile(edited, path("p.pwp"), {}, ctx));

    const QByteArray after = readFile(path("p.pwp"));
    AppState check;
    ASSERT_TRUE(open(check, path("p.pwp")));
    const TFormData &e1 = check.Project.Forms[0];
    const TFormData &e2 = check.Project.Forms[1];
    // The unchanged page stays at its old position with identical bytes.
    EXPECT_EQ(after.mid(e1.Position, e1.Length), page1);
    EXPECT_EQ(after.mid(e2.Position, e2.Length), page2);
    // The rewritten page is placed last, so its end is the end of the file.
    EXPECT_EQ(e2.Position + e2.Length, after.size());
    EXPECT_EQ(e1.Position, edited.Project.Forms[0].Position);
    EXPECT_EQ(e2.WebFormCaption, "A much longer caption than before");
    EXPECT_EQ(e2.WebFormColor, 0x123456);
}

TEST_F(ProjectFiles, OlderBodiesGetTheDefaults)
{
    for (int version : {0, 1}) {
        QByteArray file;
        {
            // Builds a file by hand for body versions 0 and 1. Only version 1 writes the
            // application type, the two int32 values and nine strings.
            OutStream o(&file);
            o.writeInt32(ProjectFileMagic);
            o.writeInt32(0);
            for (int i = 0; i < 3; ++i)
                o.writeString("r");
            o.writeInt32(version);
            if (version == 1) {
                o.writeUInt8(atWebStandAlone);
                o.writeInt32(20);
                o.writeInt32(9000);
                for (int i = 0; i < 9; ++i)
                    o.writeString(QStringLiteral("s%1").arg(i));
            }
            o.writeString("Old");
            o.writeUInt8(apstNone);
            o.writeDouble(1.5);
            o.writeInt32(0);
            for (int i = 0; i < 5; ++i)
                o.writeString("");
            for (int i = 0; i < 4; ++i)
                o.writeInt32(i);
            o.writeInt32(0); // connections
            o.writeInt32(0); // icon
            for (int i = 0; i < 3; ++i)
                o.writeInt32(0); // old-form lists, no actions
            o.writeInt32(0);     // pages
        }
        ASSERT_TRUE(writeFile(path("old.pwp"), file));
        AppState state;
        // A stale label set before reading shows that the version 0 read sets the default and does
        // not keep the old value.
        state.Project.UserLabel = "stale";
        ASSERT_TRUE(open(state, path("old.pwp"))) << version;
        const TAutoRunProject &p = state.Project;
        EXPECT_EQ(p.AppTitle, "Old");
        EXPECT_EQ(p.Forms.count(), 0);
        EXPECT_EQ(p.AppFileVersionBuild, 3);
        if (version == 0) {
            // Version 0 has none of the web fields, so each one must be its default.
            EXPECT_EQ(p.WebPort, 8888u);
            EXPECT_EQ(p.WebSessionTimeout, 10);
            EXPECT_EQ(p.ApplicationType, atNormal);
            EXPECT_EQ(p.UserLabel, "User name:");
            EXPECT_EQ(p.LoginButtonCaption, "Login");
            EXPECT_EQ(p.TerminateMessage, "Good bye.");
        } else {
            // Version 1 reads the values written above: port 9000 and the strings s5 and s6.
            EXPECT_EQ(p.WebPort, 9000u);
            EXPECT_EQ(p.TerminateMessage, "s5");
            EXPECT_EQ(p.LoginTitle, "s6");
        }
    }
    // Older bodies are read without any message.
    EXPECT_TRUE(messages.lines.isEmpty()) << messages.lines.join('\n').toStdString();
}

TEST_F(ProjectFiles, HeaderChecks)
{
    // bad.pwp differs in its fourth byte from the header a saved file starts with. new.pwp has
    // that header but the int32 after it is 1.
    ASSERT_TRUE(writeFile(path("bad.pwp"), QByteArray("\x4a\xa1\x20\x01\0\0\0\0", 8)));
    ASSERT_TRUE(writeFile(path("new.pwp"), QByteArray("\x4a\xa1\x20\x00\x01\0\0\0", 8)));
    AppState state;
    EXPECT_FALSE(open(state, path("bad.pwp")));
    EXPECT_FALSE(open(state, path("new.pwp")));
    EXPECT_FALSE(open(state, path("missing.pwp")));
    // Each failure shows exactly one message, in the order the files were opened.
    ASSERT_EQ(messages.lines.size(), 3);
    EXPECT_EQ(messages.lines[0], "File Format: Invalid file format.");
    EXPECT_EQ(messages.lines[1], "Information: The file is too new to read, maybe you need "
                                 "install newest version of the software.");
    EXPECT_TRUE(messages.lines[2].contains("/105).")) << messages.lines[2].toStdString();
}

TEST_F(ProjectFiles, EveryTruncationFailsWithOneMessage)
{
    AppState state;
    // Two pages with objects, so the header and summaries are long enough for many cut points.
    fillProject(state, 2, 3);
    ASSERT_TRUE(SaveProjectFile(state, path("t.pwp"), {}, ctx));
    const QByteArray full = readFile(path("t.pwp"));
    const qint32 firstBlock = state.Project.Forms[0].Position;
    // Every cut before the first page block damages the project data, so opening must fail with
    // exactly one message. Steps of 7 bytes reach many different fields.
    for (qint32 cut = 0; cut < firstBlock; cut += 7) {
        ASSERT_TRUE(writeFile(path("cut.pwp"), full.left(cut)));
        messages.lines.clear();
        AppState s;
        ASSERT_FALSE(open(s, path("cut.pwp"))) << cut;
        ASSERT_EQ(messages.lines.size(), 1) << cut << messages.lines.join('\n').toStdString();
    }
    // Cut inside the page blocks: the project opens, the page does not load.
    const TFormData &last = state.Project.Forms[1];
    // The cut leaves the project data whole, so the file opens. Loading the last page, whose block
    // is cut short or empty, fails with one message.
    for (qint32 cut = last.Position; cut < full.size(); cut += 11) {
        ASSERT_TRUE(writeFile(path("cut.pwp"), full.left(cut)));
        messages.lines.clear();
        AppState s;
        ASSERT_TRUE(open(s, path("cut.pwp")));
        TPageData page;
        ASSERT_FALSE(LoadPage(s.Project.Forms[1], page, s, ctx)) << cut;
        ASSERT_EQ(messages.lines.size(), 1) << cut;
    }
}

TEST_F(ProjectFiles, AFailedSaveChangesNothing)
{
    AppState state;
    fillProject(state, 2);
    ASSERT_TRUE(SaveProjectFile(state, path("s.pwp"), {}, ctx));
    // With a data file set, the save copies unchanged pages from it.
    state.DataFileName = path("s.pwp");
    const QByteArray saved = readFile(path("s.pwp"));
    const qint32 position = state.Project.Forms[1].Position;

    // No file to copy the unchanged pages from.
    ASSERT_TRUE(QFile::rename(path("s.pwp"), path("moved.pwp")));
    // The source file is gone, so the save fails. It must leave positions unchanged and create no
    // target file.
    EXPECT_FALSE(SaveProjectFile(state, path("s.pwp"), {}, ctx));
    EXPECT_EQ(messages.lines.last(), "Error: System Error, \"OrgStream\" Error!");
    EXPECT_EQ(state.Project.Forms[1].Position, position);
    EXPECT_FALSE(QFile::exists(path("s.pwp")));

    // A folder that does not exist.
    ASSERT_TRUE(QFile::rename(path("moved.pwp"), path("s.pwp")));
    const int before = messages.lines.size();
    // The target folder does not exist. The save must show one more message and leave the source
    // file and positions as they were.
    EXPECT_FALSE(SaveProjectFile(state, path("nowhere/s.pwp"), path("s.pwp"), ctx));
    EXPECT_EQ(messages.lines.size(), before + 1);
    EXPECT_EQ(state.Project.Forms[1].Position, position);
    EXPECT_EQ(readFile(path("s.pwp")), saved);
}

TEST(Build, OutputNameAndVersionTexts)
{
    // Pads with spaces to 99 units and never truncates: "short" gets 94 spaces, and 99 or 120
    // units stay as they are.
    EXPECT_EQ(PadVersionText(QString(120, 'd')), QString(120, 'd'));
    EXPECT_EQ(PadVersionText("short"), "short" + QString(94, ' '));
    EXPECT_EQ(PadVersionText(QString(99, 'x')).size(), 99);

    AppState state;
    state.DataFileName = "/home/u/p/demo.pwp";
    const QString suffix = platform::ExecutableSuffix();
    // With no output folder or file name, the output is the project path with its suffix swapped
    // for the platform's executable suffix, in native separators.
    EXPECT_EQ(GetOutputFileName(state), QDir::toNativeSeparators("/home/u/p/demo" + suffix));
    state.Project.AppOutputDir = "/out/";
    state.Project.AppFileName = "app";
    EXPECT_EQ(GetOutputFileName(state), QDir::toNativeSeparators("/out/app" + suffix));
}

TEST_F(ProjectFiles, BuiltImagesAreFoundFromTheEnd)
{
    // Last four bytes zero: the reader looks at offset 0 and finds no magic.
    ASSERT_TRUE(writeFile(path("zero"), QByteArray("MZ-not-an-image") + QByteArray(4, '\0')));
    AppState state;
    EXPECT_FALSE(ReadProjectImage(path("zero"), state, ctx));
    EXPECT_EQ(messages.lines.last(), "File Format: Invalid file format.");

    // A project appended behind arbitrary bytes reads back, pages by position.
    AppState project;
    fillProject(project, 2);
    ASSERT_TRUE(SaveProjectFile(project, path("p.pwp"), {}, ctx));
    project.DataFileName = path("p.pwp");
    const qint32 before = project.Project.Forms[1].Position;
    ASSERT_TRUE(writeFile(path("app"), QByteArray(1000, 'x')));
    // Appends the saved project behind 1000 bytes of filler, as a build does behind the runtime.
    ASSERT_TRUE(AppendProject(path("app"), path("p.pwp"), project, ctx));
    EXPECT_EQ(project.Project.Forms[1].Position, before) << "the project keeps its positions";
    AppState runtime;
    runtime.DataFileName = path("app");
    ASSERT_TRUE(ReadProjectImage(path("app"), runtime, ctx));
    ASSERT_EQ(runtime.Project.Forms.count(), 2);
    // The image carries no object summaries, only what the runtime needs.
    EXPECT_TRUE(runtime.Project.Forms[0].ObjectInfo->Objects.isEmpty()) << "no summaries";
    TPageData page;
    ASSERT_TRUE(LoadPage(runtime.Project.Forms[1], page, runtime, ctx));
    EXPECT_EQ(page.Caption, "Page 1");
}

// A built program whose file cannot be opened at first (held by a scanner, a
// copy still finishing: here it appears only after a while) is read once it
// can be; one that never can be gives the system's message after the retries.
TEST_F(ProjectFiles, BuiltImageIsReadOnceItCanBeOpened)
{
    AppState project;
    fillProject(project, 1);
    ASSERT_TRUE(SaveProjectFile(project, path("p.pwp"), {}, ctx));
    project.DataFileName = path("p.pwp");
    ASSERT_TRUE(writeFile(path("staged"), QByteArray(100, 'x')));
    ASSERT_TRUE(AppendProject(path("staged"), path("p.pwp"), project, ctx));

    // The reader keeps trying for 27 rounds: a second at this delay, far more
    // than the moment the file stays away, however loaded the machine is.
    SetOpenRetryDelayForTesting(40);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        // The file appears under the name being read only after this rename.
        QFile::rename(path("staged"), path("app"));
    });
    AppState runtime;
    runtime.DataFileName = path("app");
    const bool read = ReadProjectImage(path("app"), runtime, ctx);
    release.join();
    EXPECT_TRUE(read);
    EXPECT_EQ(runtime.Project.Forms.count(), 1);

    const int before = messages.lines.size();
    // A 1 ms delay keeps the always-failing case short.
    SetOpenRetryDelayForTesting(1);
    EXPECT_FALSE(ReadProjectImage(path("never"), runtime, ctx));
    // Reset before the assertions, because a failing ASSERT returns early and would leave the
    // short delay for later tests.
    SetOpenRetryDelayForTesting(1000);
    ASSERT_EQ(messages.lines.size(), before + 1);
    EXPECT_TRUE(messages.lines.last().contains(path("never")))
        << messages.lines.last().toStdString();
}
