pragma Singleton
import QtQuick

// What the glass panels of a window see through: the backdrop shown behind the page (set by
// GlassBackdrop while it is visible), which they blur.
QtObject {
    property Item backdrop: null
}
