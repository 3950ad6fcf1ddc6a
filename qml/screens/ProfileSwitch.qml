pragma Singleton
import QtQuick
import Kestrovane.State
import Kestrovane.Controls
import Kestrovane.Pinpad
import Kestrovane.Screens

// The one way the interface changes the current profile:
//   ProfileSwitch.switchTo(item, profileId) → Promise of true when the profile is current after it,
//   false when the PIN request that guards it was closed without the PIN.
QtObject {
    // qmllint disable compiler
    function switchTo(item: Item, profileId: string): var {
        if (profileId === ProfilesState.currentId || !ProfilesState.needsPinFor(profileId)) {
            ProfilesState.select(profileId)
            return Promise.resolve(true)
        }
        return Pin.askPin(item, Tr.tr("Enter PIN"), ProfileLook.pinHint(ProfilesState, profileId)).then(ok => {
            if (ok)
                ProfilesState.select(profileId)
            return ok
        })
    }
    // qmllint enable compiler
}
