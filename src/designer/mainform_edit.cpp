// The Edit menu of the main window, the surface's pop-up menu and the
// object palette: the commands that act on the design surface.

#include "designer/mainform.h"
#include "designer/mainform_p.h"

#include "designer/editform.h"
#include "designer/palette.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>

namespace pw {

// Fills the Edit menu with undo and redo, Database..., and the clipboard and arrangement commands,
// then shares them with the surface's pop-up. m_editForm must already exist.
void TMainForm::createEditMenu(QMenu *edit)
{
    m_editMenu = edit;
    QUndoGroup *group = m_editForm->undoGroup();
    // Undo and redo follow whichever stack of the group is active, so they need no handler here.
    QAction *undo = group->createUndoAction(this, QStringLiteral("Undo"));
    undo->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Z"))});
    QAction *redo = group->createRedoAction(this, QStringLiteral("Redo"));
    redo->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence(QStringLiteral("Ctrl+Shift+Z"))});
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    QAction *database = edit->addAction(QStringLiteral("Database..."));
    connect(database, &QAction::triggered, this, &TMainForm::Database1Click);
    edit->addSeparator();

    // Each command first commits a pending grid edit and runs only while a page is loaded.
    // Enabling is recomputed afterwards, whether the command ran or not.
    auto add = [this](QMenu *menu, const QString &text, const std::function<void()> &run,
                      const QKeySequence &key = {}) {
        QAction *a = menu->addAction(text);
        if (!key.isEmpty())
            a->setShortcut(key);
        connect(a, &QAction::triggered, this, [this, run] {
            if (UpdateValueEdit() && m_loadedPage >= 0)
                run();
            updateEditActions();
        });
        return a;
    };
    add(
        edit, QStringLiteral("Cut"), [this] { CutClick(); },
        QKeySequence(QStringLiteral("Ctrl+X")));
    add(
        edit, QStringLiteral("Copy"), [this] { CopyClick(); },
        QKeySequence(QStringLiteral("Ctrl+C")));
    add(
        edit, QStringLiteral("Paste"), [this] { PasteClick(); },
        QKeySequence(QStringLiteral("Ctrl+V")));
    add(
        edit, QStringLiteral("Delete"), [this] { DeleteClick(); },
        QKeySequence(QStringLiteral("Ctrl+Del")));
    edit->addSeparator();
    QMenu *align = edit->addMenu(QStringLiteral("Align"));
    add(align, QStringLiteral("Align to Grid"), [this] { m_editForm->AlignToGrid(); });
    // The alignment items are told apart by their data, not their text, because two of them share
    // the caption "Align Center".
    const std::pair<const char *, AlignMode> modes[] = {
        {"Align Left", AlignMode::Left},     {"Align Center", AlignMode::Center},
        {"Align Right", AlignMode::Right},   {"Align Top", AlignMode::Top},
        {"Align Center", AlignMode::Middle}, {"Align Bottom", AlignMode::Bottom},
    };
    for (const auto &[text, mode] : modes) {
        // The mode is copied into a plain variable because a structured binding cannot be captured
        // by a lambda before C++20.
        const AlignMode m = mode;
        QAction *a = add(align, QString::fromLatin1(text),
                         [this, m] { m_editForm->AlignSelectedObjects(m); });
        a->setData(int(m));
    }
    add(edit, QStringLiteral("Bring to Front"), [this] { m_editForm->BringToFront(); });
    add(edit, QStringLiteral("Send to Back"), [this] { m_editForm->SendToBack(); });
    // Enabling is recomputed each time the menu opens.
    connect(edit, &QMenu::aboutToShow, this, &TMainForm::updateEditActions);

    // The surface's pop-up offers the same items and "New TabSheet".
    QMenu *popup = m_editForm->popupMenu();
    // The pop-up gets the same QAction objects, so enabling set for the Edit menu also holds
    // there. Database... is left out. Sub-menus, captioned items and separators are kept.
    for (QAction *a : edit->actions())
        if (a != database && (a->menu() || !a->text().isEmpty() || a->isSeparator()))
            popup->addAction(a);
    // The separator is named so that updateEditActions can hide it together with New TabSheet.
    popup->addSeparator()->setObjectName(QStringLiteral("NewTabSheetSeparator"));
    QAction *sheet = popup->addAction(QStringLiteral("New TabSheet"));
    sheet->setObjectName(QStringLiteral("NewTabSheet"));
    // Unlike the shared items, this one does not check whether a page is loaded.
    connect(sheet, &QAction::triggered, this, [this] {
        if (UpdateValueEdit())
            m_editForm->NewTabSheet();
    });
    connect(popup, &QMenu::aboutToShow, this, &TMainForm::updateEditActions);
}

// Adds the palette to the tool bar after a separator and links it both ways to the edit form.
// Choosing a tool sets the form's tool, and activating one adds that object at the selection after
// a grid commit. When the form resets its tool, the palette presses the select tool again.
// m_toolBar and m_editForm must already exist.
void TMainForm::createPalette()
{
    m_toolBar->addSeparator();
    m_palette = new TPaletteStrip(m_toolBar);
    m_toolBar->addWidget(m_palette);
    connect(m_palette, &TPaletteStrip::toolChanged, this,
            [this](std::optional<TObjectType> tool) { m_editForm->setTool(tool); });
    connect(m_palette, &TPaletteStrip::toolActivated, this, [this](TObjectType type) {
        if (UpdateValueEdit())
            m_editForm->addAtSelection(type);
    });
    connect(m_editForm, &TEditForm::toolReset, m_palette, &TPaletteStrip::pressSelectTool);
}

// Object commands follow canEditObject, Paste follows canPaste and the data-carrying alignment
// items follow canAlign. New TabSheet and its separator are shown only when canNewTabSheet. Items
// are found by their caption in the Edit menu.
void TMainForm::updateEditActions()
{
    if (!m_editMenu || !m_editForm)
        return;
    const bool object = m_editForm->canEditObject();
    const bool align = m_editForm->canAlign();
    for (const char *item :
         {"Cut", "Copy", "Delete", "Align to Grid", "Bring to Front", "Send to Back"})
        if (QAction *a = menuAction(QStringLiteral("Edit"), QString::fromLatin1(item)))
            a->setEnabled(object);
    if (QAction *a = menuAction(QStringLiteral("Edit"), QStringLiteral("Paste")))
        a->setEnabled(m_editForm->canPaste());
    if (QAction *sub = menuAction(QStringLiteral("Edit"), QStringLiteral("Align"));
        sub && sub->menu())
        for (QAction *a : sub->menu()->actions())
            if (a->data().isValid())
                a->setEnabled(align);
    const bool sheet = m_editForm->canNewTabSheet();
    for (QAction *a : m_editForm->popupMenu()->actions())
        if (a->objectName() == QLatin1String("NewTabSheet") ||
            a->objectName() == QLatin1String("NewTabSheetSeparator"))
            a->setVisible(sheet);
}

// The clipboard handlers pass straight to the edit form without committing a grid edit or checking
// for a loaded page; the menu's wrapper does both.
void TMainForm::CutClick()
{
    m_editForm->Cut();
}

void TMainForm::CopyClick()
{
    m_editForm->Copy();
}

void TMainForm::PasteClick()
{
    m_editForm->Paste();
}

void TMainForm::DeleteClick()
{
    m_editForm->Delete();
}

} // namespace pw
