#pragma once
// Reads the rows of a settings page as the user sees them, for tests that compare a page's rows
// and texts by state. Every visible row control of Kestrovane.Controls (SettingsRow and the rows
// built on it, SwitchRow, ChoiceRow, ActionRow, SliderRow, InfoRow, SettingsHeader) becomes one
// line, in reading order (top to bottom, then left to right):
//
//   "# Current source"                      a header
//   "None | - | 0 channels · 0 movies"      a row: title | subtitle (line breaks as " / ")
//   "Hide offline channels | … | off"       a switch row adds on/off
//   "Reload library | … | disabled"         a disabled row adds "disabled"
//   "Speed | 1.0x"                          a choice row adds the label of its current value
//
//   QCOMPARE(kv::test::settingsRows(page), (QStringList{"# Current source", "None | - | …"}));
//   QVERIFY(kv::test::settingsRows(page).contains(u"Check live channels | …"_qs));
//   QQuickItem *row = kv::test::settingsRow(page, u"Reload library"_qs); // then click or focus it
#include <QQuickItem>
#include <QStringList>

#include <algorithm>

namespace kv::test {

namespace settings_rows_detail {

inline QString typeName(const QObject *item) {
    // A QML type's class name is its file name followed by "_QMLTYPE_n".
    QString name = QString::fromLatin1(item->metaObject()->className());
    const qsizetype cut = name.indexOf(u"_QML");
    return cut > 0 ? name.left(cut) : name;
}

inline bool isRowType(const QString &type) {
    static const QStringList rows{u"SettingsRow"_qs, u"SwitchRow"_qs, u"ChoiceRow"_qs, u"ActionRow"_qs,
                                  u"SliderRow"_qs,   u"InfoRow"_qs,   u"SettingsHeader"_qs};
    return rows.contains(type);
}

// The first row control a type derives from (a page's own row file built on SettingsRow counts
// as a SettingsRow), or an empty text.
inline QString rowTypeOf(const QObject *item) {
    for (const QMetaObject *meta = item->metaObject(); meta; meta = meta->superClass()) {
        QString name = QString::fromLatin1(meta->className());
        const qsizetype cut = name.indexOf(u"_QML");
        if (cut > 0) name = name.left(cut);
        if (isRowType(name)) return name;
    }
    return {};
}

inline bool shown(const QQuickItem *item, const QQuickItem *page) {
    for (const QQuickItem *at = item; at && at != page; at = at->parentItem())
        if (!at->isVisible() || at->opacity() == 0) return false;
    return true;
}

inline void collect(QQuickItem *item, QQuickItem *page, QList<QQuickItem *> &rows) {
    if (!item->isVisible()) return;
    if (item != page && !rowTypeOf(item).isEmpty()) {
        if (shown(item, page)) rows << item;
        return; // a row's inner items are part of it
    }
    for (QQuickItem *child : item->childItems()) collect(child, page, rows);
}

inline QString flat(QString text) {
    text.replace(u'\n', u" / "_qs);
    return text;
}

} // namespace settings_rows_detail

// The visible row controls of a page in reading order.
inline QList<QQuickItem *> settingsRowItems(QQuickItem *page) {
    using namespace settings_rows_detail;
    QList<QQuickItem *> rows;
    if (!page) return rows;
    collect(page, page, rows);
    std::stable_sort(rows.begin(), rows.end(), [page](QQuickItem *a, QQuickItem *b) {
        const QPointF pa = a->mapToItem(page, QPointF(0, 0));
        const QPointF pb = b->mapToItem(page, QPointF(0, 0));
        if (qAbs(pa.y() - pb.y()) > 0.5) return pa.y() < pb.y();
        return pa.x() < pb.x();
    });
    return rows;
}

// One row control as a line of text (see the top of this file).
inline QString settingsRowText(QQuickItem *row) {
    using namespace settings_rows_detail;
    const QString type = rowTypeOf(row);
    if (type == u"SettingsHeader") return u"# "_qs + row->property("text").toString();
    QStringList parts;
    if (type == u"InfoRow") {
        parts << row->property("label").toString() << flat(row->property("value").toString());
    } else {
        parts << flat(row->property("title").toString());
        const QString subtitle = row->property("subtitle").toString();
        if (!subtitle.isEmpty()) parts << flat(subtitle);
    }
    if (type == u"SwitchRow") parts << (row->property("value").toBool() ? u"on"_qs : u"off"_qs);
    if (type == u"SliderRow") parts << row->property("valueText").toString();
    if (type == u"ChoiceRow") {
        const QString label = row->property("currentLabel").toString();
        if (!label.isEmpty()) parts << label;
    }
    if (!row->isEnabled()) parts << u"disabled"_qs;
    return parts.join(u" | "_qs);
}

// The rows of a page as lines of text, in reading order.
inline QStringList settingsRows(QQuickItem *page) {
    QStringList lines;
    for (QQuickItem *row : settingsRowItems(page)) lines << settingsRowText(row);
    return lines;
}

// The first visible row whose title (or header text, or info label) is `title`, or null.
inline QQuickItem *settingsRow(QQuickItem *page, const QString &title) {
    for (QQuickItem *row : settingsRowItems(page)) {
        const QString type = settings_rows_detail::rowTypeOf(row);
        const char *name = type == u"SettingsHeader" ? "text" : type == u"InfoRow" ? "label" : "title";
        if (row->property(name).toString() == title) return row;
    }
    return nullptr;
}

} // namespace kv::test
