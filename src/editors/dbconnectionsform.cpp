/*
 * Lists the TAuDBConnectionProps entries in AppState's DBConnections and edits the selected one in
 * place. Row n maps to the n-th connection props in that list, found by position, so fill rebuilds
 * every row after an add, delete or clear. TGeneralForm holds the live connection objects; liveOf
 * resyncs them with the state and finds the one built on given props, and connect, disconnect,
 * delete, clear and tables act through it. The settings of an active connection are read-only.
 * m_filling keeps editor signals from writing back while code fills the editors. The connection
 * box shows passwords masked except while it has focus.
 */
#include "editors/dbconnectionsform.h"

#include "database/dbconnection.h"
#include "database/generalform.h"
#include "editors/connectionbuilderform.h"
#include "editors/dbformkit.h"
#include "editors/dbtablesform.h"
#include "model/appstate.h"
#include "objects/props/connectionprops.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pw {

using namespace dbforms;

namespace {

const QString kConfirm = QStringLiteral("Confirm");
const QString kAssociated =
    QStringLiteral("There are dataset objects associated with the connection. Continue?");

QString typeText(int type)
{
    // Any type other than the two file types is shown as "Connection String".
    switch (type) {
    case dctAccess:
        return QStringLiteral("MS Jet OLE DB (Access)");
    case dctFile:
        return QStringLiteral("Data Link File");
    default:
        return QStringLiteral("Connection String");
    }
}

QString accessFilter()
{
    return QStringLiteral("MS Jet OLE DB (Access) files (*.mdb);;"
                          "SQLite databases (*.db *.sqlite *.sqlite3)");
}

QString dataLinkFilter()
{
    return QStringLiteral("MS Universal data link files (*.udl)");
}

// The default chooser opens a save or open dialog. A cancelled dialog gives an empty string, which
// callers treat as no choice.
QString defaultChooser(QWidget *parent, bool save, const QString &filter, const QString &start)
{
    return save ? QFileDialog::getSaveFileName(parent, QString(), start, filter)
                : QFileDialog::getOpenFileName(parent, QString(), start, filter);
}

} // namespace

