#include "objects/props/typeregistry.h"

#include <array>

namespace pw {

const TypeInfo *FindTypeInfo(TObjectType type)
{
    static const auto table = [] {
        std::array<const TypeInfo *, ObjectTypeCount> t{};
        for (auto group : {PanelTypes(), ContainerTypes(), BasicTypes(), DataAwareTypes(),
                           InputTypes(), ListTypes(), EffectTypes()})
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
    const std::unique_ptr<TObjectProps> defaults = info->create();
    QJsonObject o;
    o[QStringLiteral("class")] = QString::fromLatin1(info->className);
    o[QStringLiteral("version")] = info->block.version;
    o[QStringLiteral("properties")] =
        DescribeMetadata(info->block, static_cast<const TObjectProps *>(defaults.get()));
    return o;
}

} // namespace pw
