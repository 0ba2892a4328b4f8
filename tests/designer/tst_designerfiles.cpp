/*
 * Checks the designer's file handling with Google Test: the settings INI file, including damaged
 * and unreadable ones, the recent-projects list and its reopen captions, the project kind icons,
 * the template thumbnail tile, the page template file layout with its damaged forms, and the
 * naming of template files. Tests that touch files use their own temporary directory and read
 * results back through fresh objects, so the checks go through the file itself. The Messages
 * fixture records message boxes, so template tests can also require that none was shown.
 */
#include "designer/designersettings.h"
#include "designer/pagetemplate.h"
#include "fixture.h"
#include "objects/props/objectcodec.h"
#include "platform/messagebox.h"
#include "storage/pageblock.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Builds entry n as name "P<n>", path "/p/<n>.pwp" and icon n % 6, so icons stay in 0 to 5;
// entry(7) gets icon 1.
TRecentProject entry(int n)
{
    return {QStringLiteral("P%1").arg(n), QStringLiteral("/p/%1.pwp").arg(n), n % 6};
}

// Records each message box as caption, a tab and text, and answers Ok, so template reads never
// wait on a question.
class Messages : public ::testing::Test
{
protected:
    QStringList shown;
    void SetUp() override
    {
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            shown << r.caption + u'\t' + r.text;
            return platform::MessageResult::Ok;
        });
    }
    // Removes the handler so later tests do not reach a destroyed fixture.
    void TearDown() override { platform::SetMessageHandler({}); }
};

} // namespace

// The first scope starts from a missing file, fills and saves it, and closes before a second
// object reads the file back.
TEST(DesignerSettings, RoundTripAndDefaults)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("Pagewright.ini");
    {
        // A missing file is not damaged and yields the default settings.
        SettingsIniFile missing(file);
        EXPECT_EQ(missing.settings(), DesignerSettings());
        EXPECT_FALSE(missing.damaged());
        DesignerSettings s{false, true, 12, 5, 0x123456};
        missing.setSettings(s);
        TRecentList recent;
        recent[0] = entry(1);
        recent[3] = {QStringLiteral("Two\nlines"), QStringLiteral("/x.pwp"), 3};
        missing.setRecentList("RECENT", recent);
        missing.setValue("START", "DEFAULTFILE", "/x.pwp");
        ASSERT_TRUE(missing.save());
    }
    SettingsIniFile reread(file);
    EXPECT_EQ(reread.settings(), (DesignerSettings{false, true, 12, 5, 0x123456}));
    const TRecentList recent = reread.recentList("RECENT");
    EXPECT_EQ(recent[0].ProjectFileName, "/p/1.pwp");
    EXPECT_EQ(recent[3].ProjectName, "Two lines") << "a line break cannot split the entry";
    EXPECT_EQ(recent[3].Icon, 3);
    EXPECT_EQ(recent[5].Icon, 6) << "a missing icon key reads as 6";
    EXPECT_EQ(reread.value("start", "defaultfile"), "/x.pwp") << "names ignore letter case";
}

// Bytes that are not valid text (binary, bad UTF-8) mark the file damaged; readable text with
// out-of-range values does not, yet each such value falls back to its default. In all three cases
// saving writes a file that then reads cleanly.
TEST(DesignerSettings, DamagedOrUnreadableFilesGiveDefaultsAndAreRewritten)
{
    QTemporaryDir dir;
    struct Case
    {
        const char *name;
        QByteArray bytes;
        bool damaged;
    };
    // The binary case passes its length, 26, because a QByteArray built from a plain string stops
    // at the first zero byte.
    const Case cases[] = {
        {"binary", QByteArray("\x00\xff\xfe[SETTINGS]\x00GRIDSIZEX=3", 26), true},
        {"bad utf-8", QByteArray("[SETTINGS]\r\nGRIDSIZEX=\xc3\x28\r\n"), true},
        {"values out of range",
         "[SETTINGS]\nGRIDSIZEX=1000\nGRIDSIZEY=x\nDISPLAYGRID=7\n"
         "BACKGROUNDCOLOR=99999999999\n[RECENT]\nICON0=-3\n",
         false},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath(QString::fromLatin1(c.name) + ".ini");
        ASSERT_TRUE(pw::testing::writeFile(file, c.bytes));
        SettingsIniFile ini(file);
        EXPECT_EQ(ini.damaged(), c.damaged) << c.name;
        EXPECT_EQ(ini.settings(), DesignerSettings()) << c.name;
        // ICON0=-3 is out of range and reads as 6, the same as a missing key.
        EXPECT_EQ(ini.recentList("RECENT")[0].Icon, 6) << c.name;
        DesignerSettings s;
        s.GridSizeX = 20;
        ini.setSettings(s);
        ASSERT_TRUE(ini.save()) << c.name;
        // Fresh objects reread the saved file, so the values come from disk.
        EXPECT_EQ(SettingsIniFile(file).settings().GridSizeX, 20) << c.name;
        EXPECT_FALSE(SettingsIniFile(file).damaged()) << c.name;
    }
    // A folder where the file should be: defaults, and saving fails without harm.
    QDir().mkpath(dir.filePath("folder.ini"));
    SettingsIniFile folder(dir.filePath("folder.ini"));
    EXPECT_EQ(folder.settings(), DesignerSettings());
    folder.setSettings(DesignerSettings());
    // Saving onto a folder reports failure.
    EXPECT_FALSE(folder.save());
}

