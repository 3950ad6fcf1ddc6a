/*
 * Builds a VaneTheme from the layout's palette run through LayoutPalette::customized with the
 * accent and background, where keepsBackground decides whether the layout's background stays.
 */
#include "theme/vane.h"

namespace kv {

bool Vane::keepsBackground(UiLayout layout) {
    return layout == UiLayout::glass || layout == UiLayout::mosaic;
}

VaneTheme Vane::theme(std::optional<quint32> accent, const QString &background, UiLayout layout, bool tv) {
    VaneTheme t;
    t.palette = LayoutPalette::customized(LayoutPalette::forLayout(layout), accent, background,
                                          keepsBackground(layout));
    t.tv = tv;
    return t;
}

} // namespace kv
