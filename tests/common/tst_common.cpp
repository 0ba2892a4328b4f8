/*
 * Checks the shared helpers through their public calls: identifier rules, colour blending and
 * conversion, bracketed folder names, relative path building and resolving, error boxes, clipboard
 * streams, folder copying and listing, and picture type names. Each test builds its inputs, calls
 * one helper and compares the result with a literal. MessageCapture installs a message handler, so
 * code that would show a message box records the request instead and gets Ok back. Some tests set
 * process-wide state such as App() flags, QStandardPaths test mode and the last system error, and
 * leave it set when they end.
 */
#include "common/clipboardstream.h"
#include "common/errorbox.h"
#include "common/fileutil.h"
#include "common/graphics.h"
#include "common/identifier.h"
#include "common/paths.h"
#include "common/specialfolders.h"
#include "platform/messagebox.h"
#include "platform/system.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pw;

namespace {

// Collects the message boxes shown while it lives.
struct MessageCapture
{
    // Requests in the order they were raised; every one is answered Ok, so code waiting on a
    // choice carries on as if it was confirmed.
    std::vector<platform::MessageRequest> messages;
    MessageCapture()
    {
        // The handler holds this object's address, so requests land here only while the capture
        // stays where it was built.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            messages.push_back(r);
            return platform::MessageResult::Ok;
        });
    }
    // Installs an empty handler when the capture ends, so later messages no longer reach this
    // object.
    ~MessageCapture() { platform::SetMessageHandler({}); }
};

} // namespace

// The cases show the rule: an ASCII letter first, then letters, digits or underscores, with no
// spaces. Reserved words are rejected whatever their case ("While", "continue", "MenuBar"), but
// "formx" passes while "form" fails, so whole words are matched, not prefixes.
TEST(Identifier, Rule)
{
    const std::pair<const char *, bool> cases[] = {
        {"Counter_1", true},  {"x", true},
        {"ABC_def9", true},   {"1st", false},
        {"my var", false},    {"While", false},
        {"statusbar", false}, {"MenuBar", false},
        {"", false},          {"   ", false},
        {"_a", false},        {"a-b", false},
        {" a", false},        {"a ", false},
        {"formx", true},      {"\xc3\xa9t\xc3\xa9", false},
        {"form", false},      {"continue", false},
    };
    for (const auto &[text, valid] : cases)
        EXPECT_EQ(IsValidIdentifier(QString::fromUtf8(text)), valid) << text;
}

TEST(Colors, BlendColor)
{
    struct Case
    {
        TColor a, b;
        int steps, position;
        TColor expected;
    };
    // Per channel the result is a + round((b - a) * position / steps), with halves going to the
    // even side, then only the low eight bits are kept; e.g. 0x0000FF to 0xFF0000 in 2 steps: 255
    // + round(-127.5) = 127 and 0 + round(127.5) = 128.
    const Case cases[] = {
        {clBlack, clWhite, 4, 2, 0x808080}, // 127.5 rounds to even: 128
        {clBlack, clWhite, 4, 0, clBlack},    {clBlack, clWhite, 4, 4, clWhite},
        {clBlack, clWhite, 0, 1, clWhite},    // steps below one count as one
        {0x000002, 0x000000, 4, 1, 0x000002}, // 2 - 0.5 = 1.5 rounds to 2
        {0x000003, 0x000000, 2, 1, 0x000001}, // 3 + round(-1.5) = 3 - 2
        {0x0000FF, 0xFF0000, 2, 1, 0x80007F}, // red 255 - 128, blue 0 + 128
        {clBlack, clWhite, 1, 2, 0xFEFEFE},   // 510 kept to the low eight bits
    };
    // Colours are printed in hex and counts in decimal, so a failure names its case.
    for (const Case &c : cases)
        EXPECT_EQ(BlendColor(c.a, c.b, c.steps, c.position), c.expected)
            << std::hex << c.a << " " << c.b << " " << std::dec << c.steps << " " << c.position;
}

// A plain RGB value passes through ColorToRGB unchanged, a system colour constant maps through the
// platform palette, and FromQColor puts red in the low byte: QColor(1, 2, 3) gives 0x030201.
TEST(Colors, SystemColoursComeFromThePalette)
{
    const TColor face = ColorToRGB(clBtnFace);
    EXPECT_GE(face, 0);
    EXPECT_EQ(ToQColor(clBtnFace), platform::SystemColor(sciBtnFace));
    EXPECT_EQ(ColorToRGB(0x123456), 0x123456);
    EXPECT_EQ(FromQColor(QColor(1, 2, 3)), 0x030201);
}

