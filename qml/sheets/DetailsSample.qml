import QtQuick
import QtQuick.Window
import Kestrovane.Theme
import Kestrovane.Controls
import Kestrovane.Details
import Kestrovane.Sheets

// A detail page of one film built from the detail kit, full screen over the current one: the
// header, the tabs, the facts, the cast and related titles (the film page proper builds on it).
Sheet {
    id: page
    property string itemKey
    property int tab: 0
    panelWidth: page.width

    PeekSheetModel {
        id: vm
        itemKey: page.itemKey
    }

    Flickable {
        width: page.panel.width
        height: page.height - 48
        contentHeight: column.implicitHeight
        clip: true
        Column {
            id: column
            width: parent.width
            DetailsHero {
                width: parent.width
                title: vm.name
                poster: vm.poster
                posterSource: vm.posterSource
                facts: vm.facts
                windowWidth: page.Window.width
                focusBack: true
                onBack: page.close(undefined)
            }
            DetailTabs {
                width: parent.width
                labels: [Tr.tr("Overview"), Tr.tr("Cast")]
                selected: page.tab
                onSelect: index => page.tab = index
            }
            Item {
                x: 20
                width: parent.width - 40
                height: body.implicitHeight
                Column {
                    id: body
                    width: parent.width
                    ProgressStripe {
                        width: parent.width
                        visible: vm.progress >= 0
                        fraction: Math.max(0, vm.progress)
                    }
                    Text {
                        width: parent.width
                        topPadding: 12
                        text: vm.plot
                        color: Theme.text
                        font.family: Theme.textFont
                        font.pixelSize: 15
                        lineHeight: 1.4
                        wrapMode: Text.Wrap
                    }
                    DetailsHeading {
                        width: parent.width
                        text: Tr.tr("About")
                    }
                    FactsTable {
                        width: parent.width
                        rows: [[Tr.tr("Title"), vm.name],
                               [Tr.tr("Genres"), vm.genres],
                               [Tr.tr("Category"), null]]
                    }
                    DetailsHeading {
                        width: parent.width
                        text: Tr.tr("Cast")
                    }
                    PeopleWrap {
                        width: parent.width
                        people: [{ name: "Ana", character: "The pilot", photo: "" },
                                 { name: "juan carlos ruiz", character: "", photo: "" },
                                 { name: "  ", character: "Unknown", photo: "" }]
                    }
                    DetailsHeading {
                        width: parent.width
                        text: Tr.tr("More like this")
                    }
                    TitleShelf {
                        width: parent.width
                        items: vm.related
                    }
                    Item {
                        width: 1
                        height: 24
                    }
                }
            }
        }
    }
}
