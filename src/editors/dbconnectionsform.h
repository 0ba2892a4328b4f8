#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace pw {

struct AppState;
class TAuDBConnection;
class TAuDBConnectionProps;
class TGeneralForm;

// Where the connections dialog asks for a file: save or open, a filter in
// Qt's form, the folder and file to start with. Empty when cancelled.
using DbFileChooser =
    std::function<QString(QWidget *parent, bool save, const QString &filter, const QString &start)>;

// "Database Connections": the project's connections, edited in place. Each
// row's Settings and the Connection box (except while it is being edited)
// show the connection string with its passwords masked.
class TDBConnectionsForm : public QDialog
{
    Q_OBJECT

public:
    TDBConnectionsForm(AppState &state, TGeneralForm &live, QWidget *parent = nullptr);
    ~TDBConnectionsForm() override;

    // Whether any edit, connect, disconnect, delete or clear happened.
    bool changed() const { return m_changed; }
    void setFileChooser(DbFileChooser chooser) { m_chooseFile = std::move(chooser); }
    // What "Tables..." opens (tests replace it).
    void setTablesOpener(std::function<void(TAuDBConnection &)> open)
    {
        m_openTables = std::move(open);
    }

    QTreeWidget *list() const { return m_list; }
    QLineEdit *nameEdit() const { return m_name; }
    QComboBox *typeBox() const { return m_type; }
    QLineEdit *connectionEdit() const { return m_connection; }
    QSpinBox *timeoutEdit() const { return m_timeout; }
    QCheckBox *loginPromptBox() const { return m_loginPrompt; }
    QLabel *activeNotice() const { return m_notice; }
    QPushButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *connectButton() const { return m_connect; }
    QPushButton *disconnectButton() const { return m_disconnect; }
    QPushButton *tablesButton() const { return m_tables; }
    QPushButton *selectButton() const { return m_select; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *closeButton() const { return m_close; }

    void addConnection();
    void deleteConnection();
    void clearConnections();
    void connectSelected();
    void disconnectSelected();
    void openTables();
    void selectSetting();
    void createDatabase();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TAuDBConnectionProps *selected() const;
    TAuDBConnectionProps *propsAt(int row) const;
    // The live connection of those settings, made when there is none yet.
    TAuDBConnection *liveOf(TAuDBConnectionProps *props);
    void fill(int select);
    void refreshRow(int row);
    void showSelected();
    void edited();
    void showConnectionText();
    QString startFolder(const QString &setting) const;

    AppState &m_state;
    TGeneralForm &m_live;
    bool m_changed = false;
    bool m_filling = false;
    DbFileChooser m_chooseFile;
    std::function<void(TAuDBConnection &)> m_openTables;

    QTreeWidget *m_list;
    QGroupBox *m_editor;
    QLineEdit *m_name;
    QComboBox *m_type;
    QLineEdit *m_connection;
    QSpinBox *m_timeout;
    QCheckBox *m_loginPrompt;
    QLabel *m_notice;
    QPushButton *m_add;
    QPushButton *m_delete;
    QPushButton *m_clear;
    QPushButton *m_connect;
    QPushButton *m_disconnect;
    QPushButton *m_tables;
    QPushButton *m_select;
    QPushButton *m_create;
    QPushButton *m_close;
};

// Opens the dialog on the project's connections; returns whether anything changed.
bool EditDBConnections(QWidget *parent, AppState &state);

} // namespace pw