// Adding P10 down to P1 leaves P1 on top and P10 last. The cases then run in order on the same
// list, each starting from the previous result.
TEST(RecentList, TopOfTheListWithoutDuplicatesCappedAtTen)
{
    TRecentList list;
    for (int i = 10; i >= 1; --i)
        AddRecentProject(list, entry(i));
    EXPECT_EQ(list[0].ProjectName, "P1");
    EXPECT_EQ(list[9].ProjectName, "P10");

    struct Case
    {
        TRecentProject added;
        QStringList names; // afterwards
    };
    // Paths compare without letter case, so "/P/4.PWP" finds P4's "/p/4.pwp".
    const Case cases[] = {
        // Listed (letter case differs): leaves its place, those above move down.
        {{"Again", "/P/4.PWP", 1},
         {"Again", "P1", "P2", "P3", "P5", "P6", "P7", "P8", "P9", "P10"}},
        // Not listed: the last one drops off.
        {{"New", "/p/new.pwp", 0},
         {"New", "Again", "P1", "P2", "P3", "P5", "P6", "P7", "P8", "P9"}},
        // Already on top: nothing moves.
        {{"New2", "/p/new.pwp", 0},
         {"New2", "Again", "P1", "P2", "P3", "P5", "P6", "P7", "P8", "P9"}},
    };
    for (const Case &c : cases) {
        AddRecentProject(list, c.added);
        QStringList names;
        for (const TRecentProject &p : list)
            names << p.ProjectName;
        EXPECT_EQ(names, c.names);
    }
}

// Files that do not exist are left out, yet each caption keeps its slot number: the third entry
// shows as "2". An empty name shows as "[Untitled]" inside the brackets.
TEST(RecentList, ReopenItemsSkipMissingFilesAndKeepTheirNumbers)
{
    QTemporaryDir dir;
    const QString a = dir.filePath("a.pwp");
    const QString b = dir.filePath("b.pwp");
    ASSERT_TRUE(pw::testing::writeFile(a, "x"));
    ASSERT_TRUE(pw::testing::writeFile(b, "x"));
    TRecentList list;
    list[0] = {"A", a, 0};
    list[1] = {"Gone", dir.filePath("gone.pwp"), 0};
    list[2] = {"", b, 0};
    const QList<ReopenItem> items = ReopenItems(list);
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0].caption, "0 [A] " + a);
    EXPECT_EQ(items[1].caption, "2 [[Untitled]] " + b);
    EXPECT_TRUE(ReopenItems(TRecentList()).isEmpty());
}

// In these values a script adds 1 to the icon, a web project starts at 2, and a detail of 2 starts
// at 4 unless the project is web.
TEST(RecentList, KindIcons)
{
    EXPECT_EQ(ProjectKindIcon(atNormal, apstNone, 0), 0);
    EXPECT_EQ(ProjectKindIcon(atNormal, apstScript, 0), 1);
    EXPECT_EQ(ProjectKindIcon(atWebStandAlone, apstNone, 0), 2);
    EXPECT_EQ(ProjectKindIcon(atWebStandAlone, apstScript, 2), 3) << "web wins over CD menu";
    EXPECT_EQ(ProjectKindIcon(atNormal, apstNone, 2), 4);
    EXPECT_EQ(ProjectKindIcon(atNormal, apstScript, 2), 5);
}

// A 200 x 100 page in a 128 x 96 tile: 94 rows lie inside the frame and the scaled page uses 63,
// leaving about 15 white rows above and below it.
TEST(TemplateIcon, PageScaledIntoAFramedWhiteTile)
{
    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::red);
    const QImage icon = CreateTemplateIcon(page);
    ASSERT_EQ(icon.size(), QSize(128, 96));
    EXPECT_EQ(icon.pixel(0, 0) & 0xFFFFFF, TemplateIconFrame);
    EXPECT_EQ(icon.pixel(127, 95) & 0xFFFFFF, TemplateIconFrame);
    // 126 wide inside the frame, so 63 high, centred: white above and below.
    EXPECT_EQ(icon.pixel(64, 10), QColor(Qt::white).rgb());
    EXPECT_EQ(icon.pixel(64, 48), QColor(Qt::red).rgb());
    // x 2 is red because the scaled page fills the whole width inside the one-pixel frame.
    EXPECT_EQ(icon.pixel(2, 48), QColor(Qt::red).rgb());
    EXPECT_EQ(icon.pixel(64, 85), QColor(Qt::white).rgb());
}

