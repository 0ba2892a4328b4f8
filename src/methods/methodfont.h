#pragma once

#include "methods/arguments.h"
#include "model/records.h"

#include <functional>

namespace pw {

// A font object as the Font methods see it: whoever hands one out (a button's
// GetProperties, a test) makes one over the font it stands for. It registers
// itself as a font object with that owner and unregisters when it goes, so a
// variable that still holds it afterwards reaches nothing.
class MethodFont
{
public:
    using Getter = std::function<TFont()>;
    using Setter = std::function<void(const TFont &)>;

    MethodFont(Getter get, Setter set, const void *owner = nullptr);
    ~MethodFont();
    MethodFont(const MethodFont &) = delete;
    MethodFont &operator=(const MethodFont &) = delete;

    TFont font() const { return m_get(); }
    void setFont(const TFont &font) { m_set(font); }

    // The font object behind an object value; null for anything else.
    static MethodFont *find(const void *object);

private:
    Getter m_get;
    Setter m_set;
};

// The font setter list ("Name", "Color", "Size", then the four style flags)
// read from argument `first` on into font: only the given arguments change
// it, and a size of 0 or beyond 1000 either way leaves the size as it was.
void ApplyFontArguments(MethodContext &c, TFont &font, int first);
// The font getter list: writes every given argument from font.
void WriteFontArguments(MethodContext &c, const TFont &font, int first);

} // namespace pw
