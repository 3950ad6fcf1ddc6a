/*
 * Builds a fixed demo catalogue of three live channels and three movies and no series. Each kind
 * has a single category with id "demo". demoItem fills in one item, giving movies a fixed rating
 * and plot. demoCatalog pairs the static address lists with generated ids by index.
 */
#include "sources/demo_catalog.h"

namespace kv {

namespace {

MediaItemPtr demoItem(const QString &id, const QString &name, MediaKind kind, const QString &url) {
    MediaItem m;
    m.id = id;
    m.name = name;
    m.kind = kind;
    m.url = url;
    // "demo" matches the id of the single live and movie categories, so every demo item falls into
    // them.
    m.cat = QStringLiteral("demo");
    if (kind == MediaKind::movie) {
        m.rating = QStringLiteral("7.0");
        m.plot = QStringLiteral("Blender Foundation open movie (demo content).");
    }
    return makeItem(std::move(m));
}

} // namespace

Catalog demoCatalog() {
    // Public HLS test streams and public copies of the Blender Foundation's open films.
    static const QStringList channels = {
        QStringLiteral("https://test-streams.mux.dev/x36xhzz/x36xhzz.m3u8"),
        QStringLiteral("https://cph-p2p-msl.akamaized.net/hls/live/2000341/test/master.m3u8"),
        QStringLiteral("https://demo.unified-streaming.com/k8s/features/stable/video/tears-of-steel/tears-of-steel.ism/.m3u8"),
    };
    // Each pair is the film's display name and its address.
    static const QList<std::pair<QString, QString>> films = {
        {QStringLiteral("Big Buck Bunny"), QStringLiteral("https://commondatastorage.googleapis.com/gtv-videos-bucket/sample/BigBuckBunny.mp4")},
        {QStringLiteral("Elephants Dream"), QStringLiteral("https://commondatastorage.googleapis.com/gtv-videos-bucket/sample/ElephantsDream.mp4")},
        {QStringLiteral("Sintel"), QStringLiteral("https://commondatastorage.googleapis.com/gtv-videos-bucket/sample/Sintel.mp4")},
    };
    Catalog c;
    c.liveCategories = {Category{QStringLiteral("demo"), QStringLiteral("Demo Channels")}};
    c.movieCategories = {Category{QStringLiteral("demo"), QStringLiteral("Open Movies")}};
    ItemList::Vector live, movies;
    // The bound of 3 must stay in step with the lengths of both static lists, because at() is
    // indexed by i. For example, i = 0 gives ids "l0" and "m0" and the name "Demo Channel 1".
    for (int i = 0; i < 3; ++i) {
        live.push_back(demoItem(QStringLiteral("l%1").arg(i), QStringLiteral("Demo Channel %1").arg(i + 1), MediaKind::live, channels.at(i)));
        movies.push_back(demoItem(QStringLiteral("m%1").arg(i), films.at(i).first, MediaKind::movie, films.at(i).second));
    }
    c.live = ItemList(std::move(live));
    c.movies = ItemList(std::move(movies));
    // Series, series categories and the guide address keep their default values.
    return c;
}

} // namespace kv
