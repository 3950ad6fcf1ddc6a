/*
 * Forwards the QML singleton's calls to the sheet rules, converting the facts rows between
 * QVariant lists and typed pairs.
 */
#include "detail_kit.h"

#include "sheet_rules.h"

namespace kv {

QString DetailKit::initials(const QString &name) {
    return sheets::initials(name);
}

QString DetailKit::submittedName(const QString &text) {
    return sheets::submittedName(text);
}

QVariantList DetailKit::shownFacts(const QVariantList &rows) {
    QList<std::pair<QString, std::optional<QString>>> in;
    for (const QVariant &r : rows) {
        const QVariantList row = r.toList();
        // Each row is [label, value]. Empty rows are dropped, entries after the second are
        // ignored, and a missing, null or invalid value becomes nullopt: ["Year"] gives ("Year",
        // nullopt).
        if (row.isEmpty()) continue;
        const QVariant value = row.value(1);
        in.append({row.at(0).toString(), value.isNull() || !value.isValid()
                                             ? std::nullopt
                                             : std::optional<QString>(value.toString())});
    }
    QVariantList out;
    for (const auto &[label, value] : sheets::shownFacts(in))
        out.append(QVariant(QVariantList{label, value}));
    return out;
}

} // namespace kv
