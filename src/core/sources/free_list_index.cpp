// The country directory of the free playlists and the source name of a selection, apart from the
// downloads, so that they build and run without the network code.
#include "sources/free_playlists.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kv {

QList<FreeList> freeCountriesFrom(const Json &document) {
    QList<FreeList> out;
    if (!document.is_array()) return out;
    for (const Json &e : document) {
        if (!e.is_object()) continue;
        const auto name = e.find("name");
        const auto code = e.find("code");
        if (name == e.end() || code == e.end() || !name->is_string() || !code->is_string()) continue;
        const QString n = QString::fromStdString(name->get<std::string>());
        const QString c = QString::fromStdString(code->get<std::string>()).toLower();
        const QString file = c == u"gb" ? QStringLiteral("uk") : c;
        out.append(FreeList{QStringLiteral("country-") + c, n, QStringLiteral("Free channels from ") + n,
                            FreeListSite::base + QStringLiteral("/countries/") + file + QStringLiteral(".m3u"), false});
    }
    std::stable_sort(out.begin(), out.end(), [](const FreeList &a, const FreeList &b) { return a.name < b.name; });
    return out;
}

QString freeSourceName(const QList<FreeList> &chosen) {
    if (chosen.size() == 1) return QStringLiteral("Free: ") + chosen.first().name;
    QString name = QStringLiteral("Free channels (%1 lists)").arg(chosen.size());
    if (chosen.isEmpty()) return name;
    // The names tell the selection apart; a selection longer than the names shown also carries a
    // short digest of every list's id, in the order chosen.
    constexpr qsizetype shown = 3;
    QStringList names;
    for (qsizetype i = 0; i < chosen.size() && i < shown; ++i)
        names << chosen[i].name;
    name += QStringLiteral(": ") + names.join(QStringLiteral(", "));
    if (chosen.size() > shown) {
        QCryptographicHash digest(QCryptographicHash::Sha1);
        for (const FreeList &l : chosen) {
            digest.addData(l.id.toUtf8());
            digest.addData(QByteArrayView("\n"));
        }
        name += QStringLiteral(" and %1 more #%2")
                    .arg(chosen.size() - shown)
                    .arg(QString::fromLatin1(digest.result().toHex().left(6)));
    }
    return name;
}

} // namespace kv
