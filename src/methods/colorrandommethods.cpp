/*
 * Registers bodies for the colour and random families in the catalog. Each body reads its
 * arguments through the MethodContext, returns without writing when a read fails, and writes its
 * result back into an argument slot. Colour values keep red, green and blue in the low three bytes
 * of one integer, with red lowest.
 */
#include "methods/catalog.h"
#include "methods/families_p.h"

#include <QRandomGenerator>

namespace pw::families {

void addColorRandomMethods(MethodCatalog &catalog)
{
    catalog.setBody(mfColor, QStringLiteral("SetRedGreenBlue"), [](MethodContext &c) {
        const TVariable *target = c.variable(0);
        if (!target)
            return;
        qint32 color = 0;
        if (target->VarType != vtNil && !c.readColor(0, color))
            return;
        // Splits the current colour, so 0x336699 gives red 0x99, green 0x66 and blue 0x33. A nil
        // variable starts from 0, so any channel that is not given becomes 0.
        quint32 bytes[3] = {quint32(color) & 0xFF, (quint32(color) >> 8) & 0xFF,
                            (quint32(color) >> 16) & 0xFF};
        for (int k = 0; k < 3; ++k) {
            qint32 given = 0;
            if (c.present(k + 1)) {
                if (!c.readInteger(k + 1, given))
                    return;
                // Only the low byte of a given value is kept, so 300 becomes 44.
                bytes[k] = quint32(given) & 0xFF;
            }
        }
        c.writeColor(0, qint32(bytes[0] | (bytes[1] << 8) | (bytes[2] << 16)));
    });
    catalog.setBody(mfColor, QStringLiteral("GetRedGreenBlue"), [](MethodContext &c) {
        qint32 color = 0;
        if (!c.readColor(0, color))
            return;
        for (int k = 0; k < 3; ++k)
            if (c.present(k + 1))
                c.writeInteger(k + 1, qint32((quint32(color) >> (8 * k)) & 0xFF));
    });
    catalog.setBody(mfRandom, QStringLiteral("RandomInteger"), [](MethodContext &c) {
        qint32 range = 0;
        if (!c.readInteger(1, range))
            return;
        // An empty range has only 0 to give.
        c.writeInteger(0, range > 0 ? qint32(QRandomGenerator::global()->bounded(range)) : 0);
    });
    catalog.setBody(mfRandom, QStringLiteral("RandomFloat"), [](MethodContext &c) {
        c.writeFloat(0, QRandomGenerator::global()->generateDouble());
    });
}

} // namespace pw::families
