import QtQuick

// The mosaic layout's backdrop, drawn behind the shell's whole frame (pages and bars lie over it as
// siblings): eight vertical bands of equal width with hard edges, alternating two greens (the
// darker one second).
Rectangle {
    id: backdrop

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#14693A" }
        GradientStop { position: 1 / 8; color: "#14693A" }
        GradientStop { position: 1 / 8; color: "#116132" }
        GradientStop { position: 2 / 8; color: "#116132" }
        GradientStop { position: 2 / 8; color: "#14693A" }
        GradientStop { position: 3 / 8; color: "#14693A" }
        GradientStop { position: 3 / 8; color: "#116132" }
        GradientStop { position: 4 / 8; color: "#116132" }
        GradientStop { position: 4 / 8; color: "#14693A" }
        GradientStop { position: 5 / 8; color: "#14693A" }
        GradientStop { position: 5 / 8; color: "#116132" }
        GradientStop { position: 6 / 8; color: "#116132" }
        GradientStop { position: 6 / 8; color: "#14693A" }
        GradientStop { position: 7 / 8; color: "#14693A" }
        GradientStop { position: 7 / 8; color: "#116132" }
        GradientStop { position: 1; color: "#116132" }
    }
}