TDBConnectionsForm::TDBConnectionsForm(AppState &state, TGeneralForm &live, QWidget *parent)
    : QDialog(parent), m_state(state), m_live(live), m_chooseFile(defaultChooser)
{
    setWindowTitle(QStringLiteral("Database Connections"));
    // openTables calls whatever is stored in m_openTables; by default that is the table editor on
    // the live connection.
    m_openTables = [this](TAuDBConnection &c) { EditDBTables(this, c); };

    m_list = new QTreeWidget(this);
    m_list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Active"),
                             QStringLiteral("Type"), QStringLiteral("Settings")});
    m_list->setRootIsDecorated(false);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setStretchLastSection(true);

    m_editor = new QGroupBox(this);
    m_name = new QLineEdit(m_editor);
    m_type = new QComboBox(m_editor);
    // The item order is used as the type value: showSelected selects the index given by
    // DBConnectionType, and edited casts the index back to the type.
    m_type->addItems({QStringLiteral("Microsoft Jet OLE Database (Access)"),
                      QStringLiteral("Microsoft Universal Data Link File"),
                      QStringLiteral("Connection String")});
    m_connection = new QLineEdit(m_editor);
    // The filter switches the box between masked and real text as focus comes and goes.
    m_connection->installEventFilter(this);
    m_select = new QPushButton(QStringLiteral("Select..."), m_editor);
    m_create = new QPushButton(QStringLiteral("Create..."), m_editor);
    m_timeout = new QSpinBox(m_editor);
    m_timeout->setRange(0, 99999999);
    m_loginPrompt = new QCheckBox(QStringLiteral("Login Prompt"), m_editor);
    auto *note = new QLabel(QStringLiteral("If you use the relative path for connection file, you "
                                           "can use '\\' instead of the application path. For "
                                           "example: \\demo.udl"),
                            m_editor);
    note->setWordWrap(true);
    m_notice = new QLabel(
        QStringLiteral("Can not edit the properties, the database connection is active..."), this);
    m_notice->setVisible(false);

    auto *connectionRow = new QHBoxLayout;
    connectionRow->addWidget(m_connection, 1);
    connectionRow->addWidget(m_select);
    connectionRow->addWidget(m_create);
    auto *form = new QFormLayout(m_editor);
    form->addRow(QStringLiteral("Name:"), m_name);
    form->addRow(QStringLiteral("Type:"), m_type);
    form->addRow(QStringLiteral("Connection:"), connectionRow);
    form->addRow(QStringLiteral("Timeout:"), m_timeout);
    form->addRow(QString(), m_loginPrompt);
    form->addRow(note);

    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_delete = new QPushButton(QStringLiteral("Delete..."), this);
    m_clear = new QPushButton(QStringLiteral("Clear..."), this);
    m_connect = new QPushButton(QStringLiteral("Connect"), this);
    m_disconnect = new QPushButton(QStringLiteral("Disconnect"), this);
    m_tables = new QPushButton(QStringLiteral("Tables..."), this);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {m_add, m_delete, m_clear, m_connect, m_disconnect, m_tables})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(m_close);

    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_notice);
    left->addWidget(m_editor);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    resize(720, 480);

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });
    connect(m_name, &QLineEdit::textEdited, this, [this] { edited(); });
    connect(m_connection, &QLineEdit::textEdited, this, [this] { edited(); });
    // Every editor leads to edited, which writes all fields of the selected connection at once.
    connect(m_type, &QComboBox::currentIndexChanged, this, [this] { edited(); });
    connect(m_timeout, &QSpinBox::valueChanged, this, [this] { edited(); });
    connect(m_loginPrompt, &QCheckBox::toggled, this, [this] { edited(); });
    connect(m_add, &QPushButton::clicked, this, &TDBConnectionsForm::addConnection);
    connect(m_delete, &QPushButton::clicked, this, &TDBConnectionsForm::deleteConnection);
    connect(m_clear, &QPushButton::clicked, this, &TDBConnectionsForm::clearConnections);
    connect(m_connect, &QPushButton::clicked, this, &TDBConnectionsForm::connectSelected);
    connect(m_disconnect, &QPushButton::clicked, this, &TDBConnectionsForm::disconnectSelected);
    connect(m_tables, &QPushButton::clicked, this, &TDBConnectionsForm::openTables);
    connect(m_select, &QPushButton::clicked, this, &TDBConnectionsForm::selectSetting);
    connect(m_create, &QPushButton::clicked, this, &TDBConnectionsForm::createDatabase);
    // Changes are written into the state as they happen, so Close only ends the dialog.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // The Insert and Delete keys act only when the matching button is enabled.
    new ListKeys(
        m_list,
        [this] {
            if (m_add->isEnabled())
                addConnection();
        },
        [this] {
            if (m_delete->isEnabled())
                deleteConnection();
        });

    // Syncs the live connections before the first fill, then selects row 0, or nothing when the
    // list is empty.
    m_live.syncConnections(m_state);
    fill(0);
}

TDBConnectionsForm::~TDBConnectionsForm() = default;

TAuDBConnectionProps *TDBConnectionsForm::propsAt(int row) const
{
    // Counts only connection props and skips any other entries in the list. Past the last one it
    // returns null, and fill uses that to end its loop.
    int n = 0;
    for (TObjectProps &p : m_state.DBConnections)
        if (auto *c = dynamic_cast<TAuDBConnectionProps *>(&p))
            if (n++ == row)
                return c;
    return nullptr;
}

TAuDBConnectionProps *TDBConnectionsForm::selected() const
{
    QTreeWidgetItem *item = m_list->currentItem();
    return item ? propsAt(m_list->indexOfTopLevelItem(item)) : nullptr;
}

