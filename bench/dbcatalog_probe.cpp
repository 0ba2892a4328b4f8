// Lists an SQLite file's tables, then one table's fields and indexes, from
// the catalog as the database dialogs do, and prints how long that took
// inside the program (microseconds) on standard error.
// Usage: dbcatalog_probe FILE TABLE

#include "database/dbcatalog.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: dbcatalog_probe FILE TABLE\n");
        return 2;
    }
    QElapsedTimer timer;
    timer.start();
    int rows = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("p"));
        db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
        if (!db.open())
            return 1;
        QStringList tables;
        QStringList indexes;
        QList<pw::CatalogField> fields;
        QString error;
        const QString table = QString::fromLocal8Bit(argv[2]);
        if (!pw::CatalogTableNames(db, tables, &error) ||
            !pw::CatalogFields(db, table, fields, &error) ||
            !pw::CatalogIndexNames(db, table, indexes, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        rows = int(tables.size() + fields.size() + indexes.size());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("p"));
    std::fprintf(stderr, "%lld\n", static_cast<long long>(timer.nsecsElapsed() / 1000));
    std::printf("%d\n", rows);
    return 0;
}
