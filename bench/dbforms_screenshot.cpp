// Shows the database connections dialog with a connected PostgreSQL
// connection (its password masked) beside "Create Table" with a few fields,
// for a screenshot of the display (bench/dbforms_screenshot.sh). The server
// comes from the PW_TEST_PG_* variables that scripts/pg-test-server.sh
// prints. Ends by itself after a few seconds.
#include "database/dbconnection.h"
#include "database/generalform.h"
#include "editors/dbconnectionsform.h"
#include "editors/dbtablesform.h"
#include "model/appstate.h"
#include "objects/props/connectionprops.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using namespace pw;

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Designer mode and a data file inside the temporary folder are set before any form is built.
    App().IsDesigner = true;
    App().DataFileName = dir.filePath(QStringLiteral("shop.pwp"));

    // Adds a connection's props to the global list by name, type and connection string; the forms
    // below read that list.
    auto add = [](const QString &name, TDBConnectionType type, const QString &setting) {
        auto props = std::make_unique<TAuDBConnectionProps>();
        props->DBConnectionName = name;
        props->DBConnectionType = type;
        props->DBConnectionString = setting;
        App().DBConnections.append(std::move(props));
    };
    // The PostgreSQL settings come from the environment. An unset variable leaves an empty string
    // in its place.
    add(QStringLiteral("Sales"), dctString,
        QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;"
                       "User ID=%4;Password=%5")
            .arg(qEnvironmentVariable("PW_TEST_PG_HOST"), qEnvironmentVariable("PW_TEST_PG_PORT"),
                 qEnvironmentVariable("PW_TEST_PG_DATABASE"),
                 qEnvironmentVariable("PW_TEST_PG_USER"),
                 qEnvironmentVariable("PW_TEST_PG_PASSWORD")));
    add(QStringLiteral("Local"), dctString,
        QStringLiteral("Provider=SQLite;Data Source=") + dir.filePath(QStringLiteral("local.db")));
    add(QStringLiteral("Archive"), dctAccess, QStringLiteral("\\archive.mdb"));

    // live is synced with App()'s list before Sales is looked up by name.
    TGeneralForm live;
    live.syncConnections(App());
    TAuDBConnection *sales = live.findConnection(QStringLiteral("Sales"));
    // If Sales is missing or DoOpen(2) fails, the program exits with status 1 before any window
    // shows.
    if (!sales || !sales->DoOpen(2)) {
        std::fprintf(stderr, "the PostgreSQL server can not be reached (PW_TEST_PG_*)\n");
        return 1;
    }

    TDBConnectionsForm connections(App(), live);
    connections.move(10, 10);
    connections.resize(760, 520);
    connections.show();

    // The Create Table dialog for orders works on the open Sales connection.
    TCreateTableForm create(*sales, QStringLiteral("orders"));
    create.move(790, 10);
    create.resize(640, 520);
    // Each field's type is an index into the data-type drop-down, and size 40 is set only for
    // index 0.
    const struct
    {
        const char *name;
        int type;
        bool key;
        bool required;
    } fields[] = {{"id", 8, true, false},
                  {"customer", 0, false, true},
                  {"amount", 7, false, true},
                  {"note", 1, false, false},
                  {"ordered", 9, false, false}};
    // Each field follows the dialog's own steps. Add makes a row, then the name is typed;
    // textEdited is emitted by hand because setText does not emit it. Type, size, key and required
    // follow.
    for (const auto &f : fields) {
        create.addButton()->click();
        create.fieldNameEdit()->setText(QString::fromLatin1(f.name));
        emit create.fieldNameEdit()->textEdited(create.fieldNameEdit()->text());
        create.dataTypeBox()->setCurrentIndex(f.type);
        if (f.type == 0)
            create.sizeEdit()->setValue(40);
        if (f.key)
            create.keyButton()->click();
        if (f.required)
            create.requiredBox()->setChecked(true);
    }
    create.show();
    // The connections list takes the keyboard focus.
    connections.list()->setFocus();

    QTimer::singleShot(8000, &app, &QApplication::quit);
    const int result = app.exec();
    // When the event loop ends, live releases its connections before the global list is cleared.
    live.releaseConnections();
    App().DBConnections.clear();
    return result;
}