TEST(SpecialFolders, BracketedNames)
{
    // Test mode is turned off so writableLocation reports the user's real folders, the ones the
    // resolver is expected to return.
    QStandardPaths::setTestModeEnabled(false);
    const QString documents = SpecialFolderPath(sfMyDocuments);
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(documents, QDir::toNativeSeparators(
                             QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // Names match case-sensitively, the whole text must be one bracketed name (a trailing "\\x" or
    // missing brackets give an empty result), "[Personal]" is a second name for documents, and
    // results use native separators.
    const std::pair<const char *, QString> cases[] = {
        {"[MyDocuments]", documents},
        {"[Personal]", documents},
        {"[mydocuments]", QString()},
        {"[]", QString()},
        {"[MyDocuments]\\x", QString()},
        {"MyDocuments", QString()},
        {"[LocalAppData]", QDir::toNativeSeparators(QStandardPaths::writableLocation(
                               QStandardPaths::GenericDataLocation))},
        {"[Profile]", QDir::toNativeSeparators(QDir::homePath())},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(ResolveFolderName(QString::fromUtf8(text)), expected) << text;
    // Two table entries are read directly: one whose FolderName is empty and the Csidl stored for
    // sfCDBurnArea.
    EXPECT_STREQ(specialFolderInfo(sfComputersNearMe).FolderName, "");
    EXPECT_EQ(specialFolderInfo(sfCDBurnArea).Csidl, 0x3B);
}

TEST(Paths, MakeRelativePath)
{
    struct Case
    {
        const char *path;
        const char *folder;
        Qt::CaseSensitivity cs;
        const char *expected;
    };
    // The result is the part after the folder, with a leading backslash and backslash separators;
    // "\\" when path and folder are the same; empty when the path lies outside, including "C:\\pq"
    // against "C:\\p", which only shares a prefix, and when the folder is empty.
    const Case cases[] = {
        {"C:\\P\\img\\a.png", "C:\\p", Qt::CaseInsensitive, "\\img\\a.png"},
        {"C:\\p", "C:\\p", Qt::CaseInsensitive, "\\"},
        {"C:\\pq\\x", "C:\\p", Qt::CaseInsensitive, ""},
        {"D:\\p\\x", "C:\\p", Qt::CaseInsensitive, ""},
        {"/home/u/p/img/a.png", "/home/u/p", Qt::CaseSensitive, "\\img\\a.png"},
        {"/home/u/P/img/a.png", "/home/u/p", Qt::CaseSensitive, ""},
        {"/home/u/p/", "/home/u/p", Qt::CaseSensitive, "\\"},
        {"/home/u/p", "", Qt::CaseSensitive, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MakeRelativePathTo(QString::fromUtf8(c.path), QString::fromUtf8(c.folder), c.cs),
                  QString::fromUtf8(c.expected))
            << c.path;

    // In the designer the base folder comes from DataFileName, so a project that was never saved
    // yields an empty string.
    AppState state;
    state.IsDesigner = true;
    EXPECT_EQ(MakeRelativePath("/home/u/p/a.png", state), "");
    state.DataFileName = "/home/u/p/demo.pwp";
    EXPECT_EQ(MakeRelativePath("/home/u/p/a.png", state), "\\a.png");
}

TEST(Paths, ResolvePath)
{
    AppState designer;
    designer.IsDesigner = true;
    designer.DataFileName = "/home/u/p/demo.pwp";
    AppState built;
    built.ProgramFolder = "/opt/app";
    // Paths starting with a backslash, "." or ".." are joined to the base folder without being
    // normalised ("./img" stays in the result); absolute paths of either style come back as given.
    // The designer's base is the data file's folder, otherwise ProgramFolder.
    const std::tuple<const char *, const AppState *, QString> cases[] = {
        {"", &designer, ""},
        {"\\img\\a.png", &designer, "/home/u/p/img/a.png"},
        {"\\", &designer, "/home/u/p/"},
        {".\\img\\a.png", &designer, "/home/u/p/./img/a.png"},
        {"..\\shared\\b.png", &designer, "/home/u/p/../shared/b.png"},
        {"/abs/c.png", &designer, "/abs/c.png"},
        {"C:\\win\\d.png", &designer, "C:\\win\\d.png"},
        {"\\img\\a.png", &built, "/opt/app/img/a.png"},
    };
    // Expected values go through toNativeSeparators so the same cases hold on either platform.
    for (const auto &[path, state, expected] : cases)
        EXPECT_EQ(ResolvePath(QString::fromUtf8(path), "Image1", false, *state),
                  QDir::toNativeSeparators(expected))
            << path;

    // An unsaved project cannot resolve a relative path: with the third argument true one message
    // naming the control is shown, with false nothing is shown; both return an empty string.
    MessageCapture capture;
    AppState unsaved;
    unsaved.IsDesigner = true;
    EXPECT_EQ(ResolvePath("\\a.png", "Image1", true, unsaved), "");
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].text,
              "Image1: The project has never be saved. Relative path \"\\a.png\" can not work.");
    EXPECT_EQ(capture.messages[0].caption, "Relative Path");
    EXPECT_EQ(ResolvePath("\\a.png", "Image1", false, unsaved), "");
    EXPECT_EQ(capture.messages.size(), 1u);
}

TEST(ErrorBox, PlaceCodesAndWhereMessagesAppear)
{
    MessageCapture capture;
    App().IsDesigner = true;
    // The message is the system text for the code, then "(Error Code: code/place)", so 5210 and 38
    // give "38/5210".
    ReportErrorCode(5210, 38);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0].caption, "Error");
    EXPECT_EQ(capture.messages[0].icon, platform::MessageIcon::Error);
    EXPECT_EQ(capture.messages[0].text, platform::SystemErrorText(38) + " (Error Code: 38/5210).");

    // The last system error is set first, because ReportFileError reads its code from there rather
    // than taking one.
    platform::SetLastSystemError(2);
    ReportFileError(105, "/p/a.pwp");
    EXPECT_EQ(capture.messages[1].text,
              "\"/p/a.pwp\", " + platform::SystemErrorText(2) + " (Error Code: 2/105).");

    // A running web application shows nothing; a desktop application does.
    App().IsDesigner = false;
    // A running web stand-alone application suppresses both ShowErrorBox and ShowDataVersionError,
    // so the count stays at two.
    App().Project.ApplicationType = atWebStandAlone;
    ShowErrorBox("hidden");
    ShowDataVersionError();
    EXPECT_EQ(capture.messages.size(), 2u);
    App().Project.ApplicationType = atNormal;
    ShowDataVersionError();
    ASSERT_EQ(capture.messages.size(), 3u);
    EXPECT_EQ(capture.messages[2].text, "Invalid data, maybe software version problem.");
    EXPECT_EQ(capture.messages[2].caption, "Data Error");
}

