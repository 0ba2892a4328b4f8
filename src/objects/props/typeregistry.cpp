/*
 * Maps each object type to its TypeInfo through a table built once from the type groups, and
 * answers each per-type question, whether metadata, property dump, role values or custom events,
 * by passing that type's record block to the generic record functions. An unknown type gets an
 * empty object, an invalid value, null or false instead of an error.
 */
#include "objects/props/typeregistry.h"

#include "objects/props/connectionprops.h"

#include <array>

namespace pw {

namespace {

QJsonObject metadata(const char *className, const RecordInfo &block, const TObjectProps &defaults)
{
    QJsonObject o;
    o[QStringLiteral("class")] = QString::fromLatin1(className);
    o[QStringLiteral("version")] = block.version;
    o[QStringLiteral("properties")] = DescribeMetadata(block, &defaults);
    return o;
}

} // namespace

const TypeInfo *FindTypeInfo(TObjectType type)
{
    // Built on the first call; each group entry is placed at its type ordinal, so types in no
    // group stay null and a type listed twice keeps the entry placed last.
    static const auto table = [] {
        std::array<const TypeInfo *, ObjectTypeCount> t{};
        for (auto group : {PanelTypes(), ContainerTypes(), BasicTypes(), DataAwareTypes(),
                           InputTypes(), ListTypes(), EffectTypes(), DataSetTypes(), ReportTypes(),
                           ReportItemTypes(), ChartTypes()})
            for (const TypeInfo &info : group)
                t[info.type] = &info;
        return t;
    }();
    return type < ObjectTypeCount ? table[type] : nullptr;
}

QJsonObject DescribeTypeMetadata(TObjectType type)
{
    const TypeInfo *info = FindTypeInfo(type);
    if (!info)
        return {};
    // A freshly created object supplies the values at creation that the metadata reports.
    const std::unique_ptr<TObjectProps> defaults = info->create();
    return metadata(info->className, info->block, *defaults);
}

QJsonObject DescribeConnectionMetadata()
{
    const TAuDBConnectionProps defaults;
    return metadata("TAuDBConnection", ConnectionRecord(), defaults);
}

QJsonObject DescribeProps(const TObjectProps &props, JsonDetail detail)
{
    const TypeInfo *info = FindTypeInfo(props.objectType());
    return info ? DescribeRecord(info->block, &props, detail) : QJsonObject();
}

const PropertyInfo *FindTypeRole(TObjectType type, PropRole role)
{
    const TypeInfo *info = FindTypeInfo(type);
    return info ? FindRole(info->block, role) : nullptr;
}

QVariant PropsRoleValue(const TObjectProps &props, PropRole role)
{
    const TypeInfo *info = FindTypeInfo(props.objectType());
    return info ? RoleValue(info->block, &props, role) : QVariant();
}

TAuActionsGroup *PropsCustomEvents(TObjectProps &props)
{
    const TypeInfo *info = FindTypeInfo(props.objectType());
    void *member = nullptr;
    // FindRole also gives the address of the object holding the row, which PropertyAddress turns
    // into the member; an Events row of any kind but Group counts as no row.
    const PropertyInfo *row =
        info ? FindRole(info->block, PropRole::Events, &props, &member) : nullptr;
    if (!row || row->kind != PropKind::Group)
        return nullptr;
    return static_cast<TAuActionsGroup *>(PropertyAddress(*row, member));
}

bool SetPropsRoleValue(TObjectProps &props, PropRole role, const QVariant &value)
{
    const TypeInfo *info = FindTypeInfo(props.objectType());
    return info && SetRoleValue(info->block, &props, role, value);
}

} // namespace pw
