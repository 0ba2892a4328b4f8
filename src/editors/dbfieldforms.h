#pragma once

#include "objects/props/dbprops.h"
#include "objects/props/subrecords.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace pw {

// What the field dialogs ask of the page they edit.
struct DataSetContext
{
    QString ownName;          // the table or query being edited
    QStringList dataSetNames; // the page's table and query objects
    QStringList valueObjects; // page objects that can give a parameter value
    // The field names of a data set of the page, read without changing data;
    // false after a message when they cannot be had.
    std::function<bool(const QString &dataSet, QStringList &names)> fieldsOf;
};

// "Lookup Fields": copies of a data set's lookup fields.
class TDBTableFieldsForm : public QDialog
{
    Q_OBJECT

public:
    TDBTableFieldsForm(const QList<TTableField> &fields, DataSetContext context,
                       QWidget *parent = nullptr);
    bool changed() const { return m_changed; }
    QList<TTableField> fields() const { return m_list; }
    QTreeWidget *list() const { return m_view; }
    QLineEdit *nameEdit() const { return m_name; }
    QComboBox *typeBox() const { return m_type; }
    QComboBox *lookupDataSetBox() const { return m_lookupSet; }
    QComboBox *lookupKeyBox() const { return m_lookupKey; }
    QComboBox *resultBox() const { return m_result; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    // The drop-down of Lookup Key Fields and Lookup Result Field.
    bool fillLookupFields(QComboBox *box);

private:
    void fill(int select);
    void showSelected();
    void edited();
    int current() const;

    QList<TTableField> m_list;
    DataSetContext m_context;
    bool m_changed = false;
    bool m_filling = false;
    QTreeWidget *m_view;
    QLineEdit *m_name;
    QComboBox *m_type;
    QSpinBox *m_size;
    QComboBox *m_keyFields;
    QComboBox *m_lookupSet;
    QComboBox *m_lookupKey;
    QComboBox *m_result;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
};

// "SQL Parameters": copies of a query's parameters.
class TSQLParamsForm : public QDialog
{
    Q_OBJECT

public:
    TSQLParamsForm(const QList<TSQLParam> &params, DataSetContext context,
                   QWidget *parent = nullptr);
    bool changed() const { return m_changed; }
    QList<TSQLParam> params() const { return m_list; }
    QTreeWidget *list() const { return m_view; }
    QLineEdit *nameEdit() const { return m_name; }
    QComboBox *objectBox() const { return m_object; }
    QComboBox *fieldBox() const { return m_field; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    bool fillFields();

private:
    void fill(int select);
    void showSelected();
    void edited();
    int current() const;

    QList<TSQLParam> m_list;
    DataSetContext m_context;
    bool m_changed = false;
    bool m_filling = false;
    QTreeWidget *m_view;
    QLineEdit *m_name;
    QComboBox *m_object;
    QComboBox *m_field;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
};

// "Field Formats": copies of a data set's display formats.
class TFieldFormatsForm : public QDialog
{
    Q_OBJECT

public:
    TFieldFormatsForm(const QList<TFieldFormat> &formats, DataSetContext context,
                      QWidget *parent = nullptr);
    bool changed() const { return m_changed; }
    QList<TFieldFormat> formats() const { return m_list; }
    QTreeWidget *list() const { return m_view; }
    QComboBox *fieldBox() const { return m_field; }
    QLineEdit *formatEdit() const { return m_format; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }

private:
    void fill(int select);
    void showSelected();
    void edited();
    int current() const;

    QList<TFieldFormat> m_list;
    DataSetContext m_context;
    bool m_changed = false;
    bool m_filling = false;
    QTreeWidget *m_view;
    QComboBox *m_field;
    QLineEdit *m_format;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
};

// "Mask": an edit mask with samples.
class TMaskForm : public QDialog
{
    Q_OBJECT

public:
    explicit TMaskForm(const QString &mask, QWidget *parent = nullptr);
    QString mask() const;
    QLineEdit *maskEdit() const { return m_mask; }
    QListWidget *samples() const { return m_samples; }

private:
    QLineEdit *m_mask;
    QListWidget *m_samples;
};

// "Select Fields": some of a data set's fields, in list order.
class TSelectFieldsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectFieldsForm(const QStringList &fields, QWidget *parent = nullptr);
    QStringList selectedFields() const;
    QListWidget *list() const { return m_list; }
    // Closes with OK when at least one line is selected.
    void tryAccept();

private:
    QListWidget *m_list;
};

// "DBGrid Options": the first thirteen option bits of a grid.
class TDBGridOptionsForm : public QDialog
{
    Q_OBJECT

public:
    TDBGridOptionsForm(quint16 options, QWidget *parent = nullptr);
    quint16 options() const;
    QList<QCheckBox *> boxes() const { return m_boxes; }

private:
    quint16 m_rest;
    QList<QCheckBox *> m_boxes;
};

// What "Add" of the grid columns dialog asks about the grid's data set.
struct GridDataSetContext
{
    QString dataSetName;
    bool webProject = false;
    // 0 no such object, 1 an object that is no data set, 2 a table or query.
    std::function<int(const QString &)> kind;
    std::function<bool(const QString &)> active;
    // Opens it, with message boxes for errors; whether it is open now.
    std::function<bool(const QString &)> activate;
    std::function<QStringList(const QString &)> fieldsOf;
    // The field chooser; empty when cancelled.
    std::function<QStringList(const QStringList &)> chooseFields;
};

// "DBGrid Columns": a grid's columns, edited in place.
class TDBGridColumnsForm : public QDialog
{
    Q_OBJECT

public:
    TDBGridColumnsForm(QList<TGridColumn> &columns, GridDataSetContext context,
                       QWidget *parent = nullptr);
    bool changed() const { return m_changed; }
    // Every change (the caller redraws the grid).
    std::function<void()> onChange;

    void addColumns();
    QTreeWidget *list() const { return m_view; }
    QComboBox *fieldBox() const { return m_field; }
    QSpinBox *widthEdit() const { return m_width; }
    QLineEdit *titleEdit() const { return m_title; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }

private:
    void fill(int select);
    void showSelected();
    void edited();
    void changedNow();
    int current() const;

    QList<TGridColumn> &m_columns;
    GridDataSetContext m_context;
    bool m_changed = false;
    bool m_filling = false;
    QTreeWidget *m_view;
    QComboBox *m_field;
    QComboBox *m_alignment;
    QSpinBox *m_width;
    QCheckBox *m_readOnly;
    QPlainTextEdit *m_pickList;
    QSpinBox *m_dropDownRows;
    QLineEdit *m_title;
    QComboBox *m_titleAlignment;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
    QPushButton *m_up;
    QPushButton *m_down;
};

bool EditTableFields(QWidget *parent, QList<TTableField> &fields, const DataSetContext &context);
bool EditSQLParams(QWidget *parent, QList<TSQLParam> &params, const DataSetContext &context);
bool EditFieldFormats(QWidget *parent, QList<TFieldFormat> &formats, const DataSetContext &context);
bool EditMask(QWidget *parent, QString &mask);
bool SelectFields(QWidget *parent, const QStringList &fields, QStringList &chosen);
bool EditDBGridOptions(QWidget *parent, quint16 &options);
bool EditDBGridColumns(QWidget *parent, QList<TGridColumn> &columns,
                       const GridDataSetContext &context, std::function<void()> onChange);

} // namespace pw
