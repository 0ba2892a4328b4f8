/*
 * Scaffolding for the parametrised database suites. Backend selects the run, and havePostgres and
 * pgString read the PW_TEST_PG_* environment, with the password passed in so a wrong one can be
 * tried. Messages captures message boxes for its lifetime and scripts answers to questions. Page
 * serves as the page: add creates data-set objects that obj and ds later fetch, parameters come
 * from its values map, and fired events are logged.
 */
#pragma once

// Shared by the database tests: the two back ends (SQLite in a temporary
// folder; PostgreSQL when test.sh started one and exported PW_TEST_PG_*),
// a connection of the project, and a page environment for data-set objects.

#include "database/datasetobject.h"
#include "database/dbconnection.h"
#include "database/generalform.h"
#include "model/appstate.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dbprops.h"
#include "platform/messagebox.h"

#include <QCoreApplication>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

// Readable failures.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace pw::dbtest {

enum class Backend
{
    SQLite,
    PostgreSQL
};

// Name generator for INSTANTIATE_TEST_SUITE_P; it ends each test name in /SQLite or /PostgreSQL.
inline std::string backendName(const ::testing::TestParamInfo<Backend> &info)
{
    return info.param == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

inline bool havePostgres()
{
    // Only the port variable is tested; the host, database and user variables are read without a
    // check.
    return !qEnvironmentVariableIsEmpty("PW_TEST_PG_PORT");
}

inline QString pgString(const QString &password)
{
    return QStringLiteral("Provider=PostgreSQL;Data Source=%1;Port=%2;Initial Catalog=%3;"
                          "User ID=%4;Password=%5")
        .arg(qEnvironmentVariable("PW_TEST_PG_HOST"), qEnvironmentVariable("PW_TEST_PG_PORT"),
             qEnvironmentVariable("PW_TEST_PG_DATABASE"), qEnvironmentVariable("PW_TEST_PG_USER"),
             password);
}

// Message boxes as "caption: text" lines, the program acting as the designer.
struct Messages
{
    QStringList lines;
    // Consumed front first; a Yes/No question with the list empty is answered No, and any other
    // box gets Ok.
    QList<platform::MessageResult> answers; // next answers to questions
    Messages()
    {
        // The handler captures this, so the destructor must remove it before the object goes away.
        platform::SetMessageHandler([this](const platform::MessageRequest &r) {
            lines << r.caption + ": " + r.text;
            if (r.buttons == platform::MessageButtons::YesNo)
                return answers.isEmpty() ? platform::MessageResult::No : answers.takeFirst();
            return platform::MessageResult::Ok;
        });
    }
    ~Messages() { platform::SetMessageHandler({}); }
    std::string all() const { return lines.join('\n').toStdString(); }
};

class Page : public DataSetEnvironment
{
public:
    TAuDBConnection *connection(const QString &name) override
    {
        // Null when no TGeneralForm is current, as a missing connection.
        return TGeneralForm::current() ? TGeneralForm::current()->findConnection(name) : nullptr;
    }
    DataSetObject *dataSetObject(const QString &name) override
    {
        auto it = objects.find(name);
        return it == objects.end() ? nullptr : it->second.get();
    }
    // Checked in order: a data-set object reports inactive, missing field name, unknown field or
    // the value; the name Picture reports a wrong type; then values, else no object.
    ParamValue paramValue(const QString &objectName, const QString &fieldName) override
    {
        if (DataSetObject *d = dataSetObject(objectName)) {
            if (!d->dataSet().active())
                return {ParamValue::NotActive, {}};
            if (fieldName.isEmpty())
                return {ParamValue::NoFieldName, {}};
            if (d->dataSet().fieldIndex(fieldName) < 0)
                return {ParamValue::NoField, {}};
            return {ParamValue::Ok, d->dataSet().fieldValue(fieldName)};
        }
        if (objectName == "Picture")
            return {ParamValue::WrongType, {}};
        if (!values.contains(objectName))
            return {ParamValue::NoObject, {}};
        return {ParamValue::Ok, values.value(objectName)};
    }
    void fireEvent(DataSetObject &d, const QString &name) override
    {
        events << d.name() + "." + name;
    }

    // The returned props are the object's own, so later changes to them act on the data set when
    // it next opens.
    template <class P> P &add(const QString &name, const QString &database = "DB")
    {
        auto object = std::make_unique<TAuObject>();
        object->ObjectName = name;
        // Every type other than TAuDBQueryProps is made a DBTable.
        object->ObjectType = std::is_same_v<P, TAuDBQueryProps> ? otDBQuery : otDBTable;
        object->Properties = std::make_unique<P>();
        auto &props = static_cast<P &>(*object->Properties);
        props.DatabaseName = database;
        // The DataSetObject refers to *object, which records keeps alive; reusing a name replaces
        // the map entry but keeps the old record.
        objects[name] = std::make_unique<DataSetObject>(*object, *this);
        records.push_back(std::move(object));
        return props;
    }
    // at() throws for a name never added.
    DataSet &ds(const QString &name) { return objects.at(name)->dataSet(); }
    DataSetObject &obj(const QString &name) { return *objects.at(name); }

    QMap<QString, QVariant> values;
    QStringList events;
    std::vector<std::unique_ptr<TAuObject>> records;
    std::map<QString, std::unique_ptr<DataSetObject>> objects;
};

} // namespace pw::dbtest
