#include "objects/props/objectcodec.h"

#include "objects/props/chartprops.h"
#include "objects/props/connectionprops.h"
#include "objects/props/dbprops.h"
#include "objects/props/reportitemprops.h"
#include "objects/props/reportprops.h"
#include "objects/props/typeregistry.h"
#include "platform/system.h"
#include "storage/records.h"

#include <array>

namespace pw {

namespace {

// The types whose blocks have hand-written codecs of their own.
struct ForeignCodec
{
    std::unique_ptr<TObjectProps> (*create)() = nullptr;
    bool (*save)(OutStream &, const TObjectProps &) = nullptr;
    bool (*load)(InStream &, TObjectProps &) = nullptr;
    QJsonObject (*describe)(const TObjectProps &) = nullptr;
};

template <class P, bool (*Save)(OutStream &, const P &), bool (*Load)(InStream &, P &),
          QJsonObject (*Describe)(const P &)>
ForeignCodec foreign()
{
    return {&MakeProps<P>,
            [](OutStream &s, const TObjectProps &p) { return Save(s, static_cast<const P &>(p)); },
            [](InStream &s, TObjectProps &p) { return Load(s, static_cast<P &>(p)); },
            [](const TObjectProps &p) { return Describe(static_cast<const P &>(p)); }};
}

#define PW_FOREIGN(Type, Name)                                                                     \
    t[Type] = foreign<TAu##Name##Props, &Save##Name, &Load##Name, &Describe##Name>()

const ForeignCodec *findForeign(TObjectType type)
{
    static const auto table = [] {
        std::array<ForeignCodec, ObjectTypeCount> t{};
        PW_FOREIGN(otDBTable, DBTable);
        PW_FOREIGN(otDBQuery, DBQuery);
        PW_FOREIGN(otDBChart, DBChart);
        PW_FOREIGN(otReport, Report);
        PW_FOREIGN(otRepBand, RepBand);
        PW_FOREIGN(otRepSubDetailBand, RepSubDetailBand);
        PW_FOREIGN(otRepLabel, RepLabel);
        PW_FOREIGN(otRepDBText, RepDBText);
        PW_FOREIGN(otRepSysData, RepSysData);
        PW_FOREIGN(otRepShape, RepShape);
        PW_FOREIGN(otRepExpr, RepExpr);
        PW_FOREIGN(otRepMemo, RepMemo);
        PW_FOREIGN(otRepDBRichText, RepDBRichText);
        PW_FOREIGN(otRepRichText, RepRichText);
        PW_FOREIGN(otRepDBImage, RepDBImage);
        PW_FOREIGN(otRepImage, RepImage);
        PW_FOREIGN(otRepContainer, RepContainer);
        return t;
    }();
    return type < ObjectTypeCount && table[type].create ? &table[type] : nullptr;
}

#undef PW_FOREIGN

} // namespace

std::unique_ptr<TObjectProps> ObjectPropsCodec::create(TObjectType type) const
{
    if (const TypeInfo *info = FindTypeInfo(type))
        return info->create();
    if (const ForeignCodec *codec = findForeign(type))
        return codec->create();
    return nullptr;
}

bool ObjectPropsCodec::save(OutStream &s, const TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return SaveRecord(s, info->block, &props);
    if (const ForeignCodec *codec = findForeign(props.objectType()))
        return codec->save(s, props);
    return WriteFailed(s, place::ObjectWrite);
}

bool ObjectPropsCodec::load(InStream &s, TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return LoadRecord(s, info->block, &props);
    if (const ForeignCodec *codec = findForeign(props.objectType()))
        return codec->load(s, props);
    s.fail(platform::ErrorInvalidData());
    return ReadFailed(s, place::ObjectRead);
}

QJsonObject ObjectPropsCodec::describe(const TObjectProps &props) const
{
    if (const TypeInfo *info = FindTypeInfo(props.objectType()))
        return DescribeRecord(info->block, &props);
    if (const ForeignCodec *codec = findForeign(props.objectType()))
        return codec->describe(props);
    return {};
}

const ObjectPropsCodec &ObjectCodec()
{
    static const ObjectPropsCodec codec;
    return codec;
}

StorageContext DefaultStorageContext(ProgressSink *progress)
{
    StorageContext ctx;
    ctx.props = &ObjectCodec();
    ctx.connections = &ConnectionCodec();
    ctx.progress = progress;
    return ctx;
}

} // namespace pw
