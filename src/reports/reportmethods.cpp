/*
 * Registers script method bodies for report label and memo objects. Each body casts the target's
 * property record to the expected type and writes the string argument into it. Nothing changes
 * when the target is not an object, when its properties are of another type, or when the first
 * argument does not read as a string.
 */
#include "reports/reportmethods.h"

#include "objects/props/reportitemprops.h"

namespace pw {

namespace {

template <class Props> Props *propsOf(MethodContext &c)
{
    TAuObject *o = c.target().asObject();
    return o ? dynamic_cast<Props *>(o->Properties.get()) : nullptr;
}

} // namespace

void AddReportItemMethods(MethodCatalog &catalog)
{
    catalog.setBody(otRepLabel, QStringLiteral("SetCaption"), [](MethodContext &c) {
        QString text;
        if (auto *p = propsOf<TAuRepLabelProps>(c); p && c.readString(0, text))
            p->Caption = text;
    });
    catalog.setBody(otRepMemo, QStringLiteral("SetText"), [](MethodContext &c) {
        QString text;
        auto *p = propsOf<TAuRepMemoProps>(c);
        if (!p || !c.readString(0, text))
            return;
        // The lines are kept joined with CR LF whatever breaks the text has.
        text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
        p->Lines = text.replace(u'\n', QLatin1String("\r\n"));
    });
}

} // namespace pw
