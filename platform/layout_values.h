// Reading a stored layout's property values: the kind each property takes, the range in which
// it means something, and the scaling of coordinates from the layout's resolution; a mistake
// names its line. The form's layout reader (layout.cpp) reads every value through this.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "forms.h"
#include "layout_parse.h"

namespace platform {

class PropertyValues {
public:
    explicit PropertyValues(std::string_view layoutName) : layoutName_(layoutName) {}
    // The resolution the layout was designed at, which its coordinates are scaled from.
    void SetPixelsPerInch(int pixelsPerInch) { pixelsPerInch_ = pixelsPerInch; }

    [[noreturn]] void Fail(int line, const std::string& message) const;
    [[noreturn]] void Unknown(const layout::Property& property, const std::string& className) const;

    long long Integer(const layout::Property& property) const;
    // A number that must lie in [lowest, highest] to mean anything here.
    int Ranged(const layout::Property& property, long long lowest, long long highest) const;
    // A coordinate, in the layer's pixels.
    int Coordinate(const layout::Property& property) const;
    const std::string& String(const layout::Property& property) const;
    bool Boolean(const layout::Property& property) const;
    TColor Color(const layout::Property& property) const;
    // Font.Name and the like; false when the property is not a font's.
    bool FontProperty(const layout::Property& property, TFont& font) const;

    // One of the names a property may take.
    template <class T>
    T Named(const layout::Property& property,
            const std::map<std::string, T, std::less<>>& names) const;
    // A set of such names, as bits.
    template <class T>
    unsigned SetOf(const layout::Property& property,
                   const std::map<std::string, T, std::less<>>& names) const;

private:
    std::string_view layoutName_;
    int pixelsPerInch_ = LogicalPixelsPerInch;
};

template <class T>
T PropertyValues::Named(const layout::Property& property,
                        const std::map<std::string, T, std::less<>>& names) const {
    using layout::PropertyValue;
    if (property.Value.Kind == PropertyValue::Identifier) {
        if (const auto found = names.find(property.Value.Text); found != names.end()) {
            return found->second;
        }
    }
    Fail(property.Line,
         "'" +
             (property.Value.Kind == PropertyValue::Identifier ? property.Value.Text
                                                               : std::string("?")) +
             "' is not a value of " + property.Name);
}

template <class T>
unsigned PropertyValues::SetOf(const layout::Property& property,
                               const std::map<std::string, T, std::less<>>& names) const {
    if (property.Value.Kind != layout::PropertyValue::Set) {
        Fail(property.Line, property.Name + " takes a set such as [a, b]");
    }
    unsigned bits = 0;
    for (const std::string& member : property.Value.Members) {
        const auto found = names.find(member);
        if (found == names.end()) {
            Fail(property.Line, "'" + member + "' is not a member of " + property.Name);
        }
        bits |= found->second;
    }
    return bits;
}

}  // namespace platform