TAuDBConnection *TDBConnectionsForm::liveOf(TAuDBConnectionProps *props)
{
    if (!props)
        return nullptr;
    m_live.syncConnections(m_state);
    // Syncs first, so a connection added or removed here has a live object or none. The match is
    // by the props' address.
    for (int i = 0; i < m_live.connectionCount(); ++i)
        if (&m_live.connectionAt(i)->props() == props)
            return m_live.connectionAt(i);
    return nullptr;
}

void TDBConnectionsForm::fill(int select)
{
    // While filling, the selection changes caused by clear and the new rows do not reload the
    // editors.
    m_filling = true;
    m_list->clear();
    for (int row = 0; propsAt(row); ++row) {
        new QTreeWidgetItem(m_list);
        refreshRow(row);
    }
    m_filling = false;
    // Clamps the wanted row. Example: asking for 5 with 3 rows selects row 2; with no rows, select
    // becomes -1 and nothing is selected.
    if (select >= m_list->topLevelItemCount())
        select = m_list->topLevelItemCount() - 1;
    m_list->setCurrentItem(select >= 0 ? m_list->topLevelItem(select) : nullptr);
    showSelected();
}

void TDBConnectionsForm::refreshRow(int row)
{
    QTreeWidgetItem *item = m_list->topLevelItem(row);
    const TAuDBConnectionProps *p = propsAt(row);
    // A row past either list's end does nothing.
    if (!item || !p)
        return;
    const bool active = p->DBConnected;
    item->setText(0, p->DBConnectionName);
    item->setText(1, active ? QStringLiteral("True") : QStringLiteral("False"));
    item->setIcon(1, style()->standardIcon(active ? QStyle::SP_DialogApplyButton
                                                  : QStyle::SP_DialogCancelButton));
    item->setText(2, typeText(p->DBConnectionType));
    // The Settings column always shows the string with passwords masked.
    item->setText(3, MaskConnectionPasswords(p->DBConnectionString));
}

void TDBConnectionsForm::showSelected()
{
    if (m_filling)
        return;
    const TAuDBConnectionProps *p = selected();
    const bool active = p && p->DBConnected;
    // The editors' change signals fire while they are set; m_filling keeps edited from writing
    // them back.
    m_filling = true;
    m_name->setText(p ? p->DBConnectionName : QString());
    m_type->setCurrentIndex(p ? int(p->DBConnectionType) : 0);
    m_timeout->setValue(p ? p->ConnectionTimeout : 0);
    m_loginPrompt->setChecked(p && p->LoginPrompt);
    showConnectionText();
    m_filling = false;
    // An active connection disables the editor and shows the notice. Only Delete, Disconnect,
    // Tables and Clear stay on, and Create also needs a file type.
    m_editor->setEnabled(p && !active);
    m_notice->setVisible(active);
    m_create->setEnabled(p && !active && p->DBConnectionType != dctString);
    m_delete->setEnabled(p);
    m_clear->setEnabled(m_list->topLevelItemCount() > 0);
    m_connect->setEnabled(p && !active);
    m_disconnect->setEnabled(active);
    m_tables->setEnabled(p);
}

void TDBConnectionsForm::showConnectionText()
{
    const TAuDBConnectionProps *p = selected();
    const QString text = p ? p->DBConnectionString : QString();
    // Keeps the caller's m_filling value, since showSelected calls this while it is already
    // filling.
    const bool wasFilling = m_filling;
    m_filling = true;
    m_connection->setText(m_connection->hasFocus() ? text : MaskConnectionPasswords(text));
    m_filling = wasFilling;
}

bool TDBConnectionsForm::eventFilter(QObject *watched, QEvent *event)
{
    // The password shows only while the box is being edited.
    if (watched == m_connection &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The base filter runs first, and the text is swapped afterwards. The event goes on either
        // way.
        const bool result = QDialog::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            const bool wasFilling = m_filling;
            m_filling = true;
            const TAuDBConnectionProps *p = selected();
            m_connection->setText(p ? p->DBConnectionString : QString());
            m_filling = wasFilling;
        } else {
            showConnectionText();
        }
        return result;
    }
    return QDialog::eventFilter(watched, event);
}

