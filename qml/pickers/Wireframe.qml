import QtQuick
import Kestrovane.Theme
import Kestrovane.Pickers

// The drawings are components loaded by one Loader and read the palette and helpers by id. Qt 6.4
// refuses to create bound components through a Loader ("Cannot instantiate bound component outside
// its creation context"), so this file is not bound, and the linter cannot follow those ids.
// qmllint disable unqualified compiler

// The miniature of a home layout: a schematic drawing of plain blocks, always in that layout's
// own palette whatever the current theme is. It fills the box its parent gives (the card gives a
// 16:9 one); its parts are placed in proportion, on a grid of 160 by 90 units. `backdrop` is the
// colour around it, with which the rounded corners are cut.
Item {
    id: wire

    property string layout: "marquee"
    property color backdrop: Theme.surface

    readonly property color neutral: Qt.rgba(1, 1, 1, 0.14)
    function white(opacity: real): color {
        return Qt.rgba(1, 1, 1, opacity)
    }
    function fade(c: color, opacity: real): color {
        return Qt.rgba(c.r, c.g, c.b, opacity)
    }

    Accessible.ignored: true

    LayoutColors {
        id: pal
        layout: wire.layout
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 8
        color: pal.bg
        clip: true

        Loader {
            objectName: "miniature"
            anchors.fill: parent
            sourceComponent: {
                switch (wire.layout) {
                case "control": return control
                case "spotlight": return spotlight
                case "prime": return prime
                case "hub": return hub
                case "daylight": return daylight
                case "cable": return cable
                case "indexList": return indexList
                case "glass": return glass
                case "bento": return bento
                case "mosaic": return mosaic
                case "tonight": return tonight
                case "globe": return globe
                case "playground": return playground
                case "console": return consoleView
                case "deck": return deck
                case "lounge": return lounge
                case "madlib": return madlib
                case "matchday": return matchday
                case "easy": return easy
                case "wall": return wall
                }
                return marquee
            }
        }
    }
    // The corners cut round (radius 8) in the colour around the miniature.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -8
        radius: 16
        color: "transparent"
        border.width: 8
        border.color: wire.backdrop
    }

    Component {
        id: marquee
        Item {
            MiniBox { gx: 4; gy: 4; gw: 14; gh: 82; color: wire.white(0.10) }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 7; gy: 10 + index * 14; gw: 8; gh: 8; radius: 2
                    color: index === 0 ? pal.accent : wire.neutral
                }
            }
            MiniGrad { gx: 22; gy: 4; gw: 134; gh: 56; from: wire.fade(pal.accent, 0.7); to: "#ff3b1055" }
            MiniBox { gx: 28; gy: 48; gw: 24; gh: 6; color: pal.accent }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 22 + index * 34.5; gy: 64; gw: 30.5; gh: 22; color: wire.neutral
                }
            }
        }
    }

    Component {
        id: control
        Item {
            MiniBox { gx: 4; gy: 4; gw: 152; gh: 12; color: pal.surface }
            Repeater {
                model: 3
                MiniBox {
                    required property int index
                    gx: 8 + index * 24; gy: 7; gw: 20; gh: 6
                    color: index === 0 ? pal.accent : wire.neutral
                }
            }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 4; gy: 22 + index * 10; gw: 26; gh: 6
                    color: index === 0 ? pal.surfaceHi : wire.neutral
                }
            }
            // The filter bar above the channel rows.
            MiniBox { gx: 34; gy: 21; gw: 60; gh: 6; radius: height / 2; color: wire.white(0.08) }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 34; gy: 31 + index * 14; gw: 60; gh: 10
                    color: index === 1 ? pal.surfaceHi : wire.white(0.08)
                }
            }
            // The preview pane: the picture, the name, what runs now, the Watch button.
            MiniBox { gx: 98; gy: 22; gw: 58; gh: 32; color: pal.surfaceHi }
            MiniBox { gx: 98; gy: 58; gw: 50; gh: 5; color: wire.neutral }
            MiniBox { gx: 98; gy: 67; gw: 36; gh: 5; color: wire.neutral }
            MiniBox { gx: 98; gy: 78; gw: 18; gh: 7; radius: height / 2; color: pal.accent }
        }
    }

    Component {
        id: spotlight
        Item {
            MiniBox { gx: 50; gy: 5; gw: 60; gh: 9; radius: height / 2; color: wire.white(0.24) }
            MiniBox { gx: 6; gy: 18; gw: 12; gh: 2; color: pal.accent2 }
            MiniBox { gx: 6; gy: 22; gw: 50; gh: 7; color: "white" }
            MiniBox { gx: 6; gy: 33; gw: 44; gh: 4; color: wire.neutral }
            MiniBox { gx: 6; gy: 40; gw: 38; gh: 4; color: wire.neutral }
            MiniBox { gx: 6; gy: 78; gw: 16; gh: 6; radius: height / 2; color: pal.accent }
            MiniBox { gx: 25; gy: 78; gw: 18; gh: 6; radius: height / 2; color: wire.neutral }
            // The section chips over the grid.
            Repeater {
                model: [[64, 9], [75, 13], [90, 11]]
                MiniBox {
                    required property int index
                    required property var modelData
                    gx: modelData[0]; gy: 17; gw: modelData[1]; gh: 4; radius: height / 2
                    color: index === 0 ? pal.accent : wire.neutral
                }
            }
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 64 + (index % 3) * 31; gy: 24 + Math.floor(index / 3) * 32; gw: 28; gh: 29
                    color: index === 1 ? pal.accent : wire.neutral
                    border.width: index === 1 ? 1.5 : 0
                    border.color: "white"
                }
            }
        }
    }

    Component {
        id: prime
        Item {
            // The header: the picture box, the channel, the title, the times and the button.
            MiniBox { gx: 6; gy: 5; gw: 30; gh: 17; color: pal.surfaceHi }
            MiniBox { gx: 8; gy: 6.5; gw: 6; gh: 2.5; radius: 1; color: "#ffe5484d" }
            MiniBox { gx: 40; gy: 6; gw: 16; gh: 3; color: pal.accent2 }
            MiniBox { gx: 40; gy: 10.5; gw: 56; gh: 4.5; color: "white" }
            MiniBox { gx: 40; gy: 16.5; gw: 40; gh: 2.5; color: wire.neutral }
            MiniBox { gx: 40; gy: 20; gw: 18; gh: 4; radius: height / 2; color: pal.accent }
            // The filter bar, then the grid: the channel names and rows of programme blocks.
            MiniBox { gx: 6; gy: 28; gw: 148; gh: 4.5; radius: height / 2; color: wire.white(0.08) }
            Repeater {
                // Rows of programme blocks: [x, width] in units; the first block of the second row
                // is the focused one.
                model: [[[22, 40], [64, 60], [126, 28]], [[22, 50], [74, 30], [106, 48]],
                    [[22, 40], [64, 60], [126, 28]], [[22, 40], [64, 60], [126, 28]]]
                Item {
                    id: guideRow
                    required property int index
                    required property var modelData
                    anchors.fill: parent
                    MiniBox {
                        gx: 6; gy: 38 + guideRow.index * 12.5; gw: 12; gh: 3; color: wire.neutral
                    }
                    Repeater {
                        model: guideRow.modelData
                        MiniBox {
                            required property int index
                            required property var modelData
                            readonly property bool focusedBlock: guideRow.index === 1 && index === 0
                            gx: modelData[0]
                            gw: modelData[1]
                            gy: 35 + guideRow.index * 12.5
                            gh: 10
                            color: focusedBlock ? pal.surfaceHi : pal.surface
                            border.width: focusedBlock ? 1 : 0
                            border.color: "white"
                        }
                    }
                }
            }
        }
    }

    Component {
        id: hub
        Item {
            // The greeting with the clock at the right, the tiles in four columns 3 : 2 : 2 : 1
            // (Search and Settings in the last), the shelf below.
            MiniBox { gx: 6; gy: 6; gw: 50; gh: 6; color: "white" }
            MiniBox { gx: 140; gy: 8; gw: 14; gh: 4; color: wire.neutral }
            MiniGrad { gx: 6; gy: 16; gw: 51; gh: 44; from: "#ff1fc4af"; to: "#ff0b5f78" }
            MiniGrad { gx: 61; gy: 16; gw: 34; gh: 20; from: "#ffff5d8f"; to: "#ffa3214f" }
            MiniGrad { gx: 61; gy: 40; gw: 34; gh: 20; from: "#ff8c6bff"; to: "#ff43228f" }
            MiniGrad { gx: 99; gy: 16; gw: 34; gh: 20; from: "#ff4c8dff"; to: "#ff1c3f96" }
            MiniGrad { gx: 99; gy: 40; gw: 34; gh: 20; from: "#ffffb02e"; to: "#ffb25a0a" }
            MiniBox { gx: 137; gy: 16; gw: 17; gh: 20; radius: 5; color: "#ff30334a" }
            MiniBox { gx: 137; gy: 40; gw: 17; gh: 20; radius: 5; color: "#ff30334a" }
            Repeater {
                model: 3
                MiniBox {
                    required property int index
                    gx: 6 + index * 50; gy: 66; gw: 46; gh: 18; color: wire.neutral
                }
            }
        }
    }

    Component {
        id: daylight
        Item {
            MiniBox { gx: 4; gy: 4; gw: 152; gh: 12; color: "white" }
            MiniBox { gx: 8; gy: 7; gw: 6; gh: 6; radius: width / 2; color: pal.accent }
            MiniBox { gx: 17; gy: 8; gw: 22; gh: 4; color: "#ff111827" }
            MiniBox { gx: 120; gy: 7; gw: 14; gh: 6; radius: height / 2; color: "#ffcbd2dc" }
            MiniBox { gx: 138; gy: 7; gw: 14; gh: 6; radius: height / 2; color: "#ffcbd2dc" }
            // The feature card: eyebrow, name, kind, Play and My list beside the art (5 : 4), a
            // gradient from the accent to deep blue.
            MiniBox { gx: 4; gy: 20; gw: 152; gh: 40; radius: 6; color: "white" }
            MiniGrad { gx: 88; gy: 20; gw: 68; gh: 40; from: "#ff0d1b5c"; to: pal.accent }
            MiniBox { gx: 10; gy: 26; gw: 18; gh: 2; radius: 1; color: pal.accent2 }
            MiniBox { gx: 10; gy: 30; gw: 50; gh: 6; color: "#ff111827" }
            MiniBox { gx: 10; gy: 39; gw: 30; gh: 3; color: "#ffcbd2dc" }
            MiniBox { gx: 10; gy: 47; gw: 18; gh: 7; radius: height / 2; color: pal.accent }
            MiniBox { gx: 31; gy: 47; gw: 22; gh: 7; radius: height / 2; color: wire.fade(pal.accent, 0.2) }
            // "Live now" and the live cards with their progress.
            MiniBox { gx: 4; gy: 64; gw: 22; gh: 3; color: "#ff111827" }
            Repeater {
                model: 4
                Item {
                    id: smallCard
                    required property int index
                    anchors.fill: parent
                    MiniBox { gx: 4 + smallCard.index * 39; gy: 70; gw: 35; gh: 17; color: "white" }
                    MiniBox { gx: 7 + smallCard.index * 39; gy: 73; gw: 5; gh: 5; color: "#ffe2e7ee" }
                    MiniBox { gx: 14 + smallCard.index * 39; gy: 74; gw: 16; gh: 3; color: "#ff111827" }
                    MiniBox { gx: 7 + smallCard.index * 39; gy: 83; gw: 14; gh: 2; radius: 1; color: pal.accent }
                }
            }
        }
    }

    Component {
        id: cable
        Item {
            id: cableMini
            // The picture (a dim radial light above and right of its middle) with its scanlines,
            // number, name and clock; the category column beside it; the banner with now, the
            // progress, next and the channels around the current one; the soft keys below.
            Canvas {
                width: parent.width * 133 / 160
                height: parent.height * 64 / 90
                onWidthChanged: requestPaint()
                onHeightChanged: requestPaint()
                onPaint: {
                    var ctx = getContext("2d")
                    var r = Math.max(1, Math.min(width, height))
                    var g = ctx.createRadialGradient(width * 0.675, height * 0.4, 0, width * 0.675, height * 0.4, r)
                    g.addColorStop(0, "#1f7c86")
                    g.addColorStop(0.45, "#0d3446")
                    g.addColorStop(1, "#05070a")
                    ctx.fillStyle = g
                    ctx.fillRect(0, 0, width, height)
                }
            }
            Repeater {
                model: 12
                MiniBox {
                    required property int index
                    gx: 0; gw: 133; gy: (index + 0.5) * 64 / 12; gh: 0.6; radius: 0; color: "#30000000"
                }
            }
            Text {
                x: cableMini.width * 4 / 160
                y: cableMini.height * 2 / 90
                text: "7"
                color: pal.accent
                font.family: Theme.monoFont
                font.pixelSize: Math.max(6, cableMini.height * 14 / 90)
            }
            MiniBox { gx: 15; gy: 6; gw: 30; gh: 3; radius: 1; color: pal.accent2 }
            MiniBox { gx: 15; gy: 11; gw: 24; gh: 2; radius: 1; color: pal.muted }
            MiniBox { gx: 117; gy: 5; gw: 12; gh: 4; radius: 1; color: pal.accent }
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 135; gy: 1.5 + index * 6; gw: 24; gh: 4.5; radius: 1
                    color: index === 0 ? pal.accent : "transparent"
                    border.width: 1
                    border.color: pal.line
                }
            }
            MiniBox { gx: 2; gy: 65; gw: 156; gh: 18; radius: 0; color: "#d905070a"; border.width: 1; border.color: pal.line }
            MiniBox { gx: 4; gy: 67; gw: 5; gh: 2; radius: 1; color: pal.accent2 }
            MiniBox { gx: 11; gy: 67; gw: 40; gh: 2; radius: 1; color: pal.text }
            MiniBox { gx: 4; gy: 70.5; gw: 152; gh: 1; radius: 0; color: wire.fade(pal.accent, 0.22) }
            MiniBox { gx: 4; gy: 70.5; gw: 60; gh: 1; radius: 0; color: pal.accent }
            MiniBox { gx: 4; gy: 73; gw: 5; gh: 2; radius: 1; color: pal.accent2 }
            MiniBox { gx: 11; gy: 73; gw: 34; gh: 2; radius: 1; color: pal.text }
            Repeater {
                model: 5
                MiniBox {
                    required property int index
                    gx: 4 + index * 30.6; gy: 77; gw: 28.4; gh: 4; radius: 1
                    color: index === 2 ? pal.accent : "transparent"
                    border.width: index === 2 ? 0 : 1
                    border.color: pal.line
                }
            }
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 2.5 + index * 26; gy: 84.5; gw: 24.5; gh: 4.5; radius: 1
                    color: pal.surface
                    border.width: 1
                    border.color: pal.line
                }
            }
        }
    }

    Component {
        id: indexList
        Item {
            // The header: the name at the left, Search at the right.
            MiniBox { gx: 6; gy: 4; gw: 26; gh: 3; color: "white" }
            MiniBox { gx: 136; gy: 3.5; gw: 18; gh: 4; color: wire.white(0.54) }
            MiniBox { gx: 4; gy: 25; gw: 92; gh: 12; color: pal.accent }
            Repeater {
                model: [44, 50, 38, 34, 46]
                MiniBox {
                    required property int index
                    required property int modelData
                    gx: 8; gy: 14 + index * 13; gw: modelData * 1.5; gh: 8
                    color: index === 1 ? pal.surfaceHi : wire.white(0.7)
                }
            }
            // The panel: the 16:7 picture, the heading and three titles.
            MiniBox { gx: 104; gy: 14; gw: 50; gh: 22; color: "#ff3a1d9e" }
            MiniBox { gx: 104; gy: 40; gw: 20; gh: 4; color: pal.accent }
            MiniBox { gx: 104; gy: 48; gw: 46; gh: 4; color: "white" }
            MiniBox { gx: 104; gy: 56; gw: 38; gh: 4; color: wire.white(0.54) }
            MiniBox { gx: 104; gy: 64; gw: 42; gh: 4; color: "white" }
        }
    }

    Component {
        id: glass
        Item {
            // The backdrop: a gradient from the top left to the bottom right.
            Item {
                anchors.fill: parent
                clip: true
                Rectangle {
                    readonly property real side: Math.hypot(parent.width, parent.height)
                    anchors.centerIn: parent
                    width: side
                    height: side
                    rotation: -Math.atan2(parent.width, parent.height) * 180 / Math.PI
                    gradient: Gradient {
                        GradientStop {
                            position: 0
                            color: "#ff0a4a5a"
                        }
                        GradientStop {
                            position: 0.5
                            color: "#ff1b3a8a"
                        }
                        GradientStop {
                            position: 1
                            color: "#ff2d1f6b"
                        }
                    }
                }
            }
            MiniBox { gx: 10; gy: 8; gw: 140; gh: 30; radius: 6; color: wire.white(0.2); border.width: 1; border.color: wire.white(0.38) }
            MiniBox { gx: 18; gy: 14; gw: 60; gh: 6; color: "white" }
            MiniBox { gx: 18; gy: 24; gw: 44; gh: 4; color: wire.white(0.7) }
            MiniBox { gx: 18; gy: 31; gw: 20; gh: 5; radius: height / 2; color: pal.accent }
            MiniBox { gx: 130; gy: 11; gw: 16; gh: 24; radius: 3; color: pal.accent2 }
            MiniBox { gx: 10; gy: 44; gw: 140; gh: 24; radius: 6; color: wire.white(0.16); border.width: 1; border.color: wire.white(0.3) }
            MiniBox { gx: 16; gy: 48; gw: 24; gh: 4; color: "white" }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 16 + index * 30; gy: 56; gw: 26; gh: 8; radius: height / 2; color: wire.white(0.22)
                }
            }
            MiniBox { gx: 56; gy: 76; gw: 48; gh: 9; radius: height / 2; color: wire.white(0.25); border.width: 1; border.color: wire.white(0.38) }
        }
    }

    Component {
        id: bento
        Item {
            MiniBox { gx: 4; gy: 4; gw: 68; gh: 56; color: pal.accent }
            MiniBox { gx: 74; gy: 4; gw: 46; gh: 32; color: pal.accent2 }
            MiniBox { gx: 74; gy: 38; gw: 46; gh: 22; color: "#fff6f4f1" }
            MiniBox { gx: 122; gy: 4; gw: 34; gh: 32; color: "#ff5fd36f" }
            MiniBox { gx: 122; gy: 38; gw: 34; gh: 22; color: "#ffffa3d1" }
            MiniBox { gx: 4; gy: 62; gw: 152; gh: 24; color: "#ff62b6ff" }
        }
    }

    Component {
        id: mosaic
        Item {
            MiniBox { radius: 0; color: "#ff14693a" }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 8 + (index % 2) * 73; gy: 5 + Math.floor(index / 2) * 27; gw: 71; gh: 25
                    color: "#ff0b3a20"
                    border.width: index === 0 ? 2 : 0
                    border.color: pal.accent
                }
            }
            // The tray: the tile label, then the channels (the sound tile's filled).
            MiniBox { gx: 8; gy: 63; gw: 10; gh: 8; color: pal.accent }
            Repeater {
                model: 5
                MiniBox {
                    required property int index
                    gx: 22 + index * 26.4; gy: 62; gw: 23; gh: 10
                    color: index === 1 ? pal.accent : wire.white(0.24)
                }
            }
            // The soft keys.
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 8 + index * 24.5; gy: 76; gw: 22; gh: 8
                    color: "transparent"
                    border.width: 1
                    border.color: wire.white(0.4)
                }
            }
        }
    }

    Component {
        id: tonight
        Item {
            MiniBox { gx: 6; gy: 6; gw: 60; gh: 7; color: pal.text }
            MiniBox { gx: 6; gy: 16; gw: 40; gh: 4; color: wire.fade(pal.accent, 0.7) }
            // The day chips, the chosen one filled.
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 6 + index * 16; gy: 23; gw: 13; gh: 5; radius: height / 2
                    color: index === 1 ? pal.text : "transparent"
                    border.width: 1
                    border.color: pal.text
                }
            }
            Repeater {
                model: 4
                Item {
                    id: slot
                    required property int index
                    readonly property real rowY: 32 + index * 13
                    anchors.fill: parent
                    MiniBox { gx: 6; gy: slot.rowY + 3; gw: 12; gh: 4; color: pal.muted }
                    MiniBox {
                        gx: 22; gy: slot.rowY + 2; gw: 6; gh: 6; radius: width / 2
                        color: slot.index === 0 ? pal.accent : pal.bg
                        border.width: 1
                        border.color: pal.accent
                    }
                    MiniBox {
                        gx: 32; gy: slot.rowY; gw: 60; gh: 10; color: pal.surface
                        border.width: 1
                        border.color: slot.index === 0 ? pal.accent : pal.line
                    }
                }
            }
            MiniBox { gx: 100; gy: 6; gw: 54; gh: 78; radius: 5; color: pal.text }
            MiniBox { gx: 104; gy: 10; gw: 46; gh: 28; color: pal.accent2 }
            MiniBox { gx: 104; gy: 44; gw: 40; gh: 5; color: pal.bg }
            MiniBox { gx: 104; gy: 53; gw: 30; gh: 4; color: wire.fade(pal.bg, 0.5) }
            MiniBox { gx: 104; gy: 72; gw: 24; gh: 8; color: pal.accent }
        }
    }

    Component {
        id: globe
        Item {
            MiniBox { gx: 10; gy: 10; gw: 30; gh: 18; radius: 9; color: wire.fade(pal.accent2, 0.55) }
            MiniBox { gx: 44; gy: 8; gw: 22; gh: 26; radius: 11; color: wire.fade(pal.accent2, 0.55) }
            MiniBox { gx: 70; gy: 16; gw: 24; gh: 14; radius: 7; color: wire.fade(pal.accent2, 0.55) }
            MiniBox { gx: 30; gy: 34; gw: 18; gh: 16; radius: 8; color: wire.fade(pal.accent2, 0.55) }
            MiniBox { gx: 52; gy: 16; gw: 5; gh: 5; radius: width / 2; color: pal.accent }
            MiniBox { gx: 6; gy: 60; gw: 50; gh: 6; color: "white" }
            Repeater {
                model: 3
                MiniBox {
                    required property int index
                    gx: 6 + index * 24; gy: 72; gw: 20; gh: 8; radius: height / 2
                    color: index === 0 ? pal.accent : pal.line
                }
            }
            MiniBox { gx: 100; gy: 6; gw: 54; gh: 78; radius: 5; color: pal.surface; border.width: 1; border.color: pal.line }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 104; gy: 12 + index * 17; gw: 46; gh: 12
                    color: index === 0 ? pal.surfaceHi : pal.line
                }
            }
        }
    }

    Component {
        id: playground
        Item {
            // The header: avatar, greeting, the bedtime pill and "Grown-ups".
            MiniBox { gx: 6; gy: 5; gw: 9; gh: 9; radius: width / 2; color: pal.accent }
            MiniBox { gx: 19; gy: 7.5; gw: 36; gh: 4; color: pal.text }
            MiniBox { gx: 104; gy: 5; gw: 22; gh: 9; radius: height / 2; color: "white" }
            MiniBox { gx: 129; gy: 5; gw: 25; gh: 9; radius: height / 2; color: "white" }
            // The keep-watching card beside three columns of tiles.
            MiniBox { gx: 6; gy: 19; gw: 68; gh: 33; radius: 6; color: pal.accent2 }
            Repeater {
                model: ["#ffff7a59", "#ff5b6cff", "#ffffc93c", "#ff2ec4b6", "#ffff5d8f", "#ff3d348b"]
                MiniBox {
                    required property int index
                    required property color modelData
                    gx: 78 + (index % 3) * 26; gy: 19 + Math.floor(index / 3) * 17.5; gw: 24; gh: 15.5
                    radius: 4
                    color: modelData
                }
            }
            // "Today's picks".
            MiniBox { gx: 6; gy: 58; gw: 26; gh: 3.5; color: pal.text }
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 6 + index * 25; gy: 65; gw: 22.5; gh: 17
                    radius: 3
                    color: pal.surfaceHi
                }
            }
        }
    }

    Component {
        id: consoleView
        Item {
            MiniBox { gx: 6; gy: 5; gw: 148; gh: 15; color: "transparent"; border.width: 1; border.color: pal.accent }
            MiniBox { gx: 10; gy: 10; gw: 4; gh: 5; radius: 1; color: pal.accent }
            MiniBox { gx: 18; gy: 11; gw: 44; gh: 3; color: pal.muted }
            MiniBox { gx: 18; gy: 9; gw: 3; gh: 7; radius: 0; color: pal.accent }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 6 + index * 19; gy: 24; gw: 16; gh: 6; radius: 2
                    color: index === 0 ? pal.accent : "transparent"
                    border.width: index === 0 ? 0 : 1
                    border.color: pal.line
                }
            }
            MiniBox { gx: 6; gy: 35; gw: 30; gh: 3; color: pal.accent }
            MiniBox { gx: 6; gy: 40; gw: 88; gh: 1; radius: 0; color: pal.line }
            MiniBox { gx: 6; gy: 52; gw: 88; gh: 8; color: pal.accent }
            Repeater {
                model: 4
                Item {
                    id: result
                    required property int index
                    readonly property real rowY: 43 + index * 9
                    anchors.fill: parent
                    MiniBox { gx: 9; gy: result.rowY + 2; gw: 4; gh: 3; radius: 1; color: result.index === 1 ? pal.bg : pal.muted }
                    MiniBox { gx: 16; gy: result.rowY + 2; gw: 26 + 10 * result.index; gh: 3; color: result.index === 1 ? pal.bg : pal.text }
                    MiniBox { gx: 74; gy: result.rowY + 2; gw: 16; gh: 3; color: result.index === 1 ? pal.bg : pal.muted }
                }
            }
            MiniBox { gx: 100; gy: 35; gw: 54; gh: 42; radius: 2; color: "transparent"; border.width: 1; border.color: pal.line }
            MiniBox { gx: 103; gy: 38; gw: 48; gh: 25; radius: 1; color: pal.surfaceHi }
            MiniBox { gx: 103; gy: 66; gw: 34; gh: 3; color: pal.text }
            MiniBox { gx: 103; gy: 71; gw: 22; gh: 2; color: pal.muted }
            MiniBox { gx: 0; gy: 82; gw: 160; gh: 8; radius: 0; color: pal.surface }
            MiniBox { gx: 6; gy: 85; gw: 56; gh: 2; color: pal.muted }
            MiniBox { gx: 118; gy: 85; gw: 36; gh: 2; color: pal.muted }
        }
    }

    Component {
        id: deck
        Item {
            // The info panel (heading, name, line, reason chip), the fanned cards in the middle
            // with the top card in front, the column of four key buttons (Play filled) and the
            // progress row under the cards.
            MiniBox { gx: 6; gy: 24; gw: 16; gh: 3; color: pal.accent2 }
            MiniBox { gx: 6; gy: 31; gw: 32; gh: 6; color: pal.text }
            MiniBox { gx: 6; gy: 41; gw: 22; gh: 3; color: pal.muted }
            MiniBox { gx: 6; gy: 48; gw: 26; gh: 6; radius: 3; color: wire.fade(pal.text, 0.14) }
            MiniBox { gx: 76; gy: 14; gw: 33; gh: 57; radius: 4; rotation: 12; color: wire.fade(pal.text, 0.55) }
            MiniBox { gx: 66; gy: 12; gw: 36; gh: 61; radius: 4; rotation: 6; color: wire.fade(pal.text, 0.8) }
            MiniBox { gx: 58; gy: 8; gw: 38; gh: 66; radius: 5; color: pal.text; border.width: 2; border.color: pal.accent }
            MiniBox { gx: 62; gy: 12; gw: 30; gh: 50; radius: 3; color: pal.accent }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 120; gy: 24 + index * 11; gw: 34; gh: 8; radius: 3
                    color: index === 1 ? pal.accent : wire.fade(pal.text, 0.14)
                }
            }
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 60 + index * 5 + (index > 0 ? 4 : 0); gy: 82; gw: index === 0 ? 8 : 3; gh: 3; radius: 1.5
                    color: index === 0 ? pal.accent : wire.fade(pal.text, 0.35)
                }
            }
        }
    }

    Component {
        id: lounge
        Item {
            MiniBox { gx: 6; gy: 4; gw: 148; gh: 44; radius: 5; color: pal.surfaceHi }
            MiniBox { gx: 12; gy: 38; gw: 8; gh: 6; color: pal.accent }
            MiniBox { gx: 23; gy: 38; gw: 36; gh: 4; color: wire.white(0.85) }
            MiniBox { gx: 6; gy: 52; gw: 148; gh: 6; radius: height / 2; color: wire.white(0.12) }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 6 + index * 22; gy: 61; gw: 19; gh: 5; radius: height / 2
                    color: index === 0 ? pal.accent : wire.white(0.18)
                }
            }
            Repeater {
                model: 5
                MiniBox {
                    required property int index
                    gx: 6 + index * 30; gy: 70; gw: 27; gh: 16; radius: 2
                    color: index === 0 ? pal.accent : pal.surface
                }
            }
        }
    }

    Component {
        id: madlib
        Item {
            // The heading, the sentence centred over two lines (the kind word filled, the other
            // words underlined), the result line and the strip of posters.
            MiniBox { gx: 62; gy: 6; gw: 36; gh: 3; color: pal.muted }
            MiniBox { gx: 16; gy: 16; gw: 32; gh: 6; color: pal.text }
            MiniBox { gx: 52; gy: 13; gw: 26; gh: 12; radius: 4; color: pal.surfaceHi }
            MiniBox { gx: 56; gy: 16; gw: 18; gh: 5; color: pal.accent2 }
            MiniBox { gx: 56; gy: 22; gw: 18; gh: 1.5; color: pal.accent }
            MiniBox { gx: 82; gy: 16; gw: 18; gh: 6; color: pal.text }
            MiniBox { gx: 106; gy: 16; gw: 28; gh: 5; color: pal.accent2 }
            MiniBox { gx: 106; gy: 22; gw: 28; gh: 1.5; color: pal.accent }
            MiniBox { gx: 138; gy: 19; gw: 3; gh: 3; color: pal.text }
            MiniBox { gx: 34; gy: 31; gw: 30; gh: 5; color: pal.accent2 }
            MiniBox { gx: 34; gy: 37; gw: 30; gh: 1.5; color: pal.accent }
            MiniBox { gx: 68; gy: 31; gw: 18; gh: 6; color: pal.text }
            MiniBox { gx: 92; gy: 31; gw: 28; gh: 5; color: pal.accent2 }
            MiniBox { gx: 92; gy: 37; gw: 28; gh: 1.5; color: pal.accent }
            MiniBox { gx: 124; gy: 34; gw: 3; gh: 3; color: pal.text }
            MiniBox { gx: 6; gy: 46; gw: 44; gh: 4; color: pal.accent2 }
            Repeater {
                model: 6
                MiniBox {
                    required property int index
                    gx: 6 + index * 26; gy: 55; gw: 22; gh: 31; radius: 2
                    color: index === 0 ? pal.accent : pal.surfaceHi
                }
            }
        }
    }

    Component {
        id: matchday
        Item {
            // The header: MATCH in the text colour, DAY in the accent, then the sport tabs (the
            // first, "All sport", filled).
            MiniBox { gx: 6; gy: 7; gw: 14; gh: 5; color: pal.text }
            MiniBox { gx: 20; gy: 7; gw: 10; gh: 5; color: pal.accent }
            Repeater {
                model: 4
                MiniBox {
                    required property int index
                    gx: 36 + index * 20; gy: 5; gw: 17; gh: 9; radius: 2
                    color: index === 0 ? pal.accent : "transparent"
                    border.width: index === 0 ? 0 : 1
                    border.color: pal.line
                }
            }
            // The event rows (three fifths): the time, the title and the muted line.
            Repeater {
                model: 4
                Item {
                    id: match
                    required property int index
                    readonly property real rowY: 20 + index * 17
                    anchors.fill: parent
                    MiniBox { gx: 6; gy: match.rowY; gw: 88; gh: 14; radius: 3; color: pal.surface }
                    MiniBox { gx: 9; gy: match.rowY + 5; gw: 10; gh: 4; color: match.index === 0 ? pal.accent2 : pal.text }
                    MiniBox { gx: 23; gy: match.rowY + 3; gw: 46; gh: 3; color: pal.text }
                    MiniBox { gx: 23; gy: match.rowY + 8; gw: 30; gh: 2; color: pal.muted }
                }
            }
            // The panel of the selected event: title, WATCH ON, one button per channel.
            MiniBox { gx: 98; gy: 20; gw: 56; gh: 65; radius: 4; color: pal.surface; border.width: 1; border.color: pal.line }
            MiniBox { gx: 103; gy: 25; gw: 40; gh: 6; color: pal.text }
            MiniBox { gx: 103; gy: 34; gw: 20; gh: 3; color: pal.muted }
            MiniBox { gx: 103; gy: 42; gw: 46; gh: 8; radius: 2; color: pal.accent }
            MiniBox { gx: 103; gy: 53; gw: 46; gh: 8; radius: 2; color: pal.surfaceHi }
        }
    }

    Component {
        id: easy
        Item {
            // The greeting and the line under it, the three big buttons, Settings at the right.
            MiniBox { gx: 6; gy: 6; gw: 44; gh: 6; color: pal.text }
            MiniBox { gx: 6; gy: 15; gw: 32; gh: 3; color: pal.accent }
            Repeater {
                model: 3
                Item {
                    id: big
                    required property int index
                    readonly property real colX: 6 + index * 49.33
                    anchors.fill: parent
                    MiniBox {
                        gx: big.colX; gy: 24; gw: 45.33; gh: 46; radius: 6
                        color: big.index === 0 ? pal.accent : big.index === 1 ? pal.text : pal.bg
                        border.width: 1
                        border.color: pal.text
                    }
                    MiniBox { gx: big.colX + 12.67; gy: 45; gw: 20; gh: 4; color: big.index === 2 ? pal.text : "black" }
                }
            }
            MiniBox { gx: 132; gy: 77; gw: 22; gh: 5; color: pal.muted }
        }
    }

    Component {
        id: wall
        Item {
            // The kind tabs (the current one in the accent) with the zoom button at the row's end,
            // the filter bar, the wall of posters (the first focused) and the details panel beside
            // it: the poster on top, the name, the year and rating, the plot.
            Repeater {
                model: 3
                MiniBox {
                    required property int index
                    gx: 4 + index * 19; gy: 4; gw: 17; gh: 7; radius: height / 2
                    color: index === 0 ? pal.accent : wire.fade(pal.text, 0.08)
                }
            }
            MiniBox { gx: 149; gy: 4; gw: 7; gh: 7; radius: height / 2; color: "transparent"; border.width: 1; border.color: pal.accent }
            MiniBox { gx: 4; gy: 14; gw: 134; gh: 7; radius: height / 2; color: pal.surface }
            MiniBox { gx: 141; gy: 14; gw: 15; gh: 7; radius: height / 2; color: wire.fade(pal.text, 0.08) }
            Repeater {
                model: 18
                MiniBox {
                    required property int index
                    readonly property int row: Math.floor(index / 6)
                    gx: 4 + (index % 6) * 18.5; gy: 24 + row * 26; gw: 16.5
                    gh: row === 2 ? 10 : 24
                    radius: row === 2 ? 0 : 2
                    color: wire.fade(pal.surfaceHi, 0.9)
                    border.width: index === 0 ? 1.5 : 0
                    border.color: pal.accent
                }
            }
            MiniBox { gx: 117; gy: 24; gw: 39; gh: 62; radius: 4; color: pal.surface; border.width: 1; border.color: pal.line }
            MiniBox { gx: 127.5; gy: 27; gw: 18; gh: 27; radius: 2; color: wire.fade(pal.accent2, 0.55) }
            MiniBox { gx: 120; gy: 58; gw: 30; gh: 3.5; radius: 1; color: pal.text }
            MiniBox { gx: 120; gy: 64; gw: 18; gh: 2.5; radius: 1; color: pal.accent2 }
            Repeater {
                model: 3
                MiniBox {
                    required property int index
                    gx: 120; gy: 70 + index * 4.5; gw: index === 2 ? 22 : 33; gh: 2; radius: 1; color: pal.muted
                }
            }
        }
    }
}
