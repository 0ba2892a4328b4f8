#pragma once

#include "database/dataset.h"
#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTableView>
#include <QTextEdit>

class QStandardItemModel;
class QToolButton;

namespace pw {

class DataSetModel;

// Data-aware controls show what their data set gives them once the page host
// binds them; until then they show their stored look. Their values live in
// the data set, so nothing flows back into the props: what the user changes
// goes into the data set's current record (which starts editing), and the
// control follows the data set as it moves.
class DataAwareControl
{
public:
    explicit DataAwareControl(QWidget *self);
    virtual ~DataAwareControl();
    DataAwareControl(const DataAwareControl &) = delete;
    DataAwareControl &operator=(const DataAwareControl &) = delete;

    // Null unbinds. listDataSet: the list source of the lookup controls.
    void bindDataSet(DataSet *dataSet, DataSet *listDataSet = nullptr);
    DataSet *boundDataSet() const { return m_dataSet; }
    DataSet *boundListDataSet() const { return m_listDataSet; }

protected:
    // The record or the data set changed: show the current value.
    virtual void showRecord() {}
    // The list source changed (lookup controls).
    virtual void showList() {}
    virtual void bound() {}

    // The current record's field: plain text, display text, value.
    QString fieldText(const QString &field) const;
    QString fieldDisplayText(const QString &field) const;
    QVariant fieldValue(const QString &field) const;
    // Writes into the current record (editing starts); false when unbound.
    bool writeField(const QString &field, const QVariant &value);
    bool canWrite() const;
    // True while the control shows a value itself (no write back).
    bool showing() const { return m_showing; }
    void show();

    QPointer<DataSet> m_dataSet;
    QPointer<DataSet> m_listDataSet;

private:
    QWidget *m_self;
    QList<QMetaObject::Connection> m_connections;
    bool m_showing = false;
};

class TAuDBNavigator : public QWidget, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    // The buttons in order: first, prior, next, last, insert, delete, edit,
    // post, cancel, refresh.
    explicit TAuDBNavigator(QWidget *parent = nullptr);
    QToolButton *button(int index) const { return m_buttons.value(index); }
    void press(int index);

protected:
    void doApply() override;
    void resizeEvent(QResizeEvent *event) override;
    void showRecord() override;

private:
    QList<QToolButton *> m_buttons;
};

class TAuDBGrid : public QTableView, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBGrid(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void bound() override;
    void showRecord() override;

private:
    void applyColumns();
    QStandardItemModel *m_designModel = nullptr;
    bool m_moving = false; // the grid moves the data set
    DataSetModel *m_model = nullptr;
};

class TAuDBText : public QLabel, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBText(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
};

class TAuDBEdit : public QLineEdit, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBEdit(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
};

class TAuDBMemo : public QPlainTextEdit, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBMemo(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
};

class TAuDBCheckBox : public QCheckBox, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBCheckBox(QWidget *parent = nullptr);
    bool ownClick() const override { return true; }

protected:
    void doApply() override;
    void showRecord() override;
};

class TAuDBListBox : public QListWidget, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBListBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
};

class TAuDBComboBox : public QComboBox, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBComboBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
};

class TAuDBRadioGroup : public QGroupBox, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBRadioGroup(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;

private:
    QString valueOf(int index) const;
};

class TAuDBLookupListBox : public QListWidget, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBLookupListBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
    void showList() override;

private:
    QVariantList m_keys;
};

class TAuDBLookupComboBox : public QComboBox, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBLookupComboBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;
    void showList() override;

private:
    QVariantList m_keys;
};

class TAuDBRichText : public QTextEdit, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBRichText(QWidget *parent = nullptr);

protected:
    void doApply() override;
    void showRecord() override;

private:
    bool m_rtf = false; // the field holds rich text: edits are written as rich text
};

class TAuDBImage : public QFrame, public TAuControl, public DataAwareControl
{
    Q_OBJECT

public:
    explicit TAuDBImage(QWidget *parent = nullptr);
    // Writes the picture into the field (as PNG); false when unbound.
    bool pastePicture(const QImage &image);

protected:
    void doApply() override;
    void showRecord() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_picture;
};

} // namespace pw
