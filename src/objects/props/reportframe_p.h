#pragma once

#include "objects/props/dbreportblock_p.h"
#include "objects/props/reportprops.h"

namespace pw::blockio {

// The frame block: 11 bytes inside the block of its item, no version word.
template <> struct Fields<TQRFrame>
{
    static constexpr qint32 Version = -1;
    template <class V, class S> static void visit(V &v, S &f)
    {
        v("Color", f.Color)("DrawBottom", f.DrawBottom)("DrawLeft", f.DrawLeft);
        v("DrawRight", f.DrawRight)("DrawTop", f.DrawTop)("Style", f.Style)("Width", f.Width);
    }
};

} // namespace pw::blockio