void TDBConnectionsForm::edited()
{
    TAuDBConnectionProps *p = selected();
    // Ignores changes made while filling, with no selection, or while the connection is active.
    if (m_filling || !p || p->DBConnected)
        return;
    p->DBConnectionName = m_name->text();
    p->DBConnectionType = TDBConnectionType(m_type->currentIndex());
    // A masked text is never written back over the real string.
    if (m_connection->hasFocus() ||
        m_connection->text() != MaskConnectionPasswords(p->DBConnectionString))
        p->DBConnectionString = m_connection->text();
    p->ConnectionTimeout = m_timeout->value();
    p->LoginPrompt = m_loginPrompt->isChecked();
    m_changed = true;
    // Redraws the row and sets Create by the new type.
    refreshRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
    m_create->setEnabled(p->DBConnectionType != dctString);
}

void TDBConnectionsForm::addConnection()
{
    QStringList used;
    // Gathers the existing names so NextFreeName can choose an unused one.
    for (int row = 0; const TAuDBConnectionProps *p = propsAt(row); ++row)
        used << p->DBConnectionName;
    auto props = std::make_unique<TAuDBConnectionProps>();
    props->DBConnectionName = NextFreeName(QStringLiteral("Database"), used);
    props->DBConnectionType = dctAccess;
    m_state.DBConnections.append(std::move(props));
    m_changed = true;
    // The new connection is last, so its row number equals the count before adding; for example,
    // with 2 existing it is row 2. Focus goes to the name box.
    fill(int(used.size()));
    m_name->setFocus();
}

void TDBConnectionsForm::deleteConnection()
{
    TAuDBConnectionProps *p = selected();
    if (!p)
        return;
    const int row = m_list->indexOfTopLevelItem(m_list->currentItem());
    TAuDBConnection *c = liveOf(p);
    // When data sets use the connection, the data-set warning is asked instead of the plain
    // question.
    const bool used = c && c->hasDataSets();
    const bool yes = used ? Ask(kAssociated, QStringLiteral("Delete Connection"))
                          : Ask(QStringLiteral("Are you sure you want to delete the database "
                                               "connection ") +
                                    Quoted(p->DBConnectionName) + u'?',
                                kConfirm);
    if (!yes)
        return;
    // Its data sets close before it is freed.
    if (c)
        c->DoClose();
    for (std::size_t i = 0; i < m_state.DBConnections.size(); ++i)
        if (&m_state.DBConnections[i] == p) {
            // gone keeps the props alive until after syncConnections has dropped the live
            // connection built on them. They are freed at the end of this block.
            std::unique_ptr<TObjectProps> gone = m_state.DBConnections.take(i);
            m_live.syncConnections(m_state);
            break;
        }
    m_changed = true;
    // Selects the row at the deleted position, or the last row.
    fill(row);
}

void TDBConnectionsForm::clearConnections()
{
    if (!Ask(QStringLiteral("Are you sure you want to delete all the database connections?"),
             kConfirm))
        return;
    m_live.syncConnections(m_state);
    // Closes every live connection, from last to first.
    for (int i = m_live.connectionCount() - 1; i >= 0; --i)
        m_live.connectionAt(i)->DoClose();
    // The list is moved into gone, so the props outlive the sync that drops their live objects.
    // clear then leaves the state's list empty.
    OwnedList<TObjectProps> gone = std::move(m_state.DBConnections);
    m_state.DBConnections.clear();
    m_live.syncConnections(m_state);
    m_changed = true;
    fill(0);
}

