#pragma once

#include "objects/widgets/pdfbackend.h"
#include "objects/widgets/viewerhost.h"

#include <functional>
#include <memory>

namespace pw {

// Shows a PDF file through the PDF module, at run time or in a preview.
class TAuPDFReader : public TAuViewerHost
{
    Q_OBJECT

public:
    explicit TAuPDFReader(QWidget *parent = nullptr);
    ~TAuPDFReader() override;

    // Frees the previous view and shows the stored file in a new one; the
    // file is opened only when it exists.
    void Run();
    PdfBackend *backend() const { return m_backend.get(); }

    // Asks for the password of a protected file; empty: cancelled. `again`
    // after a wrong one.
    using PasswordPrompt = std::function<QString(const QString &fileName, bool again)>;
    static void setPasswordPrompt(PasswordPrompt prompt);

protected:
    void doApply() override;
    QString designNote() const override;
    QColor background() const override;

private:
    std::unique_ptr<PdfBackend> m_backend;
};

} // namespace pw
