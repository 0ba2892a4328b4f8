#pragma once

#include "model/records.h"
#include "objects/props/subrecords.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace pw {

// "Status Bar Panels Editor" and "ListView Column Editor": one row per panel
// or column (caption, alignment, width), edited on the rows themselves and
// written back only after OK with changes.
class TStatusBarForm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        Panels,
        Columns
    };
    explicit TStatusBarForm(Mode mode, QWidget *parent = nullptr);
    ~TStatusBarForm() override;

    bool EditStatusBar(OwnedList<TStatusPanelData> &panels);
    bool EditColumns(QList<TListColumn> &columns);

    void AddClick();
    void DeleteClick();
    void ClearClick();

    bool changed() const { return m_changed; }
    QTreeWidget *list() const { return m_list; }
    QLineEdit *captionEdit() const { return m_caption; }
    QComboBox *alignmentBox() const { return m_alignment; }
    QSpinBox *widthBox() const { return m_width; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    // Column of the caption in the list (after the name of panels).
    int captionColumn() const { return m_mode == Mode::Panels ? 1 : 0; }
    void addRow(const QString &name, const QString &caption, quint8 alignment, qint32 width);
    void showSelection();
    void writeCell(int offset, const QString &text);
    bool run();

    Mode m_mode;
    bool m_ok_ = false;
    bool m_changed = false;
    bool m_showing = false;
    bool m_selectionChanged = false;
    QTreeWidget *m_list;
    QLabel *m_captionLabel;
    QLabel *m_alignmentLabel;
    QLabel *m_widthLabel;
    QLineEdit *m_caption;
    QComboBox *m_alignment;
    QSpinBox *m_width;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
    QPushButton *m_ok;
    QPushButton *m_cancel;
};

// The stored alignment (left, right, centre) as the lists write it, and back:
// "Right" and "Center", anything else left.
QString AlignmentText(quint8 alignment);
quint8 AlignmentOfText(const QString &text);

bool EditStatusBarPanels(QWidget *parent, OwnedList<TStatusPanelData> &panels);
bool EditListViewColumn(QWidget *parent, QList<TListColumn> &columns);

} // namespace pw
