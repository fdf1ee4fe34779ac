#pragma once
// Lays text out in a registered font, in every mode, and aborts when the layout leaves the storage it is given.

#include "engine/foundation/resources/resource_ptr.h"
#include "engine/graphics/font_resource.h"
#include "engine/graphics/graphics_text.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace fuzz {

class cLayoutOnly : public cGraphicsTextBase
{
public:
    void Render(const sColor& /*color*/) override {}
};

inline void LayOutIn(const std::string& fontName)
{
    cLayoutOnly text;
    text.SetFont(0, cResourcePtr<cFontResource>(fontName));
    const std::u16string sample = u"A wrapped\tline.\r\nwith \u00e9 and \u4e2d ...";
    for (std::uint32_t mode : {kLayoutWrapped, kLayoutEllipsis, kLayoutOneLine}) {
        std::vector<sGlyphVertex> storage(2 * sample.size());
        sTextLayout layout;
        layout.vertices = storage.data();
        layout.capacity = static_cast<std::uint32_t>(storage.size());
        layout.alignment = 2 | 12;
        text.Layout(0, sTextRect{0, 0, 40, 40}, layout, sample, mode);
        if (layout.vertexCount > layout.capacity || layout.vertexCount % 4 != 0) {
            std::abort();
        }
    }
}

} // namespace fuzz
