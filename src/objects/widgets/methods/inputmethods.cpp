// Edits, check and radio buttons, the number, date and colour inputs, the
// position bars, the calendar and the timer.

#include "objects/props/inputprops.h"
#include "objects/props/listprops.h"
#include "objects/widgets/containers.h"
#include "objects/widgets/inputwidgets.h"
#include "objects/widgets/methods/widgetmethods_p.h"
#include "objects/widgets/widgetutil.h"

namespace pw::widgetmethods {

namespace {

// The focus request is dropped without error when the widget is disabled, hidden or refuses focus.
// This applies to every SetFocus below.
void focus(QWidget &w)
{
    if (w.isEnabled() && w.isVisible() && w.focusPolicy() != Qt::NoFocus)
        w.setFocus(Qt::OtherFocusReason);
}

void addEdit(MethodCatalog &catalog)
{
    // The same three bodies are written against QLineEdit, so one lambda serves both the plain and
    // the masked edit families.
    const auto setText = [](MethodContext &c, QLineEdit &e) {
        QString s;
        if (c.readString(0, s))
            e.setText(s);
    };
    const auto getText = [](MethodContext &c, QLineEdit &e) { c.writeString(0, e.text()); };
    const auto setFocus = [](MethodContext &, QLineEdit &e) { focus(e); };
    // Each method is registered once per family: TAuEdit under otEdit and TAuMaskEdit under
    // otMaskEdit.
    addAs<TAuEdit, QLineEdit>(catalog, otEdit, "SetText", setText);
    addAs<TAuEdit, QLineEdit>(catalog, otEdit, "GetText", getText);
    addAs<TAuEdit, QLineEdit>(catalog, otEdit, "SetFocus", setFocus);
    addAs<TAuMaskEdit, QLineEdit>(catalog, otMaskEdit, "SetText", setText);
    addAs<TAuMaskEdit, QLineEdit>(catalog, otMaskEdit, "GetText", getText);
    addAs<TAuMaskEdit, QLineEdit>(catalog, otMaskEdit, "SetFocus", setFocus);
}

// This serves both check boxes and radio buttons. Each needs setChecked, isChecked, setText and
// text.
template <class W> void addCheck(MethodCatalog &catalog, int family)
{
    add<W>(catalog, family, "SetValue", [](MethodContext &c, W &b) {
        bool on = false;
        // An unreadable argument leaves the checked state unchanged.
        if (c.readBoolean(0, on))
            b.setChecked(on);
    });
    add<W>(catalog, family, "GetValue",
           [](MethodContext &c, W &b) { c.writeBoolean(0, b.isChecked()); });
    add<W>(catalog, family, "SetCaption", [](MethodContext &c, W &b) {
        QString s;
        if (c.readString(0, s))
            b.setText(s);
    });
    add<W>(catalog, family, "GetCaption",
           [](MethodContext &c, W &b) { c.writeString(0, b.text()); });
    add<W>(catalog, family, "SetFocus", [](MethodContext &, W &b) { focus(b); });
}

void addNumbers(MethodCatalog &catalog)
{
    add<TAuSpinEdit>(catalog, otSpinEdit, "SetValue", [](MethodContext &c, TAuSpinEdit &s) {
        qint32 v = 0;
        // The value goes straight to setValue, with no range check here.
        if (c.readInteger(0, v))
            s.setValue(v);
    });
    add<TAuSpinEdit>(catalog, otSpinEdit, "GetValue",
                     [](MethodContext &c, TAuSpinEdit &s) { c.writeInteger(0, s.value()); });
    add<TAuSpinEdit>(catalog, otSpinEdit, "SetFocus",
                     [](MethodContext &, TAuSpinEdit &s) { focus(s); });

    add<TAuDateTimePicker>(catalog, otDateTimePicker, "SetDateTime",
                           [](MethodContext &c, TAuDateTimePicker &d) {
                               double days = 0;
                               // The value arrives as a count of days. validDays is checked before
                               // conversion, so a value it rejects leaves the picker unchanged.
                               if (c.readDateTime(0, days) && validDays(days))
                                   d.setDateTime(DaysToDateTime(days));
                           });
    add<TAuDateTimePicker>(catalog, otDateTimePicker, "GetDateTime",
                           [](MethodContext &c, TAuDateTimePicker &d) {
                               c.writeDateTime(0, DateTimeToDays(d.dateTime()));
                           });
    add<TAuDateTimePicker>(catalog, otDateTimePicker, "SetFocus",
                           [](MethodContext &, TAuDateTimePicker &d) { focus(d); });

    add<TAuMonthCalendar>(catalog, otMonthCalendar, "SetDate",
                          [](MethodContext &c, TAuMonthCalendar &m) {
                              double days = 0;
                              if (c.readDateTime(0, days) && validDays(days))
                                  m.setSelectedDate(DaysToDateTime(days).date());
                          });
    add<TAuMonthCalendar>(catalog, otMonthCalendar, "GetDate",
                          [](MethodContext &c, TAuMonthCalendar &m) {
                              // startOfDay gives midnight, so the value written back always
                              // carries a time of midnight.
                              c.writeDateTime(0, DateTimeToDays(m.selectedDate().startOfDay()));
                          });

    add<TAuColorBox>(catalog, otColorBox, "SetSelectedColor", [](MethodContext &c, TAuColorBox &b) {
        qint32 color = 0;
        if (!c.readColor(0, color))
            return;
        // The colour is looked up among the items' data. A hit just selects that row.
        const int index = b.findData(color);
        if (index >= 0) {
            b.setCurrentIndex(index);
        } else if (auto *p = b.propsAs<TAuColorBoxProps>()) {
            // A colour outside the list comes in as the custom one.
            b.storeProps();
            p->Selected = color;
            b.applyProps();
        }
    });
    add<TAuColorBox>(catalog, otColorBox, "GetSelectedColor",
                     [](MethodContext &c, TAuColorBox &b) { c.writeColor(0, b.selectedColor()); });

    // The position bars: a position outside the range leaves it as it was.
    add<TAuTrackBar>(catalog, otTrackBar, "SetPosition", [](MethodContext &c, TAuTrackBar &t) {
        qint32 v = 0;
        // Both bounds are inclusive. With a range of 0..100, both 0 and 100 are accepted, and 101
        // is ignored.
        if (c.readInteger(0, v) && v >= t.minimum() && v <= t.maximum())
            t.setValue(v);
    });
    add<TAuTrackBar>(catalog, otTrackBar, "GetPosition",
                     [](MethodContext &c, TAuTrackBar &t) { c.writeInteger(0, t.value()); });
    add<TAuScrollBar>(catalog, otScrollBar, "SetPosition", [](MethodContext &c, TAuScrollBar &b) {
        qint32 v = 0;
        // The range is checked against the inner scroll bar, and the value is set on it, not on
        // the wrapper.
        QScrollBar &s = *b.scrollBar();
        if (c.readInteger(0, v) && v >= s.minimum() && v <= s.maximum())
            s.setValue(v);
    });
    add<TAuScrollBar>(catalog, otScrollBar, "GetPosition", [](MethodContext &c, TAuScrollBar &b) {
        c.writeInteger(0, b.scrollBar()->value());
    });
    add<TAuProgressBar>(catalog, otProgressBar, "SetPosition",
                        [](MethodContext &c, TAuProgressBar &p) {
                            qint32 v = 0;
                            if (c.readInteger(0, v) && v >= p.minimum() && v <= p.maximum())
                                p.setValue(v);
                        });
    add<TAuProgressBar>(catalog, otProgressBar, "GetPosition",
                        [](MethodContext &c, TAuProgressBar &p) { c.writeInteger(0, p.value()); });
}

void addTimer(MethodCatalog &catalog)
{
    // The props hold the state; applying restarts the timer, and an interval
    // of 0 or less stops it.
    add<TAuTimer>(catalog, otTimer, "SetEnabled", [](MethodContext &c, TAuTimer &t) {
        bool on = false;
        // If the props are not TAuTimerProps, the setters do nothing and the getters write
        // nothing, so the argument keeps its old value.
        auto *p = t.propsAs<TAuTimerProps>();
        if (p && c.readBoolean(0, on)) {
            p->Enabled = on;
            t.applyProps();
        }
    });
    add<TAuTimer>(catalog, otTimer, "GetEnabled", [](MethodContext &c, TAuTimer &t) {
        if (auto *p = t.propsAs<TAuTimerProps>())
            c.writeBoolean(0, p->Enabled);
    });
    add<TAuTimer>(catalog, otTimer, "SetInterval", [](MethodContext &c, TAuTimer &t) {
        qint32 ms = 0;
        auto *p = t.propsAs<TAuTimerProps>();
        if (p && c.readInteger(0, ms)) {
            // No range check is made here; the value goes into the props as read.
            p->Interval = ms;
            t.applyProps();
        }
    });
    add<TAuTimer>(catalog, otTimer, "GetInterval", [](MethodContext &c, TAuTimer &t) {
        // The getters read the props, so they report the stored settings, not whether a timer is
        // currently running.
        if (auto *p = t.propsAs<TAuTimerProps>())
            c.writeInteger(0, p->Interval);
    });
}

} // namespace

// Registration order has no effect across these groups, because each one uses its own families.
void addInputMethods(MethodCatalog &catalog)
{
    addEdit(catalog);
    addCheck<TAuCheckBox>(catalog, otCheckBox);
    addCheck<TAuRadioButton>(catalog, otRadioButton);
    addNumbers(catalog);
    addTimer(catalog);
}

} // namespace pw::widgetmethods
