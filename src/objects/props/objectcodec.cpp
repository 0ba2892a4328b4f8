#include "objects/props/objectcodec.h"

#include "objects/props/panelprops.h"
#include "platform/system.h"
#include "storage/records.h"

namespace pw {

std::unique_ptr<TObjectProps> ObjectPropsCodec::create(TObjectType type) const
{
    switch (type) {
    case otPanel:
        return std::make_unique<TAuPanelProps>();
    default:
        return nullptr;
    }
}

bool ObjectPropsCodec::save(OutStream &s, const TObjectProps &props) const
{
    switch (props.objectType()) {
    case otPanel:
        return SavePanel(s, static_cast<const TAuPanelProps &>(props));
    default:
        return WriteFailed(s, place::ObjectWrite);
    }
}

bool ObjectPropsCodec::load(InStream &s, TObjectProps &props) const
{
    switch (props.objectType()) {
    case otPanel:
        return LoadPanel(s, static_cast<TAuPanelProps &>(props));
    default:
        s.fail(platform::ErrorInvalidData());
        return ReadFailed(s, place::ObjectRead);
    }
}

QJsonObject ObjectPropsCodec::describe(const TObjectProps &props) const
{
    switch (props.objectType()) {
    case otPanel:
        return DescribePanel(static_cast<const TAuPanelProps &>(props));
    default:
        return {};
    }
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
    ctx.progress = progress;
    return ctx;
}

} // namespace pw