void TDBConnectionsForm::connectSelected()
{
    TAuDBConnectionProps *p = selected();
    TAuDBConnection *c = liveOf(p);
    if (!c)
        return;
    {
        // The busy cursor is shown only while the open call runs.
        BusyCursor busy;
        c->DoOpen(1);
    }
    m_changed = true;
    refreshRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
    showSelected();
}

void TDBConnectionsForm::disconnectSelected()
{
    TAuDBConnectionProps *p = selected();
    TAuDBConnection *c = liveOf(p);
    // Does nothing unless the connection is live and connected.
    if (!c || !c->Connected())
        return;
    if (c->hasDataSets() && !Ask(kAssociated, QStringLiteral("Close Connection")))
        return;
    c->DoClose();
    m_changed = true;
    refreshRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
    showSelected();
}

void TDBConnectionsForm::openTables()
{
    TAuDBConnectionProps *p = selected();
    TAuDBConnection *c = liveOf(p);
    if (!c || !c->Connected()) {
        Inform(QStringLiteral("The connection is not connected."));
        return;
    }
    m_openTables(*c);
}

// Starts at the setting's file when its folder exists. Otherwise it starts in a projects folder
// under Documents: the folder itself for an empty setting, or that folder plus the setting's file
// name.
QString TDBConnectionsForm::startFolder(const QString &setting) const
{
    const QFileInfo current(setting);
    if (!setting.isEmpty() && current.absoluteDir().exists())
        return current.absoluteFilePath();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                              QStringLiteral("/Veltrane Pagewright Projects");
    return setting.isEmpty() ? documents : documents + u'/' + current.fileName();
}

void TDBConnectionsForm::selectSetting()
{
    TAuDBConnectionProps *p = selected();
    if (!p || p->DBConnected)
        return;
    QString result;
    // String connections open the builder. Access and link types open a file chooser with the
    // filter for that type.
    if (p->DBConnectionType == dctString) {
        result = BuildConnectionString(this, p->DBConnectionString);
    } else {
        result = m_chooseFile(this, false,
                              p->DBConnectionType == dctAccess ? accessFilter() : dataLinkFilter(),
                              startFolder(p->DBConnectionString));
    }
    // A cancelled choice or the same value leaves the settings and m_changed untouched.
    if (result.isEmpty() || result == p->DBConnectionString)
        return;
    p->DBConnectionString = result;
    m_changed = true;
    refreshRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
    showConnectionText();
}

void TDBConnectionsForm::createDatabase()
{
    TAuDBConnectionProps *p = selected();
    if (!p || p->DBConnected || p->DBConnectionType == dctString)
        return;
    const bool link = p->DBConnectionType == dctFile;
    // Asks where to save the file, starting near the current setting.
    const QString path = m_chooseFile(this, true, link ? dataLinkFilter() : accessFilter(),
                                      startFolder(p->DBConnectionString));
    if (path.isEmpty())
        return;
    QByteArray contents;
    // A link file needs a connection string. Cancelling the builder writes no file, even though a
    // path was chosen.
    if (link) {
        const QString string = BuildConnectionString(this, QString());
        if (string.isEmpty())
            return;
        contents = "[oledb]\r\n; Everything after this line is an OLE DB initstring\r\n" +
                   string.toUtf8() + "\r\n";
    }
    // An empty file is a new SQLite database; Access files are read-only here.
    QFile file(path);
    // A failed open or a short write shows an error and leaves the setting unchanged.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(contents) != contents.size()) {
        ShowError(QStringLiteral("The file ") + Quoted(path) +
                  QStringLiteral(" can not be written: ") + file.errorString());
        return;
    }
    file.close();
    p->DBConnectionString = path;
    m_changed = true;
    refreshRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
    showConnectionText();
}

bool EditDBConnections(QWidget *parent, AppState &state)
{
    // Works on the live connections of the single TGeneralForm instance.
    TDBConnectionsForm form(state, TGeneralForm::instance(), parent);
    form.exec();
    return form.changed();
}

} // namespace pw
