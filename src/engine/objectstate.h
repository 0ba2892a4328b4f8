#pragma once

#include "engine/actionhost.h"

#include <QVariant>

namespace pw {

// What an object holds at run time and how a setting changes it, whoever
// shows it: the control on a desktop page, the property roles of a page
// without windows. The object setters, the ObjectSelected condition and the
// values that data sets and parameters read all go through it.
class ObjectState
{
public:
    virtual ~ObjectState();

    // The text it shows or edits: an edit's text, a memo's lines as one text,
    // a caption.
    virtual QString stateText() const { return {}; }
    // Its checked state or chosen item; null for objects without either.
    virtual std::optional<SelectionState> stateSelection() const { return std::nullopt; }
    // The shown text of item `index` of a list; empty outside the items.
    virtual QString stateItemText(int /*index*/) const { return {}; }
    // The value of its type's value kind (TValueKind): text for vkText and
    // vkLines, bool for vkChecked, int for vkInteger, QDateTime (or the text
    // it was given) for vkDateTime. Invalid when it has none. Lists give
    // theirs through ObjectSourceValue.
    virtual QVariant stateValue() const { return {}; }
    // A setter of commands 38 to 45; the caller has checked that the setting
    // applies to the type and has updated the record's Enable and Visible.
    virtual void applySetting(ObjectSetting setting, const SettingValue &value) = 0;
};

} // namespace pw
