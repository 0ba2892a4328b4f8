/*
 * Registers the bodies of the date-time family. Values travel as day-count doubles and are
 * converted with the datetimeformat helpers. Slot 0 holds the target or result, and the later
 * slots hold the inputs or outputs.
 */
#include "methods/catalog.h"
#include "methods/datetimeformat.h"
#include "methods/families_p.h"

namespace pw::families {

void addDateTimeMethods(MethodCatalog &catalog)
{
    const auto add = [&](const char *name, MethodCatalog::Body body) {
        catalog.setBody(mfDateTime, QString::fromLatin1(name), std::move(body));
    };
    add("Now", [](MethodContext &c) {
        const QDateTime now = QDateTime::currentDateTime();
        c.writeDateTime(0, DateTimeToOle(now.date(), now.time()));
    });
    add("FormatDateTime", [](MethodContext &c) {
        double value = 0;
        if (!c.readDateTime(1, value))
            return;
        QString format;
        // A missing or empty format falls back to the default date and time text; an out-of-range
        // value gives an empty string.
        if (c.present(2) && !c.readString(2, format))
            return;
        c.writeString(0, FormatDateTimeText(format, value));
    });
    add("DecodeDateTime", [](MethodContext &c) {
        double value = 0;
        if (!c.readDateTime(0, value))
            return;
        const auto dt = OleToDateTime(value);
        if (!dt)
            return;
        const QDate d = dt->date();
        const QTime t = dt->time();
        const int parts[] = {d.year(),   d.month(),  d.day(), t.hour(),
                             t.minute(), t.second(), t.msec()};
        // Slots 1 to 7 receive the year, month, day, hour, minute, second and millisecond; absent
        // slots are skipped.
        for (int k = 0; k < 7; ++k)
            if (c.present(k + 1))
                c.writeInteger(k + 1, parts[k]);
    });
    add("EncodeDateTime", [](MethodContext &c) {
        // Starts from the variable's value; a variable without a value yet starts at day 0.
        double value = 0;
        const TVariable *target = c.variable(0);
        if (!target)
            return;
        if (target->VarType != vtNil && !c.readDateTime(0, value))
            return;
        const auto dt = OleToDateTime(value);
        if (!dt)
            return;
        int parts[] = {dt->date().year(), dt->date().month(),  dt->date().day(),
                       dt->time().hour(), dt->time().minute(), dt->time().second(),
                       dt->time().msec()};
        for (int k = 0; k < 7; ++k) {
            qint32 given = 0;
            if (c.present(k + 1)) {
                if (!c.readInteger(k + 1, given))
                    return;
                // Parts that are not given keep the starting value, so passing only hour 14 to a
                // nil variable gives 14/24, about 0.583.
                parts[k] = given;
            }
        }
        const QDate date(parts[0], parts[1], parts[2]);
        const QTime time(parts[3], parts[4], parts[5], parts[6]);
        // QDate rejects impossible combinations such as month 13 or day 31 in April; the explicit
        // year bounds match what OleToDateTime accepts.
        if (!date.isValid() || !time.isValid() || parts[0] < 1 || parts[0] > 9999) {
            c.raise(QStringLiteral("Invalid date or time components."));
            return;
        }
        c.writeDateTime(0, DateTimeToOle(date, time));
    });
}

} // namespace pw::families
