/*
 * Maps a layout key to that layout's fixed palette. setLayout parses the key, rebuilds the palette
 * only when the layout differs, and emits one changed signal that refreshes every colour property
 * at once.
 */
#pragma once
// The own colours of one layout, untouched by the user's accent and background: the miniatures of
// the layout picker draw each layout in these, whatever the current theme.
#include "theme/layout_palette.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kv {

class LayoutColors : public QObject {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QString layout READ layout WRITE setLayout NOTIFY changed FINAL)
    Q_PROPERTY(QColor bg READ bg NOTIFY changed FINAL)
    Q_PROPERTY(QColor surface READ surface NOTIFY changed FINAL)
    Q_PROPERTY(QColor surfaceHi READ surfaceHi NOTIFY changed FINAL)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed FINAL)
    Q_PROPERTY(QColor accent2 READ accent2 NOTIFY changed FINAL)
    Q_PROPERTY(QColor text READ text NOTIFY changed FINAL)
    Q_PROPERTY(QColor muted READ muted NOTIFY changed FINAL)
    Q_PROPERTY(QColor line READ line NOTIFY changed FINAL)

public:
    using QObject::QObject;

    QString layout() const { return m_layout.key(); }
    void setLayout(const QString &key) {
        // The comparison is on the parsed layout, not the text, so two keys that parse to the same
        // layout emit nothing.
        const UiLayout l = UiLayout::fromKey(key);
        if (l == m_layout) return;
        m_layout = l;
        // The palette is kept here, so the eight getters only read it.
        m_palette = LayoutPalette::forLayout(l);
        Q_EMIT changed();
    }
    QColor bg() const { return m_palette.bgColor(); }
    QColor surface() const { return m_palette.surfaceColor(); }
    QColor surfaceHi() const { return m_palette.surfaceHiColor(); }
    QColor accent() const { return m_palette.accentColor(); }
    QColor accent2() const { return m_palette.accent2Color(); }
    QColor text() const { return m_palette.textColor(); }
    QColor muted() const { return m_palette.mutedColor(); }
    QColor line() const { return m_palette.lineColor(); }

Q_SIGNALS:
    void changed();

private:
    // Both members start on marquee together, so the getters give marquee's colours before any
    // layout is set.
    UiLayout m_layout = UiLayout::marquee;
    LayoutPalette m_palette = LayoutPalette::forLayout(UiLayout::marquee);
};

} // namespace kv
