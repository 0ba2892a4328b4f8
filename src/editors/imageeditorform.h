#pragma once

#include "model/records.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace pw {

// Where a picture of pictureSize shows in a preview box of boxSize: at its own
// size when it fits, else scaled down with its proportions kept (truncated),
// centred either way.
QRect ImagePreviewRect(const QSize &pictureSize, const QSize &boxSize);

// The stored class of a picture by the file's content ("TPngImage",
// "TJPEGImage", ...); "TWICImage" for other formats the system reads; empty
// for bytes that are no picture.
QString PictureClassOfBytes(const QByteArray &bytes);

// Reads a picture file as stored (class by content, bytes as read). False,
// with the reason, for a missing, unreadable, oversized or foreign file.
bool LoadPictureFile(const QString &path, TPicture &picture, QString &error);

// The file dialog filter and default suffix of a picture's own format.
QString PictureFileFilter(const TPicture &picture);
QString PictureFileSuffix(const TPicture &picture);

class ImagePreview;

// "Image Editor": shows, loads, saves and clears one picture on a copy.
class TImageEditorForm : public QDialog
{
    Q_OBJECT

public:
    TImageEditorForm(const TPicture &picture, bool iconOnly, QWidget *parent = nullptr);
    ~TImageEditorForm() override;

    bool changed() const { return m_changed; }
    const TPicture &picture() const { return m_picture; }
    QSize boxSize() const;
    // Where the picture shows in the preview box now.
    QRect shownRect() const;

    // The commands; Load and Save As ask for a file first.
    void LoadClick();
    void SaveAsClick();
    void ClearClick();
    void OkClick();
    // Load and Save As with the file chosen; false after a message.
    bool loadFile(const QString &path);
    bool saveFile(const QString &path);

    QLabel *infoLabel() const { return m_info; }
    QPushButton *loadButton() const { return m_load; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }
    ImagePreview *preview() const { return m_preview; }

private:
    void showPicture();

    TPicture m_picture;
    bool m_iconOnly;
    bool m_changed = false;
    ImagePreview *m_preview;
    QLabel *m_info;
    QPushButton *m_load;
    QPushButton *m_save;
    QPushButton *m_clear;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// Edits the picture; true when OK was pressed after a change (an empty
// picture when it was cleared). iconOnly: the page icon, which takes icons.
bool EditImage(QWidget *parent, TPicture &picture, bool iconOnly);

} // namespace pw