// The file is checked as a 14-byte header, the page block, then the thumbnail: a 32-bit
// little-endian magic, single bytes at 4 and 5, a 32-bit number at 6, and at 10 the offset of the
// thumbnail bitmap.
TEST_F(Messages, TemplateFileRoundTripWithItsThumbnailOffset)
{
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    TPageData page;
    pw::testing::fillPage(page, 2, 4);
    QImage thumb(128, 96, QImage::Format_RGB32);
    thumb.fill(Qt::blue);
    const QString file = dir.filePath("001");
    ASSERT_TRUE(WritePageTemplate(file, {true, apstScript, 2}, page, thumb, ctx));

    const QByteArray bytes = pw::testing::readFile(file);
    ASSERT_GT(bytes.size(), 14);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData()), PageTemplateMagic);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[5], 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 6), 2);
    const qint32 offset = qFromLittleEndian<qint32>(bytes.constData() + 10);
    // Bitmap files start with the two letters "BM", so this confirms the offset lands on the
    // thumbnail.
    EXPECT_EQ(bytes.mid(offset, 2), "BM") << "the offset names the bitmap";
    // The page block fills exactly the bytes between the header and the bitmap.
    QByteArray block;
    // Writing the same page on its own must give exactly the bytes found between the header and
    // the thumbnail.
    OutStream out(&block);
    ASSERT_TRUE(WritePageBlock(out, page, ctx));
    out.flush();
    EXPECT_EQ(offset, 14 + block.size());
    EXPECT_EQ(bytes.mid(14, block.size()), block);

    PageTemplate t;
    ASSERT_EQ(ReadPageTemplate(file, t, ctx), TemplateReadResult::Ok);
    EXPECT_TRUE(t.kind.web);
    EXPECT_EQ(t.kind.scriptType, apstScript);
    EXPECT_EQ(t.kind.detail, 2);
    EXPECT_EQ(t.page.Caption, page.Caption);
    EXPECT_EQ(t.page.PanelObject->Objects.count(), page.PanelObject->Objects.count());
    EXPECT_EQ(t.thumbnail.size(), QSize(128, 96));
    EXPECT_EQ(t.thumbnail.pixel(5, 5), QColor(Qt::blue).rgb());
    // The round trip shows no message box.
    EXPECT_TRUE(shown.isEmpty());
}

// Each case overwrites the same file. An empty file or another magic gives WrongMagic; a file cut
// inside the header or the page gives Unreadable; a missing thumbnail or an offset outside the
// file still gives Ok, with the page read and the thumbnail null.
TEST_F(Messages, DamagedTemplatesAreRefusedWithoutHarm)
{
    QTemporaryDir dir;
    const StorageContext ctx = DefaultStorageContext();
    TPageData page;
    pw::testing::fillPage(page, 1, 3);
    QImage thumb(128, 96, QImage::Format_RGB32);
    thumb.fill(Qt::white);
    const QString good = dir.filePath("001");
    ASSERT_TRUE(WritePageTemplate(good, {}, page, thumb, ctx));
    const QByteArray bytes = pw::testing::readFile(good);
    const qint32 offset = qFromLittleEndian<qint32>(bytes.constData() + 10);

    QByteArray badOffset = bytes;
    // A negative offset, which cannot point into the file.
    qToLittleEndian<qint32>(-5, badOffset.data() + 10);
    struct Case
    {
        const char *name;
        QByteArray bytes;
        TemplateReadResult result;
    };
    const Case cases[] = {
        {"wrong magic", QByteArray("ABCD") + bytes.mid(4), TemplateReadResult::WrongMagic},
        {"empty", QByteArray(), TemplateReadResult::WrongMagic},
        {"header only", bytes.left(12), TemplateReadResult::Unreadable},
        {"page cut short", bytes.left(offset - 10), TemplateReadResult::Unreadable},
        {"thumbnail missing", bytes.left(offset), TemplateReadResult::Ok},
        {"offset out of the file", badOffset, TemplateReadResult::Ok},
    };
    for (const Case &c : cases) {
        const QString file = dir.filePath("002");
        ASSERT_TRUE(pw::testing::writeFile(file, c.bytes));
        PageTemplate t;
        EXPECT_EQ(ReadPageTemplate(file, t, ctx), c.result) << c.name;
        if (c.result == TemplateReadResult::Ok) {
            EXPECT_TRUE(t.thumbnail.isNull()) << c.name;
            EXPECT_EQ(t.page.Caption, page.Caption) << c.name;
        }
    }
}

// The next name is the lowest free three-digit number: with 001 and 003 present it is 002.
// "readme" and the four-digit "0004" neither take a number nor appear in TemplateFiles.
TEST(TemplateNames, FirstFreeThreeDigitName)
{
    QTemporaryDir dir;
    EXPECT_EQ(NextTemplateName(dir.path()), dir.filePath("001"));
    for (const char *name : {"001", "003", "readme", "0004"})
        ASSERT_TRUE(pw::testing::writeFile(dir.filePath(name), "x"));
    EXPECT_EQ(NextTemplateName(dir.path()), dir.filePath("002"));
    EXPECT_EQ(TemplateFiles(dir.path()), (QStringList{dir.filePath("001"), dir.filePath("003")}));
}
