pragma ComponentBehavior: Bound

import QtQuick
import Kestrovane.State
import Kestrovane.Screens

// Who is watching: one button per profile; a pick opens that profile.
PlaceholderPage {
    id: screen
    objectName: "profilePickerScreen"
    title: "Profile picker"
    facts: [profileList.count + " profiles"]

    Repeater {
        model: ProfileListModel {
            id: profileList
            profiles: ProfilesState
        }
        PlaceholderButton {
            required property string profileId
            required property string name
            objectName: "profile_" + profileId
            textScale: screen.textScale
            text: name
            onClicked: ProfilesState.select(profileId)
        }
    }
}
