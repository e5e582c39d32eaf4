// The order in which a form's controls are made, so that a backend that keeps them in the order
// they were made (a z-order, a document) reads them as a screen reader should.
#pragma once

#include <cstddef>
#include <vector>

#include "layout_parse.h"

namespace platform {

// Positions in controls. A control's tab order is its TabOrder, or else the next one.
std::vector<std::size_t> ReadingOrder(const std::vector<const layout::Object*>& controls);

}  // namespace platform
