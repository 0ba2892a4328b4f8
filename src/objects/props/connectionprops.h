#pragma once

#include "storage/propertyblock.h"

namespace pw {

struct RecordInfo;

// The stored settings of one database connection of the project body. A
// connection is never an object on a page: objectType() only answers the base
// class and says otPanel; nothing dispatches on it. The database layer makes
// the live connection from these settings and keeps DBConnected up to date,
// so that a save stores whether the connection is open at that moment.
class TAuDBConnectionProps : public TObjectProps
{
public:
    TObjectType objectType() const override { return otPanel; }

    QString DBConnectionName;
    // A database file (dctAccess), a data-link file (dctFile) or a whole
    // connection string (dctString), which may hold a password: never log it.
    QString DBConnectionString;
    TDBConnectionType DBConnectionType = dctAccess;
    qint32 ConnectionTimeout = 15; // seconds
    bool LoginPrompt = false;
    bool DBConnected = false; // open it when the project loads
};

bool SaveDBConnection(OutStream &s, const TAuDBConnectionProps &connection);
bool LoadDBConnection(InStream &s, TAuDBConnectionProps &connection);
// The connection string shows with every password value masked.
QJsonObject DescribeDBConnection(const TAuDBConnectionProps &connection);

// The table of the connection block, for editors and its metadata.
const RecordInfo &ConnectionRecord();

// A connection string with the value of every password key replaced by "****".
QString MaskConnectionPasswords(const QString &connectionString);

class ConnectionPropsCodec : public ConnectionBlockCodec
{
public:
    std::unique_ptr<TObjectProps> create() const override;
    bool save(OutStream &s, const TObjectProps &connection) const override;
    bool load(InStream &s, TObjectProps &connection) const override;
    QJsonObject describe(const TObjectProps &connection) const override;
};

const ConnectionPropsCodec &ConnectionCodec();

} // namespace pw
