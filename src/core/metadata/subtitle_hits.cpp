// The reader of OpenSubtitles' search answers, apart from the requests, so that it builds and runs
// without the network code.
#include "metadata/subtitle_client.h"
#include "util/json.h"

namespace kv {

// Reads the search answer's "data" array into hits. It skips any entry that is not an object, has
// no non-empty "files" array, or whose first file has no non-null "file_id". A body without such
// an array gives an empty list.
QList<SubtitleHit> SubtitleSearch::parseHits(const QByteArray &body) {
    const Json doc = parseJson(body);
    QList<SubtitleHit> hits;
    if (!doc.is_object()) return hits;
    auto data = doc.find("data");
    if (data == doc.end() || !data->is_array()) return hits;
    for (const Json &e : *data) {
        if (!e.is_object()) continue;
        static const Json emptyObject = Json::object();
        auto a = e.find("attributes");
        // A missing or non-object "attributes" becomes an empty object, so the entry is then
        // dropped at the "files" check below.
        const Json &attrs = a != e.end() && a->is_object() ? *a : emptyObject;
        auto files = attrs.find("files");
        if (files == attrs.end() || !files->is_array() || files->empty()) continue;
        const Json &file = (*files)[0];
        if (!file.is_object()) continue;
        auto id = file.find("file_id");
        if (id == file.end() || id->is_null()) continue;
        SubtitleHit h;
        h.fileId = jsonText(*id);
        // The file's own name wins; the release text is used only when no file name is read.
        if (auto n = jsonString(file, "file_name")) h.name = *n;
        else if (auto rel = jsonString(attrs, "release")) h.name = *rel;
        h.language = jsonString(attrs, "language").value_or(QString());
        if (auto c = attrs.find("download_count"); c != attrs.end())
            if (const std::optional<qint64> n = jsonWholeNumber(*c)) h.downloads = *n;
        // Any value but a boolean true, such as the text "true", gives false; an absent member
        // keeps the default.
        if (auto hi = attrs.find("hearing_impaired"); hi != attrs.end()) h.hearingImpaired = hi->is_boolean() && hi->get<bool>();
        hits.append(std::move(h));
    }
    return hits;
}

} // namespace kv
