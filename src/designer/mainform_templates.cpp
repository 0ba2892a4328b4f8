// Page templates: a page with a thumbnail in a file of its own, listed in the
// right side bar and loaded into the page being edited.

#include "designer/mainform.h"

#include "designer/pagetemplate.h"
#include "host/autorunform.h"
#include "model/appstate.h"
#include "objects/props/objectcodec.h"
#include "platform/fileaccess.h"
#include "platform/messagebox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QTreeWidget>
#include <QtEndian>

namespace pw {

namespace {

// Manages page templates stored as files in m_templateFolder. The side list shows each file with
// its thumbnail, and the commands add, replace, load, preview or delete the selected file.
// writeTemplate saves the host's current page with the project kind and a thumbnail, and
// readTemplate reads one back, reporting a wrong format itself. Loading checks the template
// against the project's kind and stores it into the loaded page's slot. Previewing runs the
// template in the preview window without touching the project. Commands that change the folder
// rebuild the list afterwards.
bool confirm(const QString &text, const QString &caption,
             platform::MessageIcon icon = platform::MessageIcon::Question)
{
    return platform::ShowMessage({text, caption, icon, platform::MessageButtons::YesNo}) ==
           platform::MessageResult::Yes;
}

void tell(const QString &text, const QString &caption,
          platform::MessageIcon icon = platform::MessageIcon::Information)
{
    platform::ShowMessage(text, caption, icon);
}

// The template in the file; a file of another format is reported, an
// unreadable one was reported by the reader.
bool readTemplate(const QString &file, PageTemplate &t)
{
    switch (ReadPageTemplate(file, t, DefaultStorageContext())) {
    case TemplateReadResult::WrongMagic:
        tell(QStringLiteral("File format error."), QStringLiteral("Error"),
             platform::MessageIcon::Error);
        return false;
    case TemplateReadResult::Unreadable:
        return false;
    case TemplateReadResult::Ok:
        break;
    }
    return true;
}

} // namespace

void TMainForm::refreshTemplateList()
{
    // The selected file's path is kept so the same entry is selected again after the rebuild.
    const QString selected = selectedTemplate();
    m_templateList->clear();
    for (const QString &file : TemplateFiles(m_templateFolder)) {
        PageTemplate t;
        QIcon icon;
        // Only the thumbnail is wanted; a damaged file still gets a plain tile.
        QFile f;
        if (platform::OpenFileForReading(f, file)) {
            // At most 16 MiB are read; only the header and the thumbnail bitmap are used.
            const QByteArray bytes = f.read(1024 * 1024 * 16);
            if (bytes.size() >= PageTemplateHeaderSize) {
                qint32 offset = 0;
                // The 32-bit little-endian value at byte 10 is the thumbnail's offset. It must
                // point past the header and inside the bytes read, or no thumbnail is taken.
                memcpy(&offset, bytes.constData() + 10, 4);
                offset = qFromLittleEndian(offset);
                if (offset >= PageTemplateHeaderSize && offset < bytes.size())
                    icon = QIcon(QPixmap::fromImage(QImage::fromData(bytes.mid(offset), "BMP")));
            }
        }
        // A missing or unreadable thumbnail becomes a plain tile made by CreateTemplateIcon from
        // an empty image.
        if (icon.isNull())
            icon = QIcon(QPixmap::fromImage(CreateTemplateIcon(QImage())));
        auto *item = new QListWidgetItem(icon, QFileInfo(file).fileName(), m_templateList);
        // The full path is stored on the item; selectedTemplate reads it back.
        item->setData(Qt::UserRole, file);
        if (file == selected)
            m_templateList->setCurrentItem(item);
    }
    updateMenuStates();
}

QString TMainForm::selectedTemplate() const
{
    const QListWidgetItem *item = m_templateList->currentItem();
    // A current item that isn't selected counts as no selection, so commands that need a template
    // do nothing.
    return item && item->isSelected() ? item->data(Qt::UserRole).toString() : QString();
}

bool TMainForm::writeTemplate(const QString &fileName)
{
    // Without a loaded page there is nothing to write.
    if (m_loadedPage < 0)
        return false;
    const TAutoRunProject &p = m_state.Project;
    // The template records whether the project is web, its script type and its detail;
    // LoadTemplate1Click checks these later.
    const PageTemplateKind kind{p.ApplicationType == atWebStandAlone, p.AppScriptType,
                                p.ApplicationTypeDetail};
    return WritePageTemplate(fileName, kind, m_host.page(), CreateTemplateIcon(pagePicture(false)),
                             DefaultStorageContext());
}

void TMainForm::AddTemplate1Click()
{
    // The current node must belong to a page.
    if (!UpdateValueEdit() || pageIndexOf(m_tree->currentItem()) < 0)
        return;
    if (!confirm(QStringLiteral("Add current form as a template, continue?"),
                 QStringLiteral("Confirm")))
        return;
    QDir().mkpath(m_templateFolder);
    // An empty name from NextTemplateName stops the command without a message.
    const QString name = NextTemplateName(m_templateFolder);
    if (name.isEmpty() || !writeTemplate(name))
        return;
    refreshTemplateList();
}

void TMainForm::ReplaceTemplate1Click()
{
    const QString file = selectedTemplate();
    if (!UpdateValueEdit() || file.isEmpty() || pageIndexOf(m_tree->currentItem()) < 0)
        return;
    if (!confirm(QStringLiteral("Replace selected template with current form, continue?"),
                 QStringLiteral("Warning"), platform::MessageIcon::Warning))
        return;
    if (writeTemplate(file))
        refreshTemplateList();
}

void TMainForm::LoadTemplate1Click()
{
    const QString file = selectedTemplate();
    if (!UpdateValueEdit() || file.isEmpty())
        return;
    const int index = pageIndexOf(m_tree->currentItem());
    if (index < 0 ||
        !confirm(QStringLiteral("Load from template, continue?"), QStringLiteral("Confirm")))
        return;
    // Selecting the page node loads that page; if it isn't loaded afterwards, the template is not
    // applied.
    m_tree->setCurrentItem(pageNode(index));
    if (m_loadedPage != index)
        return;
    PageTemplate t;
    if (!readTemplate(file, t))
        return;
    const TAutoRunProject &p = m_state.Project;
    const bool web = p.ApplicationType == atWebStandAlone;
    const QString caption = QStringLiteral("Load Template");
    // Web and desktop templates only go into projects of their own kind. A script project also
    // needs a script template, while a project without scripts accepts either.
    if (t.kind.web && !web) {
        tell(QStringLiteral("Can not load the Web template for desktop application project."),
             caption);
        return;
    }
    if (!t.kind.web && web) {
        tell(QStringLiteral("Can not load the desktop template for Web application project."),
             caption);
        return;
    }
    if (p.AppScriptType == apstScript && t.kind.scriptType != apstScript) {
        tell(QStringLiteral("Can not load the none script template for application project with "
                            "scripts."),
             caption);
        return;
    }
    // The page keeps its own caption; everything else comes from the template.
    t.page.Caption = m_host.page().Caption;
    m_host.LoadPageData(std::move(t.page), false);
    m_host.FormIndex = index;
    // The template's page is stored into the slot at once; if that store fails, the tree is left
    // as it was.
    if (!storeLoadedPage())
        return;
    fillPageNode(index);
    SetEditChanged(false);
    m_tree->setCurrentItem(pageNode(index));
    selectNode(pageNode(index));
}

void TMainForm::PreviewTemplate1Click()
{
    const QString file = selectedTemplate();
    if (!UpdateValueEdit() || file.isEmpty())
        return;
    PageTemplate t;
    if (!readTemplate(file, t))
        return;
    // A web template only gets a notice and is still previewed as a desktop window.
    if (t.kind.web)
        tell(QStringLiteral("The template is for Web application, preview it as a Windows form."),
             QStringLiteral("Web Page"));
    previewPage(std::move(t.page), QStringLiteral("Form Template"));
}

void TMainForm::DeleteTemplate1Click()
{
    const QString file = selectedTemplate();
    if (!UpdateValueEdit() || file.isEmpty())
        return;
    if (!confirm(QStringLiteral("Delete selected template, continue?"), QStringLiteral("Warning"),
                 platform::MessageIcon::Warning))
        return;
    // The list is rebuilt even when removal fails, so it shows what is really in the folder.
    if (!QFile::remove(file))
        tell(QStringLiteral("Can not delete the selected template!"), QStringLiteral("Error"),
             platform::MessageIcon::Error);
    refreshTemplateList();
}

} // namespace pw
