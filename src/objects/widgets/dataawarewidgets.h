#pragma once

#include "objects/widgets/control.h"
#include "objects/widgets/picture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

class QToolButton;

namespace pw {

// Data-aware controls show what their data set gives them once the database
// layer binds them; until then they show their stored look. Their values
// live in the data set, so nothing flows back into the props.

class TAuDBNavigator : public QWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBNavigator(QWidget *parent = nullptr);
    QToolButton *button(int index) const { return m_buttons.value(index); }

protected:
    void doApply() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QToolButton *> m_buttons;
};

class TAuDBGrid : public QTableWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBGrid(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBText : public QLabel, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBText(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBEdit : public QLineEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBEdit(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBMemo : public QPlainTextEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBMemo(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBCheckBox : public QCheckBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBCheckBox(QWidget *parent = nullptr);
    bool ownClick() const override { return true; }

protected:
    void doApply() override;
};

class TAuDBListBox : public QListWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBListBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBComboBox : public QComboBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBComboBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBRadioGroup : public QGroupBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBRadioGroup(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBLookupListBox : public QListWidget, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBLookupListBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBLookupComboBox : public QComboBox, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBLookupComboBox(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBRichText : public QTextEdit, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBRichText(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

class TAuDBImage : public QFrame, public TAuControl
{
    Q_OBJECT

public:
    explicit TAuDBImage(QWidget *parent = nullptr);

protected:
    void doApply() override;
};

} // namespace pw
