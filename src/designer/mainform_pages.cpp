// The page commands of the main window: add, duplicate, delete and reorder
// pages, and moving pages between the page host and their stored blocks.

#include "designer/mainform.h"
#include "designer/mainform_p.h"

#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "objects/props/panelprops.h"
#include "platform/messagebox.h"
#include "storage/pageblock.h"
#include "storage/projectfile.h"

#include <QApplication>
#include <QTreeWidget>

namespace pw {

// --- Pages ---------------------------------------------------------------------

bool TMainForm::storeLoadedPage()
{
    // Keeps the project's stored page blocks and the page host in step. The host holds the one
    // page being edited, m_loadedPage names its slot in m_state.Project.Forms, and storeLoadedPage
    // writes the host's page back into that slot; with no page loaded (index -1) it stores nothing
    // and reports success. loadPage stores pending edits before the host takes another page. The
    // add, duplicate, delete and move commands edit the Forms list and then repair m_loadedPage,
    // the host's FormIndex and the page nodes under the tree's root so all three agree. Each
    // command first calls UpdateValueEdit and stops when it fails.
    if (m_loadedPage < 0 || m_loadedPage >= m_state.Project.Forms.count())
        return true;
    const TPageData &page = m_host.page();
    // Pages whose panel properties aren't TAuPanelProps are stored with the button-face colour.
    TColor color = clBtnFace;
    if (const auto *panel = dynamic_cast<const TAuPanelProps *>(page.PanelObject->Properties.get()))
        color = panel->Color;
    if (!StorePage(m_state.Project.Forms[std::size_t(m_loadedPage)], page, color,
                   DefaultStorageContext()))
        return false;
    // Only a successful store clears the host's changed flag, so a failed one leaves the edits
    // pending.
    m_host.setChanged(false);
    UpdateTreeNodeImages();
    return true;
}

bool TMainForm::loadPage(int index)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on every return below, the early failures included.
    struct Restore
    {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    // Pending edits go to the current slot before the host is overwritten; if that store fails,
    // the old page stays loaded.
    if (EditChanged() && !storeLoadedPage())
        return false;
    if (!m_host.LoadForm(index, false))
        return false;
    const int previous = m_loadedPage;
    m_loadedPage = index;
    m_host.setChanged(false);
    // Both page nodes are refilled because object nodes belong only to the loaded page; reloading
    // the same index fills its node once.
    if (previous != index)
        fillPageNode(previous);
    fillPageNode(index);
    UpdateTreeNodeImages();
    return true;
}

void TMainForm::initNewPage(const QString &caption)
{
    m_host.InitForm(caption);
    // A new page's panel has no caption and no border, and is white in a web
    // application; the page is loaded again with those settings.
    const StorageContext ctx = DefaultStorageContext();
    // Writing the block and reading it back gives an independent TPageData; if either step fails
    // the host keeps the plain page from InitForm.
    QByteArray block;
    OutStream out(&block);
    TPageData page;
    if (!WritePageBlock(out, m_host.page(), ctx) || !out.flush())
        return;
    InStream in(block);
    if (!ReadPageBlock(in, page, ctx))
        return;
    if (auto *panel = dynamic_cast<TAuPanelProps *>(page.PanelObject->Properties.get())) {
        panel->Back.Caption.clear();
        panel->Back.Border = pbbNone;
        panel->BorderStyle = 0;
        panel->Color = m_state.Project.ApplicationType == atWebStandAlone ? clWhite : clBtnFace;
    }
    m_host.LoadPageData(std::move(page), false);
}

void TMainForm::resetHost()
{
    m_host.InitForm(QString());
    m_host.setChanged(false);
    m_loadedPage = -1;
    m_host.FormIndex = -1;
}

QString TMainForm::newPageName() const
{
    // Returns the first free FormN: with pages Form1 and Form3 it gives Form2. If Form1 to
    // Form10000 are all taken it returns an empty string, which callers treat as failure.
    for (int n = 1; n <= 10000; ++n) {
        const QString name = QStringLiteral("Form") + QString::number(n);
        bool used = false;
        for (const TFormData &page : m_state.Project.Forms)
            used = used || page.FormName == name;
        if (!used)
            return name;
    }
    return {};
}

void TMainForm::AddForm1Click()
{
    if (!UpdateValueEdit())
        return;
    const QString name = newPageName();
    if (name.isEmpty() || (EditChanged() && !storeLoadedPage()))
        return;
    initNewPage(name);
    // The new slot is appended and made the loaded one before the store, so storeLoadedPage writes
    // the fresh page into it.
    TFormData &page = m_state.Project.Forms.append();
    page.FormName = name;
    const int index = m_state.Project.Forms.count() - 1;
    const int previous = m_loadedPage;
    m_loadedPage = index;
    m_host.FormIndex = index;
    // On failure the empty slot is removed. The previously loaded page was already stored, so the
    // host is cleared and the tree rebuilt rather than left showing an unstored new page.
    if (!storeLoadedPage()) {
        m_state.Project.Forms.take(std::size_t(index));
        resetHost();
        ShowTree();
        return;
    }
    auto *node = new QTreeWidgetItem(rootNode());
    node->setData(0, KindRole, PageNode);
    // The old page's node is refilled now that it is no longer the loaded page.
    fillPageNode(previous);
    fillPageNode(index);
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
    m_tree->setCurrentItem(node);
}

void TMainForm::DuplicateForm1Click()
{
    if (!UpdateValueEdit() || !m_tree->currentItem() || m_tree->currentItem() == rootNode() ||
        m_loadedPage < 0)
        return;
    const QString name = newPageName();
    if (name.isEmpty() || (EditChanged() && !storeLoadedPage()))
        return;
    // The copy is of the page on screen, whichever node is selected.
    TFormData &page = m_state.Project.Forms.append();
    page.FormName = name;
    const int index = m_state.Project.Forms.count() - 1;
    const int original = m_loadedPage;
    // m_loadedPage is switched only for the store and then put back, so the host keeps editing the
    // original while its contents land in the new slot; the host's FormIndex is left alone.
    m_loadedPage = index;
    const bool stored = storeLoadedPage();
    m_loadedPage = original;
    if (!stored) {
        m_state.Project.Forms.take(std::size_t(index));
        return;
    }
    auto *node = new QTreeWidgetItem(rootNode());
    node->setData(0, KindRole, PageNode);
    fillPageNode(index);
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
    m_tree->setCurrentItem(node);
}

void TMainForm::DeleteForm1Click()
{
    if (!UpdateValueEdit())
        return;
    const int index = pageIndexOf(m_tree->currentItem());
    if (index < 0)
        return;
    if (platform::ShowMessage({QStringLiteral("Delete current form, continue?"),
                               QStringLiteral("Delete form"), platform::MessageIcon::Question,
                               platform::MessageButtons::YesNo}) != platform::MessageResult::Yes)
        return;
    // Keeps m_loadedPage on the same page after removal: with page 3 loaded, deleting page 1 makes
    // it page 2. Deleting the loaded page clears the host instead.
    if (index == m_loadedPage)
        resetHost();
    else if (index < m_loadedPage)
        m_host.FormIndex = --m_loadedPage;
    m_state.Project.Forms.take(std::size_t(index));
    // The tree selects a neighbour, which loads it.
    delete pageNode(index);
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
    // With the host cleared, the node the tree now has selected is loaded explicitly.
    if (m_loadedPage < 0)
        selectNode(m_tree->currentItem());
}

void TMainForm::moveSelectedPage(int delta)
{
    if (!UpdateValueEdit())
        return;
    QTreeWidgetItem *node = m_tree->currentItem();
    if (!node || node->parent() != rootNode())
        return;
    // Tree order matches Forms order, so the node's child index is its page index.
    const int from = rootNode()->indexOfChild(node);
    const int to = from + delta;
    // Moving the first page up or the last page down does nothing.
    if (to < 0 || to >= m_state.Project.Forms.count())
        return;
    m_state.Project.Forms.move(std::size_t(from), std::size_t(to));
    // Moves are by one, so the loaded page was either the moved one or swapped places with it. For
    // example, moving page 0 down while page 1 is loaded leaves the loaded page at 0.
    if (m_loadedPage == from)
        m_loadedPage = to;
    else if (m_loadedPage == to)
        m_loadedPage = from;
    m_host.FormIndex = m_loadedPage;
    // Flags the selection changes caused by taking the node out and reinserting it; the expanded
    // state is saved and reapplied across the reinsertion.
    m_changingSelection = true;
    const bool expanded = node->isExpanded();
    rootNode()->takeChild(from);
    rootNode()->insertChild(to, node);
    node->setExpanded(expanded);
    m_tree->setCurrentItem(node);
    m_changingSelection = false;
    UpdateTreeNodeTexts();
    SetProjectChanged(true);
}

void TMainForm::MoveUp1Click()
{
    moveSelectedPage(-1);
}

void TMainForm::MoveDown1Click()
{
    moveSelectedPage(1);
}

} // namespace pw
