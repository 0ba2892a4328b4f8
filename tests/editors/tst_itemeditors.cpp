// The picture, item, image list, rich text and date editors driven through
// their controls under the offscreen platform.

#include "editors/modaldriver.h"
#include "editors/scriptedmessages.h"

#include "common/rtf.h"
#include "editors/imageeditorform.h"
#include "editors/imagelisteditorform.h"
#include "editors/menueditorform.h"
#include "editors/richeditorform.h"
#include "editors/selectdateform.h"
#include "editors/statusbarform.h"
#include "editors/viewitemsform.h"
#include "objects/props/listprops.h"
#include "objects/props/subrecords.h"
#include "objects/widgets/listwidgets.h"
#include "objects/widgets/picture.h"
#include "storage/records.h"

#include <QBuffer>
#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

using namespace pw;
using namespace pw::testing;

namespace {

// Encodes the image in the given format into memory. The result of save is not checked, so tests
// that need real content check that the bytes are not empty, as loadKeepsClassAndBytes does.
QByteArray imageBytes(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A single-colour image, so reading one pixel is enough to tell which image ended up where.
QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// True only when the file opens and every byte is written, so a short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, which looks the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A metafile of the repository's seeds that the renderer draws.
QByteArray drawableMetafile(const QString &suffix)
{
    // The seeds are found relative to the test sources through QT_TESTCASE_SOURCEDIR, so the
    // working directory does not matter.
    const QDir seeds(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../../fuzz/corpus/metafile"));
    // Files are tried in name order, and the first one that DecodePicture renders as a TMetafile
    // is returned. If none decodes, the empty result fails the isEmpty check in
    // loadKeepsClassAndBytes.
    for (const QString &name :
         seeds.entryList({QStringLiteral("*.") + suffix}, QDir::Files, QDir::Name)) {
        const QByteArray bytes = readFile(seeds.filePath(name));
        if (!DecodePicture({QStringLiteral("TMetafile"), bytes}).isNull())
            return bytes;
    }
    return {};
}

// Builds a ListView1 list view whose rows use each caption as both name and caption, in the given
// order.
std::unique_ptr<TAuObject> listObject(const QStringList &captions)
{
    auto object = std::make_unique<TAuObject>();
    object->ObjectType = otListView;
    object->ObjectName = QStringLiteral("ListView1");
    auto props = std::make_unique<TAuListViewProps>();
    for (const QString &c : captions) {
        TListViewItem &item = props->Items.append();
        item.Name = c;
        item.Caption = c;
    }
    object->Properties = std::move(props);
    return object;
}

// A TreeView1 tree view with empty tree properties, for the test to fill.
std::unique_ptr<TAuObject> treeObject()
{
    auto object = std::make_unique<TAuObject>();
    object->ObjectType = otTreeView;
    object->ObjectName = QStringLiteral("TreeView1");
    object->Properties = std::make_unique<TAuTreeViewProps>();
    return object;
}

// The cast relies on the object having been built by treeObject. Any other Properties type would
// make it undefined behaviour.
TAuTreeViewProps &treeProps(TAuObject &o)
{
    return static_cast<TAuTreeViewProps &>(*o.Properties);
}

// Has the same precondition as treeProps, for objects built by listObject.
TAuListViewProps &listProps(TAuObject &o)
{
    return static_cast<TAuListViewProps &>(*o.Properties);
}

// Name and caption start out equal. The returned reference lets callers add children under the new
// node.
TTreeNode &addNode(OwnedList<TTreeNode> &into, const QString &name)
{
    TTreeNode &node = into.append();
    node.Data.Name = name;
    node.Data.Caption = name;
    return node;
}

// Returns the captions in list order, so a whole row list can be compared in one QCOMPARE.
QStringList rowCaptions(const OwnedList<TListViewItem> &rows)
{
    QStringList out;
    for (const TListViewItem &r : rows)
        out << r.Caption;
    return out;
}

// The list shows image indices as text, so this reads the captions that the image list editor
// renumbers after a delete.
QStringList itemCaptions(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// Drives each editor form either directly or through its entry point. A WhenModal handler acts on
// the dialog while the following call shows it, and files go to m_dir, which is shared by all test
// functions.
class tst_ItemEditors : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // --- Picture editor -----------------------------------------------------------

    void previewRect_data()
    {
        // The preview box is 365 by 246. A picture that fits keeps its size and is centred; a
        // larger one is scaled with its aspect ratio kept, and fractional sizes and offsets are
        // truncated.
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        // (365 - 100) / 2 = 132.5, kept as 132, and (246 - 50) / 2 = 98.
        QTest::newRow("fits: own size, centred") << QSize(100, 50) << QRect(132, 98, 100, 50);
        // Half scale gives 365 by 123, centred at y = (246 - 123) / 2 = 61.5, kept as 61.
        QTest::newRow("wider only") << QSize(730, 246) << QRect(0, 61, 365, 123);
        // Scaling by 246 / 500 makes the width 179.58, kept as 179, so x = (365 - 179) / 2 = 93.
        QTest::newRow("taller only") << QSize(365, 500) << QRect(93, 0, 179, 246);
        // The square becomes 246 by 246, so x = (365 - 246) / 2 = 59.5, kept as 59.
        QTest::newRow("both, height decides") << QSize(400, 400) << QRect(59, 0, 246, 246);
        // Scaling by 365 / 1000 makes the height 109.5, kept as 109, so y = (246 - 109) / 2 =
        // 68.5, kept as 68.
        QTest::newRow("both, then width") << QSize(1000, 300) << QRect(0, 68, 365, 109);
    }
    void previewRect()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        QCOMPARE(ImagePreviewRect(picture, QSize(365, 246)), shown);
        // The free function and the form must agree: the form has the same box and shows the same
        // rect. For a TPngImage the label reads PngImage followed by the size.
        TImageEditorForm form(
            {QStringLiteral("TPngImage"), imageBytes(solid(picture, Qt::red), "PNG")}, false);
        QCOMPARE(form.boxSize(), QSize(365, 246));
        QCOMPARE(form.shownRect(), shown);
        QCOMPARE(form.infoLabel()->text(),
                 QStringLiteral("PngImage  [%1 X %2]").arg(picture.width()).arg(picture.height()));
    }

    // Load takes the class from the content and keeps the bytes; Save As
    // writes them unchanged.
    void loadKeepsClassAndBytes_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("className");
        const QImage image = solid(QSize(12, 9), Qt::darkCyan);
        // The file is named .jpg but holds PNG bytes, so the class has to come from the content,
        // not from the extension.
        QTest::newRow("png named .jpg") << "a.jpg" << imageBytes(image, "PNG") << "TPngImage";
        QTest::newRow("jpeg") << "a.jpeg" << imageBytes(image, "JPEG") << "TJPEGImage";
        QTest::newRow("bmp") << "a.bmp" << imageBytes(image, "BMP") << "TBitmap";
        // Qt writes no GIF: a one-pixel one by hand.
        QTest::newRow("gif") << "a.gif"
                             << QByteArray("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00"
                                           "\x00!\xf9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01"
                                           "\x00\x01\x00\x00\x02\x02D\x01\x00;",
                                           43)
                             << "TGIFImage";
        QTest::newRow("ico") << "a.ico" << imageBytes(image, "ICO") << "TIcon";
        // TIFF content is expected to map to the TWICImage class.
        QTest::newRow("tiff") << "a.tif" << imageBytes(image, "TIFF") << "TWICImage";
        QTest::newRow("wmf") << "a.wmf" << drawableMetafile("wmf") << "TMetafile";
        QTest::newRow("emf") << "a.emf" << drawableMetafile("emf") << "TMetafile";
    }
    void loadKeepsClassAndBytes()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, className);
        // Guards against an empty encoding, or a seed directory with no decodable metafile, either
        // of which would test nothing.
        QVERIFY(!bytes.isEmpty());
        const QString path = m_dir.filePath(file);
        QVERIFY(writeFile(path, bytes));
        // An empty picture shows [None] and leaves Save As disabled until something is loaded.
        TImageEditorForm form({}, false);
        QCOMPARE(form.infoLabel()->text(), QStringLiteral("[None]"));
        QVERIFY(!form.saveButton()->isEnabled());
        QVERIFY(form.loadFile(path));
        QCOMPARE(form.picture().ClassName, className);
        // The bytes are kept exactly as read, not re-encoded.
        QCOMPARE(form.picture().Data, bytes);
        QVERIFY(form.saveButton()->isEnabled());
        // The copy's suffix comes from the picture class through PictureFileSuffix, and the saved
        // file must match the loaded bytes byte for byte.
        const QString copy =
            m_dir.filePath(QStringLiteral("copy.") + PictureFileSuffix(form.picture()));
        QVERIFY(form.saveFile(copy));
        QCOMPARE(readFile(copy), bytes);
    }

    // An unreadable file is refused with a message; the picture stays.
    void unreadableFileKeepsThePicture()
    {
        // ScriptedMessages collects the text of each message shown while it lives, so the test can
        // count and read the messages.
        ScriptedMessages messages;
        const QString path = m_dir.filePath("broken.png");
        // A PNG signature followed by text that is not image data, so the content claims a format
        // it cannot deliver.
        QVERIFY(writeFile(path, QByteArray("\x89PNG\r\n\x1A\nnot really", 18)));
        const TPicture before{QStringLiteral("TBitmap"), imageBytes(solid({4, 4}, Qt::red), "BMP")};
        TImageEditorForm form(before, false);
        QVERIFY(!form.loadFile(path));
        // A missing file is refused the same way, which adds the second message.
        QVERIFY(!form.loadFile(m_dir.filePath("missing.png")));
        QCOMPARE(messages.shown.size(), 2);
        QVERIFY(messages.shown[0].startsWith(QStringLiteral("Error: ")));
        // Neither failed load touches the picture given to the form, and the form is not marked
        // changed.
        QCOMPARE(form.picture(), before);
        QVERIFY(!form.changed());
    }

    // The page icon takes icons only: a bitmap keeps the dialog open; a
    // cleared picture is accepted.
    void iconOnly()
    {
        ScriptedMessages messages;
        // A BMP is a valid picture but not an icon, which icon mode refuses.
        TPicture picture{QStringLiteral("TBitmap"), imageBytes(solid({4, 4}, Qt::red), "BMP")};
        // The handler runs while EditImage, below, shows the dialog modally.
        WhenModal<TImageEditorForm>([&](TImageEditorForm &f) {
            f.okButton()->click();
            QCOMPARE(messages.last(), QStringLiteral("Information: The image is not an icon."));
            QVERIFY(f.isVisible());
            f.clearButton()->click();
            // After Clear, the empty picture passes the icon check, so this OK closes the dialog.
            f.okButton()->click();
        });
        // The last argument turns on icon mode. The accepted clear is written back, so the call
        // returns true and the picture is empty.
        QVERIFY(EditImage(nullptr, picture, true));
        QVERIFY(picture.isEmpty());
    }

    // --- Item editor --------------------------------------------------------------

    // New rows take the smallest free ListItem number; rows linked to tree
    // nodes are neither deleted nor cleared.
    void listRows()
    {
        ScriptedMessages messages;
        // The existing row holds number 2, so 1 is free and 3 is the next free number after it.
        auto object = listObject({"ListItem2"});
        TListViewItem &linked = listProps(*object).Items.append();
        linked.Caption = QStringLiteral("From the tree");
        // A non-null TreeNode is all that marks the row as linked. The test never uses the value
        // as a node.
        linked.TreeNode = reinterpret_cast<void *>(quintptr(0x7fffffff));
        // For a list view the form hides the add-root button and shows the sub-items edit.
        TViewItemsForm form(*object, {});
        QCOMPARE(form.windowTitle(), QStringLiteral("ListView Item Editor"));
        QVERIFY(!form.addRootButton()->isVisibleTo(&form));
        QVERIFY(form.subItemsEdit()->isVisibleTo(&form));
        // The first add takes ListItem1, the smallest free number. The second add skips the used 2
        // and takes ListItem3.
        form.AddItemClick();
        form.AddItemClick();
        auto &mine = static_cast<TAuListViewProps &>(form.props()).Items;
        QCOMPARE(rowCaptions(mine),
                 (QStringList{"ListItem2", "From the tree", "ListItem1", "ListItem3"}));
        // The linked row: only icon and sub-items are editable; no delete.
        QVERIFY(form.selectRecord(&mine[1]));
        QVERIFY(!form.captionEdit()->isEnabled());
        QVERIFY(form.subItemsEdit()->isEnabled());
        QVERIFY(form.defaultIconButton()->isVisibleTo(&form));
        // Delete refuses the linked row with a message instead of removing it.
        form.DeleteItemClick();
        QCOMPARE(messages.last(), QStringLiteral("Delete Item: Can not delete the item that is "
                                                 "associated with a TreeVeiw item."));
        // Clear removes every unlinked row and keeps the linked one.
        form.ClearClick();
        QCOMPARE(rowCaptions(mine), QStringList{"From the tree"});
    }

    // Tree children are named among their siblings, and the parent's rows
    // for an associated list view follow its children.
    void treeNodesAndTheirRows()
    {
        auto object = treeObject();
        // Two root nodes exist from the start, so a new root will be named TreeNode3.
        addNode(treeProps(*object).Nodes, "TreeNode1");
        addNode(treeProps(*object).Nodes, "TreeNode2");
        TViewItemsForm form(*object, {});
        QCOMPARE(form.windowTitle(), QStringLiteral("TreeView Item Editor"));
        auto &nodes = static_cast<TAuTreeViewProps &>(form.props()).Nodes;
        // With node 0 selected, Add makes a child of it.
        QVERIFY(form.selectRecord(&nodes[0].Data));
        form.AddItemClick();
        QCOMPARE(nodes[0].Nodes.size(), 1u);
        // The first child is named TreeNode1 again, because names are counted only among siblings.
        QCOMPARE(nodes[0].Nodes[0].Data.Name, QStringLiteral("TreeNode1"));
        // Adding a child also gives the parent a matching row in its ListViewItems.
        QCOMPARE(rowCaptions(nodes[0].Data.ListViewItems), QStringList{"TreeNode1"});
        // Reselecting the parent keeps the next Add at the child level, which makes a second child
        // and a second row.
        QVERIFY(form.selectRecord(&nodes[0].Data));
        form.AddItemClick();
        // Roots TreeNode1 and TreeNode2 exist, so the new root is TreeNode3.
        form.AddRootItemClick();
        QCOMPARE(nodes.size(), 3u);
        QCOMPARE(nodes[2].Data.Name, QStringLiteral("TreeNode3"));
        // Deleting the second child removes the second row.
        nodes[0].Data.ListViewItems[1].SubItems = QStringLiteral("second");
        QVERIFY(form.selectRecord(&nodes[0].Nodes[1].Data));
        form.DeleteItemClick();
        QCOMPARE(nodes[0].Nodes.size(), 1u);
        QCOMPARE(nodes[0].Data.ListViewItems.size(), 1u);
        QCOMPARE(nodes[0].Data.ListViewItems[0].Caption, QStringLiteral("TreeNode1"));
    }

    // A parent whose rows were never made loses a child cleanly.
    void deletingUnderAParentWithoutRows()
    {
        // The parent has two children but no rows, and its ListViewItems must still be empty after
        // a child is deleted.
        auto object = treeObject();
        TTreeNode &parent = addNode(treeProps(*object).Nodes, "TreeNode1");
        addNode(parent.Nodes, "TreeNode1");
        addNode(parent.Nodes, "TreeNode2");
        TViewItemsForm form(*object, {});
        auto &nodes = static_cast<TAuTreeViewProps &>(form.props()).Nodes;
        QVERIFY(form.selectRecord(&nodes[0].Nodes[1].Data));
        form.DeleteItemClick();
        QCOMPARE(nodes[0].Nodes.size(), 1u);
        QVERIFY(nodes[0].Data.ListViewItems.isEmpty());
    }

    // The associated list view's editor works on the node's rows; its OK
    // replaces them, and the tree editor's OK writes the tree back.
    void associatedListView()
    {
        ScriptedMessages messages;
        TAuObject page;
        // A panel page holding ListView1, in which the tree's AssociatedListView is looked up
        // through options.pageRoot.
        page.ObjectType = otPanel;
        auto list = listObject({});
        // A non-default icon width checks that the nested editor takes the list view's own
        // properties.
        listProps(*list).IconWidth = 48;
        page.Objects.append(std::move(list));
        auto object = treeObject();
        treeProps(*object).AssociatedListView = QStringLiteral("ListView1");
        TTreeNode &node = addNode(treeProps(*object).Nodes, "TreeNode1");
        addNode(node.Nodes, "TreeNode1");
        addNode(node.Nodes, "TreeNode2");
        // Two stale rows that the nested editor's OK must replace.
        node.Data.ListViewItems.append().Caption = QStringLiteral("old");
        node.Data.ListViewItems.append().Caption = QStringLiteral("old");
        ViewItemsOptions options;
        options.pageRoot = &page;
        WhenModal<TViewItemsForm>([](TViewItemsForm &f) {
            auto &nodes = static_cast<TAuTreeViewProps &>(f.props()).Nodes;
            QVERIFY(f.selectRecord(&nodes[0].Data));
            // The inner handler is registered before AssociatedListViewClick opens the nested
            // editor, so it answers that dialog.
            WhenModal<TViewItemsForm>([](TViewItemsForm &rows) {
                QCOMPARE(rows.windowTitle(), QStringLiteral("ListView Item Editor"));
                auto &p = static_cast<TAuListViewProps &>(rows.props());
                QCOMPARE(p.IconWidth, 48);
                // The nested editor lists one row for each child of the selected node, not the old
                // rows.
                QCOMPARE(rowCaptions(p.Items), (QStringList{"TreeNode1", "TreeNode2"}));
                QVERIFY(rows.selectRecord(&p.Items[1]));
                // Line breaks are typed as \n, and the stored sub-items come back with \r\n.
                rows.subItemsEdit()->setPlainText(QStringLiteral("a\nb"));
                rows.okButton()->click();
            });
            // Opens the nested list editor modally. Its OK writes the rows into the node before
            // this OK writes the tree back.
            f.AssociatedListViewClick();
            f.okButton()->click();
        });
        // Returns true once the tree editor is accepted with a change.
        QVERIFY(DoEditViewItems(nullptr, *object, options));
        const auto &rows = treeProps(*object).Nodes[0].Data.ListViewItems;
        QCOMPARE(rowCaptions(rows), (QStringList{"TreeNode1", "TreeNode2"}));
        QCOMPARE(rows[1].SubItems, QStringLiteral("a\r\nb"));
        // No message was shown, so the lookup in the page found the list view.
        QVERIFY(messages.shown.isEmpty());
    }

    void otherObjectsAreNotEdited()
    {
        TAuObject object;
        object.ObjectType = otPanel;
        // A panel is neither a list view nor a tree view, so no editor opens and the call returns
        // false.
        QVERIFY(!DoEditViewItems(nullptr, object, {}));
    }

    // --- Image list editor --------------------------------------------------------

    void imageListDeleteMoveAndAdd()
    {
        ScriptedMessages messages;
        TAuImageListProps target;
        // Five distinct colours make each image identifiable by one pixel.
        const QList<QColor> colors{Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        for (const QColor &c : colors)
            target.Images << imageBytes(solid({16, 16}, c), "BMP");
        TImageListEditorForm form(target);
        // The captions are the image indices.
        QCOMPARE(itemCaptions(form.list()), (QStringList{"0", "1", "2", "3", "4"}));
        form.list()->item(1)->setSelected(true);
        form.list()->item(3)->setSelected(true);
        // Removing rows 1 and 3 leaves red, blue and cyan, renumbered 0 to 2, so blue is now at
        // index 1.
        form.DeleteClick();
        QCOMPARE(itemCaptions(form.list()), (QStringList{"0", "1", "2"}));
        QCOMPARE(form.images()[1].pixel(0, 0), QColor(Qt::blue).rgb());
        // Moving red from 0 to 2 gives blue, cyan, red and makes row 2 current.
        form.moveImage(0, 2);
        QCOMPARE(form.images()[2].pixel(0, 0), QColor(Qt::red).rgb());
        QCOMPARE(form.list()->currentRow(), 2);

        const QString good = m_dir.filePath("big.png");
        QVERIFY(solid({64, 32}, Qt::magenta).save(good));
        const QString bad = m_dir.filePath("bad.png");
        QVERIFY(writeFile(bad, "no picture"));
        // The good file is added and the bad one is reported, and addFiles still returns true.
        QVERIFY(form.addFiles({good, bad}));
        QCOMPARE(itemCaptions(form.list()), (QStringList{"0", "1", "2", "3"}));
        // The 64 by 32 picture is stored at the list's 16 by 16 size.
        QCOMPARE(form.images()[3].size(), QSize(16, 16));
        QCOMPARE(messages.shown.size(), 1);
        // The one message names the bad file. The good file adds no message.
        QVERIFY(messages.last().contains(QStringLiteral("bad.png")));
        // The stored images are BMP bytes, as loading them with the BMP format shows.
        const QList<QByteArray> stored = form.storedImages();
        QCOMPARE(stored.size(), 4);
        QImage back;
        QVERIFY(back.loadFromData(stored[3], "BMP"));
        // The centre pixel is still magenta after scaling.
        QCOMPARE(back.pixel(8, 8), QColor(Qt::magenta).rgb());
        const QString exported = m_dir.filePath("one.bmp");
        form.list()->setCurrentRow(3);
        // Exports the current row, row 3, to a file of the stored size.
        QVERIFY(form.exportTo(exported));
        QVERIFY(QImage(exported).size() == QSize(16, 16));
    }

    // --- Rich text editor ---------------------------------------------------------

    // An RTF survives load and save; a bold edit reaches the stored text.
    void richTextLoadSaveAndEdit()
    {
        // Builds a document with a plain run followed by a bold run, then converts it to RTF.
        QTextDocument source;
        QTextCursor c(&source);
        c.insertText(QStringLiteral("plain "));
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        c.insertText(QStringLiteral("bold"), bold);
        const QByteArray rtf = DocumentToRtf(source);
        const QString file = m_dir.filePath("doc.rtf");
        QVERIFY(writeFile(file, rtf));

        TRichEditorForm form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Rich Editor"));
        // Loading a file marks the form as modified.
        QVERIFY(form.loadFile(file));
        QVERIFY(form.modified());
        const QString saved = m_dir.filePath("saved.rtf");
        QVERIFY(form.saveFile(saved));
        QTextDocument back;
        QVERIFY(RtfToDocument(readFile(saved), back));
        QCOMPARE(back.toPlainText(), QStringLiteral("plain bold"));
        QTextCursor at(&back);
        // Position 8 lies inside "bold", which starts at 6, right after "plain ".
        at.setPosition(8);
        QVERIFY(at.charFormat().fontWeight() >= QFont::Bold);

        // EditRichText edits this array in place.
        QByteArray stored = rtf;
        WhenModal<TRichEditorForm>([](TRichEditorForm &f) {
            QTextCursor cursor(f.editor()->document());
            cursor.setPosition(0);
            // Selects "plain", characters 0 to 5. This enables Cut, and the italic button applies
            // to the selection.
            cursor.setPosition(5, QTextCursor::KeepAnchor);
            f.editor()->setTextCursor(cursor);
            QVERIFY(f.cutButton()->isEnabled());
            f.italicButton()->click();
            f.okButton()->click();
        });
        QVERIFY(EditRichText(nullptr, stored));
        QTextDocument edited;
        QVERIFY(RtfToDocument(stored, edited));
        QTextCursor first(&edited);
        // Position 2 is inside the italic "plain".
        first.setPosition(2);
        QVERIFY(first.charFormat().fontItalic());
    }

    // --- Every editor: Cancel, OK without change, OK with a change ----------------

    void confirmRule_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<int>("ending"); // 0 cancel after an edit, 1 OK unchanged, 2 OK changed
        // Nine editors times three endings make 27 rows.
        for (const char *editor :
             {"menu", "panels", "columns", "picture", "items", "images", "rich", "date", "time"})
            for (int ending : {0, 1, 2})
                QTest::addRow("%s %s", editor,
                              ending == 0   ? "cancel"
                              : ending == 1 ? "unchanged"
                                            : "changed")
                    << QString::fromLatin1(editor) << ending;
    }
    void confirmRule()
    {
        QFETCH(QString, editor);
        QFETCH(int, ending);
        // The cancel ending also makes an edit first, so a cancelled change must leave the data as
        // it was.
        const bool edit = ending != 1;
        // Ending 0 presses Cancel; endings 1 and 2 press OK.
        const auto finish = [ending](QPushButton *ok, QPushButton *cancel) {
            (ending == 0 ? cancel : ok)->click();
        };
        bool result = false;
        bool same = false;
        // The menu edit adds a root item, so a size of 1 afterwards means nothing was written
        // back.
        if (editor == QLatin1String("menu")) {
            OwnedList<TMenuItemData> menu;
            menu.append().Caption = QStringLiteral("&File");
            WhenModal<TMenuEditorForm>([&](TMenuEditorForm &f) {
                if (edit)
                    f.addRootButton()->click();
                finish(f.okButton(), f.cancelButton());
            });
            result = EditMenu(nullptr, menu, {});
            same = menu.size() == 1;
        } else if (editor == QLatin1String("panels") || editor == QLatin1String("columns")) {
            // Panels and columns share TStatusBarForm. Only one of the two lists is passed, and
            // the other stays empty, so both being empty means nothing was written.
            OwnedList<TStatusPanelData> panels;
            QList<TListColumn> columns;
            WhenModal<TStatusBarForm>([&](TStatusBarForm &f) {
                if (edit)
                    f.addButton()->click();
                finish(f.okButton(), f.cancelButton());
            });
            result = editor == QLatin1String("panels") ? EditStatusBarPanels(nullptr, panels)
                                                       : EditListViewColumn(nullptr, columns);
            same = panels.isEmpty() && columns.isEmpty();
        } else if (editor == QLatin1String("picture")) {
            // The edit is Clear, and same compares the whole picture, class and bytes.
            TPicture picture{QStringLiteral("TBitmap"), imageBytes(solid({4, 4}, Qt::red), "BMP")};
            const TPicture before = picture;
            WhenModal<TImageEditorForm>([&](TImageEditorForm &f) {
                if (edit)
                    f.clearButton()->click();
                finish(f.okButton(), f.cancelButton());
            });
            result = EditImage(nullptr, picture, false);
            same = picture == before;
        } else if (editor == QLatin1String("items")) {
            // The edit adds a row to the single existing one.
            auto object = listObject({"A"});
            WhenModal<TViewItemsForm>([&](TViewItemsForm &f) {
                if (edit)
                    f.addItemButton()->click();
                finish(f.okButton(), f.cancelButton());
            });
            result = DoEditViewItems(nullptr, *object, {});
            same = listProps(*object).Items.size() == 1;
        } else if (editor == QLatin1String("images")) {
            TAuImageListProps target;
            target.Images << imageBytes(solid({16, 16}, Qt::red), "BMP");
            const QList<QByteArray> before = target.Images;
            WhenModal<TImageListEditorForm>([&](TImageListEditorForm &f) {
                if (edit)
                    f.clearButton()->click();
                finish(f.okButton(), f.cancelButton());
            });
            result = EditImageList(nullptr, target);
            same = target.Images == before;
        } else if (editor == QLatin1String("rich")) {
            // The edit appends a line, and same compares the RTF bytes.
            QTextDocument doc;
            doc.setPlainText(QStringLiteral("text"));
            QByteArray rtf = DocumentToRtf(doc);
            const QByteArray before = rtf;
            WhenModal<TRichEditorForm>([&](TRichEditorForm &f) {
                if (edit)
                    f.editor()->append(QStringLiteral("more"));
                finish(f.okButton(), f.cancelButton());
            });
            result = EditRichText(nullptr, rtf);
            same = rtf == before;
        } else if (editor == QLatin1String("date")) {
            // The edit moves the date three days later, giving 45003.25: the integer part grows by
            // three and the .25 fraction stays. The form's buttons are found by object name.
            double date = 45000.25;
            WhenModal<TSelectDateForm>([&](TSelectDateForm &f) {
                if (edit)
                    f.calendar()->setSelectedDate(f.calendar()->selectedDate().addDays(3));
                finish(f.findChild<QPushButton *>(QStringLiteral("ok")),
                       f.findChild<QPushButton *>(QStringLiteral("cancel")));
            });
            result = SelectDate(nullptr, date);
            same = date == 45000.25;
            if (!same)
                QCOMPARE(date, 45003.25);
        } else {
            // In this call the form labels its picker &Time:. Setting 06:00, a quarter day,
            // changes 45000.5 to 45000.25 and keeps the integer part 45000.
            double when = 45000.5;
            WhenModal<TSelectDateTimeForm>([&](TSelectDateTimeForm &f) {
                QCOMPARE(f.label()->text(), QStringLiteral("&Time:"));
                if (edit)
                    f.picker()->setTime(QTime(6, 0));
                finish(f.findChild<QPushButton *>(QStringLiteral("ok")),
                       f.findChild<QPushButton *>(QStringLiteral("cancel")));
            });
            result = SelectDateTime(nullptr, false, when);
            same = when == 45000.5;
            if (!same)
                QCOMPARE(when, 45000.25);
        }
        // Each entry point returns true only when OK ends the dialog after a change. The data
        // stays the same for both cancel and an unchanged OK.
        QCOMPARE(result, ending == 2);
        QCOMPARE(same, ending != 2);
    }
};

QTEST_MAIN(tst_ItemEditors)
#include "tst_itemeditors.moc"
