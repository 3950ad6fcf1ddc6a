#pragma once
// The registry of home layouts: each one's key (stored in the setting "layout"), its label and
// blurb for the layout picker (English, translated when shown) and its group.
#include <QList>
#include <QString>

namespace kv {

class LayoutGroup {
public:
    enum Value { everyday, liveTv, suggest, simple };

    constexpr LayoutGroup(Value v = everyday) : m_value(v) {}
    constexpr Value value() const { return m_value; }
    constexpr int index() const { return int(m_value); }
    QString name() const;   // "everyday", "liveTv", ...
    QString label() const;  // "Everyday", ...
    QString blurb() const;
    // The group's layouts in registry order.
    QList<class UiLayout> members() const;

    // Every group in its order.
    static const QList<LayoutGroup> &all();

    constexpr bool operator==(const LayoutGroup &o) const { return m_value == o.m_value; }

private:
    Value m_value;
};

class UiLayout {
public:
    enum Value {
        marquee, control, spotlight, prime, hub, daylight, cable, indexList, glass, bento, mosaic,
        tonight, globe, playground, console, deck, lounge, madlib, matchday, easy, wall,
    };

    constexpr UiLayout(Value v = marquee) : m_value(v) {}
    constexpr Value value() const { return m_value; }
    // The position in the registry.
    constexpr int index() const { return int(m_value); }
    QString key() const;
    QString label() const;
    QString blurb() const;
    LayoutGroup group() const;

    // The layout whose key equals the text exactly; marquee for any other text.
    static UiLayout fromKey(const QString &key);
    // Every layout in registry order.
    static const QList<UiLayout> &all();

    constexpr bool operator==(const UiLayout &o) const { return m_value == o.m_value; }

private:
    Value m_value;
};

} // namespace kv
