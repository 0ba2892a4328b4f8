#pragma once

#include "model/records.h"
#include "storage/streams.h"

#include <QJsonObject>

#include <memory>

namespace pw {

// The per-type part of object records. The object library implements it for
// every type; storage only calls it, so the record layer knows no type.
class PropertyBlockCodec
{
public:
    virtual ~PropertyBlockCodec() = default;
    // The stored properties of a new object of the type, with their values at
    // creation; null for a type the codec does not know.
    virtual std::unique_ptr<TObjectProps> create(TObjectType type) const = 0;
    // Writes and reads the block; a failure is reported with the block's place code.
    virtual bool save(OutStream &s, const TObjectProps &props) const = 0;
    virtual bool load(InStream &s, TObjectProps &props) const = 0;
    // Every stored property by name, for the JSON form of a project.
    virtual QJsonObject describe(const TObjectProps &props) const = 0;
};

// The database connection blocks of the project body.
class ConnectionBlockCodec
{
public:
    virtual ~ConnectionBlockCodec() = default;
    virtual std::unique_ptr<TObjectProps> create() const = 0;
    virtual bool save(OutStream &s, const TObjectProps &connection) const = 0;
    virtual bool load(InStream &s, TObjectProps &connection) const = 0;
    virtual QJsonObject describe(const TObjectProps &connection) const = 0;
};

// The progress window of long writes.
class ProgressSink
{
public:
    virtual ~ProgressSink() = default;
    virtual void start(const QString &caption, int range) = 0;
    virtual void step(int position) = 0;
    virtual void finish() = 0;
};

// What the readers and writers of pages and projects need from the layers above.
struct StorageContext
{
    const PropertyBlockCodec *props = nullptr;
    const ConnectionBlockCodec *connections = nullptr;
    ProgressSink *progress = nullptr;
};

} // namespace pw