TEST(Clipboard, StreamsTravelWithTheirLength)
{
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    out.write("headerPAYLOAD");
    out.seek(6); // put copies from the current position
    // Only the bytes after position 6, "PAYLOAD", are expected on the clipboard.
    ASSERT_TRUE(PutStreamOnClipboard(out, ObjectsClipboardFormat));

    QBuffer in;
    in.open(QIODevice::ReadWrite);
    in.write("old content that is longer");
    ASSERT_TRUE(GetStreamFromClipboard(in, ObjectsClipboardFormat));
    // Only seven bytes are compared, since the target already held longer content before the read.
    EXPECT_EQ(in.data().left(7), "PAYLOAD");
    // Only the objects format was put, so asking for the actions format returns false.
    EXPECT_FALSE(GetStreamFromClipboard(in, ActionsClipboardFormat));
}

TEST(Folders, CopyAndList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString src = dir.filePath("src");
    QDir().mkpath(src + "/sub/deeper");
    auto write = [](const QString &file, const QByteArray &data) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    };
    write(src + "/a.txt", "new");
    write(src + "/autorun.exe", "x");
    write(src + "/sub/deeper/b.txt", "b");
    const QString dst = dir.filePath("dst");
    QDir().mkpath(dst);
    write(dst + "/a.txt", "old");
    // The target is read-only, so the second pass shows that overwriting still replaces such a
    // file.
    QFile::setPermissions(dst + "/a.txt", QFile::ReadOwner);

    // Without overwrite, an existing file keeps its old content, while missing files, nested
    // folders included, are copied.
    ASSERT_TRUE(CopyFolder(src, dst, false));
    QFile kept(dst + "/a.txt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "old");
    kept.close();
    EXPECT_TRUE(QFile::exists(dst + "/sub/deeper/b.txt"));

    ASSERT_TRUE(CopyFolder(src, dst, true));
    QFile replaced(dst + "/a.txt");
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), "new");

    // With the third argument false, autorun.exe is left out; true includes it; the second
    // argument true lists subfolders instead of files.
    QStringList files = ListFolder(src, false, false);
    EXPECT_EQ(files, QStringList{"a.txt"});
    files = ListFolder(src, false, true);
    // Sorted because the listing order is not fixed by the call.
    files.sort();
    EXPECT_EQ(files, (QStringList{"a.txt", "autorun.exe"}));
    EXPECT_EQ(ListFolder(src, true, false), QStringList{"sub"});
}

TEST(Pictures, GraphicTypeName)
{
    // The type name is the class name without its leading "T"; a default picture gives "None".
    EXPECT_EQ(GraphicTypeName(TPicture{}), "None");
    EXPECT_EQ(GraphicTypeName(TPicture{"TPngImage", "x"}), "PngImage");
    EXPECT_EQ(GraphicTypeName(TPicture{"TJPEGImage", "x"}), "JPEGImage");
}
