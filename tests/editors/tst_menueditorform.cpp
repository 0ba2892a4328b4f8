// The menu and status bar editors driven through their controls under the
// offscreen platform.

#include "editors/modaldriver.h"
#include "editors/scriptedmessages.h"

#include "common/shortcuts.h"
#include "editors/menueditorform.h"
#include "editors/statusbarform.h"
#include "objects/widgets/picture.h"
#include "storage/records.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

using namespace pw;
using namespace pw::testing;

// Lets TAppScriptType be used as a QTest data column in naming_data.
Q_DECLARE_METATYPE(pw::TAppScriptType)

namespace {

// The name is packed into Hint together with empty actions, and ItemNameOf reads it back from
// there.
TMenuItemData &addItem(OwnedList<TMenuItemData> &into, const QString &caption, const QString &name)
{
    TMenuItemData &item = into.append();
    item.Caption = caption;
    item.Hint = PackItemActions(name, TAuActions());
    return item;
}

// The tree shows each item as its caption followed by the name in brackets, so the suffix
// identifies an item. The first match in iteration order is returned, or null if there is none.
QTreeWidgetItem *nodeNamed(TMenuEditorForm &f, const QString &name)
{
    for (QTreeWidgetItemIterator it(f.tree()); *it; ++it)
        if ((*it)->text(0).endsWith(QLatin1Char('[') + name + QLatin1Char(']')))
            return *it;
    return nullptr;
}

// Selecting all first makes the typed text replace the old text. The keys arrive as key events, so
// the editor treats them as typing.
void typeInto(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Flattens the tree depth first, indenting each level by two more spaces.
QStringList captions(const OwnedList<TMenuItemData> &items)
{
    QStringList out;
    for (const TMenuItemData &i : items) {
        out << i.Caption;
        for (const QString &c : captions(i.Items))
            out << QStringLiteral("  ") + c;
    }
    return out;
}

// Encodes the image as PNG bytes under the TPngImage class.
TPicture pngPicture(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {QStringLiteral("TPngImage"), bytes};
}

} // namespace

class tst_MenuEditorForm : public QObject
{
    Q_OBJECT

private slots:
    // New names: MenuItem1.. among siblings without scripts, across the whole
    // tree with them.
    void naming_data()
    {
        QTest::addColumn<TAppScriptType>("naming");
        QTest::addColumn<QString>("subItem");
        // Without scripts, the sub-item counts only its siblings, of which there are none, so it
        // takes MenuItem1.
        QTest::newRow("no scripts") << apstNone << "MenuItem1";
        // With scripts, the count spans the whole tree. MenuItem1 to 3 are used, so the sub-item
        // takes MenuItem4.
        QTest::newRow("scripts") << apstScript << "MenuItem4";
    }
    void naming()
    {
        QFETCH(TAppScriptType, naming);
        QFETCH(QString, subItem);
        OwnedList<TMenuItemData> menu;
        MenuEditOptions options;
        options.naming = naming;
        WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            // An empty menu has nothing selected, so the properties group and Add Sub are
            // disabled.
            QVERIFY(!f.propertiesGroup()->isEnabled());
            QVERIFY(!f.addSubButton()->isEnabled());
            for (int i = 0; i < 3; ++i)
                f.addRootButton()->click();
            // Item 1 is the second root, MenuItem2.
            f.tree()->setCurrentItem(f.tree()->topLevelItem(1));
            f.addSubButton()->click();
            f.okButton()->click();
        });
        QVERIFY(EditMenu(nullptr, menu, options));
        QCOMPARE(menu.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(ItemNameOf(menu[std::size_t(i)].Hint),
                     QStringLiteral("MenuItem%1").arg(i + 1));
            // New items take their name as their caption.
            QCOMPARE(menu[std::size_t(i)].Caption, QStringLiteral("MenuItem%1").arg(i + 1));
        }
        QCOMPARE(ItemNameOf(menu[1].Items[0].Hint), subItem);
    }

    // With scripts a name used twice (any case) keeps the dialog open, names
    // the earlier spelling and selects the later item.
    void duplicateNameKeepsTheDialogOpen()
    {
        ScriptedMessages messages;
        OwnedList<TMenuItemData> menu;
        // File (MenuItem1) with child Open (MenuItem2), followed by Edit (MenuItem3).
        addItem(addItem(menu, "File", "MenuItem1").Items, "Open", "MenuItem2");
        addItem(menu, "Edit", "MenuItem3");
        MenuEditOptions options;
        options.naming = apstScript;
        WhenModal<TMenuEditorForm>([&](TMenuEditorForm &f) {
            f.tree()->setCurrentItem(nodeNamed(f, "MenuItem3"));
            // Renaming Edit in lowercase still clashes with MenuItem1, because case is ignored.
            typeInto(f.nameEdit(), "menuitem1");
            f.okButton()->click();
            QCOMPARE(messages.last(),
                     QStringLiteral("Item Name: Two or more items named \"MenuItem1\"."));
            QVERIFY(f.isVisible());
            // The later item, Edit at top-level index 1, becomes current.
            QCOMPARE(f.tree()->currentItem(), f.tree()->topLevelItem(1));
            f.cancelButton()->click();
        });
        // Cancel makes EditMenu return false, and the stored name is untouched.
        QVERIFY(!EditMenu(nullptr, menu, options));
        QCOMPARE(ItemNameOf(menu[1].Hint), QStringLiteral("MenuItem3"));
    }

    // The drop-down's text and the stored value, both ways; unknown text is
    // no shortcut.
    void shortCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("Ctrl+A") << "Ctrl+A" << int(scCtrl | 'A');
        QTest::newRow("Ctrl+Alt+Z") << "Ctrl+Alt+Z" << int(scCtrl | scAlt | 'Z');
        QTest::newRow("F12") << "F12" << 0x7B;
        QTest::newRow("Shift+Ctrl+F1") << "Shift+Ctrl+F1" << int(scShift | scCtrl | 0x70);
        QTest::newRow("Ins") << "Ins" << 0x2D;
        QTest::newRow("Shift+Del") << "Shift+Del" << int(scShift | 0x2E);
        QTest::newRow("Shift+Alt+BkSp") << "Shift+Alt+BkSp" << int(scShift | scAlt | 0x08);
        // Text that the parser does not know is stored as 0, and so is empty text.
        QTest::newRow("unknown") << "Ctrl+Banana" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void shortCuts()
    {
        QFETCH(QString, text);
        QFETCH(int, value);
        OwnedList<TMenuItemData> menu;
        // Once the item is selected, its starting shortcut, Ctrl+Q, shows as the drop-down text.
        addItem(menu, "File", "MenuItem1").ShortCut = scCtrl | 'Q';
        WhenModal<TMenuEditorForm>([&](TMenuEditorForm &f) {
            f.tree()->setCurrentItem(f.tree()->topLevelItem(0));
            QCOMPARE(f.shortCutBox()->currentText(), QStringLiteral("Ctrl+Q"));
            f.shortCutBox()->setCurrentText(text);
            f.okButton()->click();
        });
        QVERIFY(EditMenu(nullptr, menu, {}));
        QCOMPARE(int(menu[0].ShortCut), value);
        // Zero has no text to read back, so only non-zero shortcuts are round-tripped.
        if (value)
            QCOMPARE(ShortCutToText(quint16(value)), text);
    }

    void everyOfferedShortCutReadsBack()
    {
        const QStringList &offered = StandardShortCutTexts();
        // 52 + 48 + 8 = 108 entries. Each must parse to a non-zero value and print back unchanged.
        QCOMPARE(offered.size(), 26 * 2 + 12 * 4 + 8);
        for (const QString &text : offered) {
            const quint16 value = TextToShortCut(text);
            QVERIFY2(value, qPrintable(text));
            QCOMPARE(ShortCutToText(value), text);
        }
    }

    // Delete removes a whole branch; Ctrl+Up moves an item among its
    // siblings; a drag drops in front of the target.
    void deleteMoveAndDrop()
    {
        OwnedList<TMenuItemData> menu;
        // File holds Open and Recent, and Recent holds A and B. Edit and Help are roots.
        TMenuItemData &file = addItem(menu, "File", "MenuItem1");
        addItem(file.Items, "Open", "MenuItem2");
        TMenuItemData &recent = addItem(file.Items, "Recent", "MenuItem3");
        addItem(recent.Items, "A", "MenuItem4");
        addItem(recent.Items, "B", "MenuItem5");
        addItem(menu, "Edit", "MenuItem6");
        addItem(menu, "Help", "MenuItem7");
        WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.tree()->setFocus();
            f.tree()->setCurrentItem(nodeNamed(f, "MenuItem3"));
            // The tree needs focus to receive the key. Delete on Recent also removes A and B.
            QTest::keyClick(f.tree(), Qt::Key_Delete);
            QVERIFY(!nodeNamed(f, "MenuItem4"));
            f.tree()->setCurrentItem(nodeNamed(f, "MenuItem6"));
            // Ctrl+Up moves Edit above File and keeps it current.
            QTest::keyClick(f.tree(), Qt::Key_Up, Qt::ControlModifier);
            QCOMPARE(f.tree()->currentItem(), nodeNamed(f, "MenuItem6"));
            // Help in front of Open, as Open's sibling.
            QVERIFY(f.tree()->moveItem(nodeNamed(f, "MenuItem7"), nodeNamed(f, "MenuItem2")));
            // Onto itself or into its own branch: nothing.
            QVERIFY(!f.tree()->moveItem(nodeNamed(f, "MenuItem1"), nodeNamed(f, "MenuItem2")));
            f.okButton()->click();
        });
        QVERIFY(EditMenu(nullptr, menu, {}));
        // The result is Edit first, then File holding Help and Open, with Recent gone.
        QCOMPARE(captions(menu), (QStringList{"Edit", "File", "  Help", "  Open"}));
    }

    // Items whose caption is not edited keep it as stored, mnemonics and
    // literal ampersands included.
    void untouchedCaptionsKeepTheirAmpersands()
    {
        OwnedList<TMenuItemData> menu;
        // &File carries a mnemonic and R&&D a doubled ampersand. Neither caption is edited.
        addItem(addItem(menu, "&File", "MenuItem1").Items, "R&&D", "MenuItem2");
        addItem(menu, "Edit", "MenuItem3");
        WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.tree()->setCurrentItem(nodeNamed(f, "MenuItem3"));
            typeInto(f.captionEdit(), "&Edit");
            // The tree shows the caption as typed, ampersand included, before the bracketed name.
            QCOMPARE(f.tree()->currentItem()->text(0), QStringLiteral("&Edit [MenuItem3]"));
            f.okButton()->click();
        });
        QVERIFY(EditMenu(nullptr, menu, {}));
        QCOMPARE(captions(menu), (QStringList{"&File", "  R&&D", "&Edit"}));
    }

    // A new picture starts from a fresh transparent bitmap: nothing of the
    // old one shows through its transparent parts.
    void newPictureDoesNotShowTheOldOne()
    {
        // The old picture is opaque red everywhere.
        QImage old(10, 10, QImage::Format_ARGB32);
        old.fill(Qt::red);
        QImage half(10, 10, QImage::Format_ARGB32);
        half.fill(Qt::transparent);
        // The new picture's left half is transparent and its right half is blue.
        QPainter(&half).fillRect(5, 0, 5, 10, Qt::blue);
        OwnedList<TMenuItemData> menu;
        addItem(menu, "File", "MenuItem1").Bitmap = pngPicture(old);
        MenuEditOptions options;
        // SelectImageClick calls the editPicture hook, which here sets the half-transparent
        // picture and reports acceptance.
        options.editPicture = [&](QWidget *, TPicture &picture) {
            picture = pngPicture(half);
            return true;
        };
        WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.tree()->setCurrentItem(f.tree()->topLevelItem(0));
            // The preview shows the old bitmap once the item is selected.
            QVERIFY(f.imagePreview()->pixmap().isNull() == false);
            f.SelectImageClick();
            f.okButton()->click();
        });
        QVERIFY(EditMenu(nullptr, menu, options));
        const QImage stored = DecodePicture(menu[0].Bitmap);
        QCOMPARE(stored.size(), QSize(10, 10));
        // The left pixel is fully transparent, so no red from the old bitmap shows through.
        QCOMPARE(qAlpha(stored.pixel(2, 5)), 0);
        QCOMPARE(stored.pixel(7, 5), QColor(Qt::blue).rgba());
    }

    // The click actions and every other property reach the menu, packed in
    // the hint with the name.
    void propertiesAndActionsAreWrittenBack()
    {
        OwnedList<TMenuItemData> menu;
        addItem(menu, "File", "MenuItem1");
        MenuEditOptions options;
        // The editActions hook adds one exit action and accepts.
        options.editActions = [](QWidget *, TAuActions &list) {
            list.Actions.append().Command = ctExit;
            return true;
        };
        WhenModal<TMenuEditorForm>([](TMenuEditorForm &f) {
            f.tree()->setCurrentItem(f.tree()->topLevelItem(0));
            // The panel reads [None] without actions and [Actions] with them.
            QCOMPARE(f.onClickPanel()->text(), QStringLiteral("[None]"));
            f.OnClickActionsClick();
            QCOMPARE(f.onClickPanel()->text(), QStringLiteral("[Actions]"));
            f.enabledBox()->setChecked(false);
            f.radioItemBox()->setChecked(true);
            f.groupIndexBox()->setValue(7);
            f.defaultBox()->setChecked(true);
            f.okButton()->click();
        });
        QVERIFY(EditMenu(nullptr, menu, options));
        QVERIFY(!menu[0].Enabled);
        QVERIFY(menu[0].RadioItem);
        QVERIFY(menu[0].Default);
        QCOMPARE(menu[0].GroupIndex, quint8(7));
        TAuActions actions;
        // The actions come back out of Hint, along with the name.
        QVERIFY(UnpackItemActions(menu[0].Hint, actions));
        QCOMPARE(actions.Actions.size(), 1u);
        QCOMPARE(ItemNameOf(menu[0].Hint), QStringLiteral("MenuItem1"));
    }

    // Panels: names are positions at opening and never renumbered; Clear
    // empties the bar; OK writes text, alignment and width.
    void statusPanels()
    {
        OwnedList<TStatusPanelData> panels;
        panels.append().Text = QStringLiteral("Ready");
        WhenModal<TStatusBarForm>([](TStatusBarForm &f) {
            // Existing panels are named by their position at opening. With nothing selected, the
            // caption edit is disabled.
            QCOMPARE(f.list()->topLevelItem(0)->text(0), QStringLiteral("Panel0"));
            QVERIFY(!f.captionEdit()->isEnabled());
            f.addButton()->click();
            f.addButton()->click();
            f.list()->setCurrentItem(f.list()->topLevelItem(1));
            // Deleting Panel1 leaves Panel0 and Panel2. The next add is named for its position, 2,
            // which gives two rows named Panel2.
            f.deleteButton()->click();
            f.addButton()->click();
            QCOMPARE(f.list()->topLevelItem(1)->text(0), QStringLiteral("Panel2"));
            QCOMPARE(f.list()->topLevelItem(2)->text(0), QStringLiteral("Panel2"));
            // The edits go to the last added panel, which is stored at index 2.
            typeInto(f.captionEdit(), "Time");
            f.alignmentBox()->setCurrentText("Right");
            f.widthBox()->setValue(240);
            f.okButton()->click();
        });
        QVERIFY(EditStatusBarPanels(nullptr, panels));
        QCOMPARE(panels.size(), 3u);
        QCOMPARE(panels[2].Text, QStringLiteral("Time"));
        // Right alignment is stored as 1.
        QCOMPARE(panels[2].Alignment, quint8(1));
        QCOMPARE(panels[2].Width, 240);
        // An untouched new panel keeps its name as its text and has width 100.
        QCOMPARE(panels[1].Text, QStringLiteral("Panel2"));
        QCOMPARE(panels[1].Width, 100);

        WhenModal<TStatusBarForm>([](TStatusBarForm &f) {
            // Clear empties the bar, and OK writes the empty list back.
            f.clearButton()->click();
            f.okButton()->click();
        });
        QVERIFY(EditStatusBarPanels(nullptr, panels));
        QVERIFY(panels.isEmpty());
    }
};

QTEST_MAIN(tst_MenuEditorForm)
#include "tst_menueditorform.moc"
