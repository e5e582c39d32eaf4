// The order in which a form's controls are made and read out: the tab stops in their order, each
// after the captions that name it, then the rest as the layout has them.
#include "layout_order.h"

#include <iterator>
#include <utility>

#include "forms.h"

namespace platform {

// The tab stops in their order, each after the captions that name it; then the rest, as
// the layout has them: positions in controls. A control's tab order is its TabOrder, or
// else the next one. Sorted by insertion, stable and small, as a page's code must be.
std::vector<std::size_t> ReadingOrder(const std::vector<const layout::Object*>& controls) {
    std::vector<std::pair<long long, std::size_t>> stops;
    std::vector<std::size_t> captions;
    long long next = 0;
    for (std::size_t k = 0; k < controls.size(); ++k) {
        if (controls[k]->ClassName == TLabel::ClassName) {
            captions.push_back(k);
            continue;
        }
        long long order = next++;
        for (const layout::Property& p : controls[k]->Properties) {
            if (p.Name == "TabOrder" && p.Value.Kind == layout::PropertyValue::Integer) {
                order = p.Value.Number;
            }
        }
        if (order < 0) {
            continue;
        }
        auto at = stops.end();
        while (at != stops.begin() && std::prev(at)->first > order) {
            --at;
        }
        stops.insert(at, {order, k});
    }
    const auto names = [](const layout::Object& caption, const layout::Object& stop) {
        for (const layout::Property& p : caption.Properties) {
            if (p.Name == "FocusControl" && p.Value.Kind == layout::PropertyValue::Identifier) {
                return p.Value.Text == stop.Name;
            }
        }
        return false;
    };
    std::vector<std::size_t> order;
    std::vector<bool> placed(controls.size());
    const auto place = [&](std::size_t k) {
        order.push_back(k);
        placed[k] = true;
    };
    for (const auto& [_, stop] : stops) {
        for (const std::size_t caption : captions) {
            if (names(*controls[caption], *controls[stop])) {
                place(caption);
            }
        }
        place(stop);
    }
    for (std::size_t k = 0; k < controls.size(); ++k) {
        if (!placed[k]) {
            place(k);
        }
    }
    return order;
}

}  // namespace platform
