pragma ComponentBehavior: Bound

import QtQuick
import Kestrovane.State
import Kestrovane.Screens
import Kestrovane.Controls

// Who is watching: one button per profile; a pick opens that profile.
PlaceholderPage {
    id: screen
    objectName: "profilePickerScreen"
    title: "Who's watching?"
    facts: [Tr.tr("Profiles") + ": " + Number(profileList.count).toLocaleString(Tr.locale, "f", 0)]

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
