#pragma once

#include "model/types.h"

#include <QDialog>
#include <QImage>
#include <QList>

class QListWidget;
class QPushButton;

namespace pw {

class TAuImageListProps;

// "ImageList Editor": the images of an image list object, each drawn on its
// transparent colour at the list's image size.
class TImageListEditorForm : public QDialog
{
    Q_OBJECT

public:
    TImageListEditorForm(const TAuImageListProps &target, QWidget *parent = nullptr);
    ~TImageListEditorForm() override;

    // Adds the files in order; unreadable ones are skipped and named in one
    // message. True when any was added.
    bool addFiles(const QStringList &paths);
    void AddClick();
    void DeleteClick();
    void ClearClick();
    void ExportClick();
    bool exportTo(const QString &path);
    // Moves the image at from to the position of to and renumbers.
    void moveImage(int from, int to);

    // The list's images as stored BMP files.
    QList<QByteArray> storedImages() const;
    bool changed() const { return m_changed; }
    const QList<QImage> &images() const { return m_images; }

    QListWidget *list() const { return m_list; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QImage onGround(const QImage &image, bool stretch) const;
    void renumber();

    QSize m_size;
    QColor m_transparent;
    QList<QImage> m_images;
    bool m_changed = false;
    QListWidget *m_list;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
    QPushButton *m_export;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// True after OK with changes, when the target holds the new images.
bool EditImageList(QWidget *parent, TAuImageListProps &target);

} // namespace pw
