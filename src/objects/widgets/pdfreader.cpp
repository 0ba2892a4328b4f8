/*
 * Hosts a PDF view built by a viewer module loaded at run time and opens the file named in the
 * props, asking the user for a password when the document needs one. doApply repaints and, outside
 * design mode, calls Run; Run drops any previous view, resolves the path, creates a fresh backend
 * and retries the load with prompted passwords. The prompt is a replaceable static, and a null one
 * restores the dialog.
 */
#include "objects/widgets/pdfreader.h"

#include "common/graphics.h"
#include "common/paths.h"
#include "objects/props/containerprops.h"
#include "objects/widgets/viewermodules.h"

#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>

namespace pw {

namespace {

QString askPassword(const QString &fileName, bool again)
{
    const QString text = again ? QObject::tr("The password is not right. Password for %1:")
                               : QObject::tr("%1 is protected. Password:");
    return QInputDialog::getText(nullptr, QObject::tr("PDF document"),
                                 text.arg(QFileInfo(fileName).fileName()), QLineEdit::Password);
}

TAuPDFReader::PasswordPrompt &prompt()
{
    static TAuPDFReader::PasswordPrompt p = &askPassword;
    return p;
}

// Users may be asked this often for one file before it is given up.
constexpr int kPasswordTries = 3;

} // namespace

TAuPDFReader::TAuPDFReader(QWidget *parent) : TAuViewerHost(QStringLiteral("PDF document"), parent)
{}

TAuPDFReader::~TAuPDFReader() = default;

void TAuPDFReader::setPasswordPrompt(PasswordPrompt p)
{
    // A null prompt restores the built-in dialog.
    prompt() = p ? std::move(p) : PasswordPrompt(&askPassword);
}

QString TAuPDFReader::designNote() const
{
    const auto *p = propsAs<TAuPDFReaderProps>();
    return p && !p->FileName.isEmpty() ? p->FileName
                                       : QStringLiteral("The PDF document is shown here.");
}

QColor TAuPDFReader::background() const
{
    const auto *p = propsAs<TAuPDFReaderProps>();
    return p ? ToQColor(p->Color) : QColor(Qt::white);
}

void TAuPDFReader::doApply()
{
    // Started on the stored file as soon as the block is read.
    update();
    if (!designMode())
        Run();
}

void TAuPDFReader::Run()
{
    auto *p = propsAs<TAuPDFReaderProps>();
    if (!p || designMode())
        return;
    // Clears the shown content and notice and drops the previous backend, so a run that fails
    // early leaves the frame empty.
    setContent(nullptr);
    showNotice(QString());
    m_backend.reset();
    const auto factory =
        reinterpret_cast<PdfBackendFactory>(ViewerFactory("pwviewer_pdf", "pwCreatePdfBackend"));
    // Without the module a notice is shown instead of a view.
    if (!factory) {
        showMissing(tr("Adobe Reader is not installed."));
        return;
    }
    // No file, no view: the frame stays empty.
    const QString file = ResolvePath(p->FileName, QStringLiteral("PDFReader"), false);
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return;
    m_backend.reset(factory(this));
    setContent(m_backend->widget());
    PdfBackend::Load result = m_backend->load(file, QString());
    // The first load uses no password, then up to three prompts follow, the later ones saying the
    // password was wrong; an empty answer stops asking, so two wrong passwords then cancel leave
    // NeedsPassword.
    for (int i = 0; result == PdfBackend::Load::NeedsPassword && i < kPasswordTries; ++i) {
        const QString password = prompt()(file, i > 0);
        if (password.isEmpty())
            break;
        result = m_backend->load(file, password);
    }
    // Ok shows the view with no notice.
    if (result == PdfBackend::Load::Damaged)
        showNotice(tr("%1 cannot be shown: it is damaged or not a PDF document.")
                       .arg(QFileInfo(file).fileName()));
    else if (result == PdfBackend::Load::NeedsPassword)
        showNotice(tr("%1 is protected by a password.").arg(QFileInfo(file).fileName()));
}

} // namespace pw
