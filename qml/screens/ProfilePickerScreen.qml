import QtQuick
import Kestrovane.State

// Who is watching: one button per profile; a pick opens that profile.
PlaceholderPage {
    id: screen
    objectName: "profilePickerScreen"
    title: "Profile picker"
    facts: [ProfilesState.profiles.length + " profiles"]

    Repeater {
        model: ProfilesState.profiles
        PlaceholderButton {
            required property var modelData
            objectName: "profile_" + modelData.id
            textScale: screen.textScale
            text: modelData.name
            onClicked: ProfilesState.select(modelData.id)
        }
    }
}
