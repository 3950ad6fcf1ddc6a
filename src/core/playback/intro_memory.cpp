/*
 * Implements the intro and credits rules: the JSON form of learned intro windows, chapter parsing,
 * and the skip hints taken from chapters or from a remembered window. parseChapters builds the
 * sorted list that skipHintAt scans. learnIntro decides whether a manual skip becomes an
 * IntroWindow, which toJson and fromJson store and introHintFromMemory later turns into a hint.
 * Both title patterns are compiled once, on first use.
 */
#include "playback/intro_memory.h"
#include "util/error.h"
#include "util/text.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {
const QRegularExpression &introPattern() {
    static const QRegularExpression re(
        QStringLiteral("\\b(intro|opening|recap|previously|cold open|prologue|title sequence|theme)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &creditsPattern() {
    static const QRegularExpression re(QStringLiteral("\\b(credits?|outro|ending|closing|end title)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Signed integers pass unchanged. Unsigned and fractional numbers go through double and are
// truncated toward zero, so 12.9 gives 12 and -3.7 gives -3. Non-finite values, and values larger
// than 9e18 either way, throw, which keeps the cast to qint64 in range.
qint64 readMs(const Json &j, const char *key) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        throw FormatError(QStringLiteral("An intro window needs \"%1\" as a number").arg(QLatin1String(key)));
    if (it->is_number_integer() && !it->is_number_unsigned()) return it->get<std::int64_t>();
    const double d = std::trunc(it->get<double>());
    if (!std::isfinite(d) || std::fabs(d) > 9.0e18)
        throw FormatError(QStringLiteral("An intro window needs \"%1\" as a number").arg(QLatin1String(key)));
    return qint64(d);
}
} // namespace

Json IntroWindow::toJson() const {
    Json j = Json::object();
    j["f"] = fromMs;
    j["t"] = toMs;
    return j;
}

IntroWindow IntroWindow::fromJson(const Json &j) {
    if (!j.is_object()) throw FormatError(QStringLiteral("An intro window must be an object"));
    return IntroWindow{readMs(j, "f"), readMs(j, "t")};
}

size_t qHash(const IntroWindow &w, size_t seed) noexcept {
    return ::qHashMulti(seed, w.fromMs, w.toMs);
}

QList<Chapter> parseChapters(const QString &json) {
    const QString text = trimmed(json);
    if (text.isEmpty()) return {};
    const QByteArray utf8 = text.toUtf8();
    const Json list = tryParseJson(utf8).value_or(Json());
    if (!list.is_array()) return {}; // also what a parse error gives

    QList<Chapter> out;
    for (const Json &e : list) {
        if (!e.is_object()) continue;
        auto time = e.find("time");
        // A missing or null time skips the entry, but a time of any other non-number type rejects
        // the whole list.
        if (time == e.end() || time->is_null()) continue;
        if (!time->is_number()) return {};
        const double seconds = time->get<double>();
        if (seconds < 0) continue;
        // Seconds become rounded milliseconds, so 83.4567 gives 83457.
        const double ms = std::round(seconds * 1000.0);
        if (!std::isfinite(ms) || ms > 9.0e18) continue; // no file is that long
        QString title;
        if (auto t = e.find("title"); t != e.end() && !t->is_null()) title = trimmed(jsonText(*t));
        // Untitled chapters are numbered by their place among the entries kept so far, before
        // sorting.
        if (title.isEmpty()) title = QStringLiteral("Chapter %1").arg(out.size() + 1);
        out.append(Chapter{title, qint64(ms)});
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Chapter &a, const Chapter &b) { return a.startMs < b.startMs; });
    return out;
}

std::optional<SkipHint> skipHintAt(const QList<Chapter> &chapters, qint64 positionMs, qint64 durationMs) {
    // current ends as the last chapter that starts at or before the position.
    qsizetype current = -1;
    for (qsizetype i = 0; i < chapters.size(); ++i)
        if (chapters[i].startMs <= positionMs) current = i;
    if (current < 0) return std::nullopt;
    const qint64 end = current + 1 < chapters.size() ? chapters[current + 1].startMs : durationMs;
    // More than 2 s must remain. At 58000 in a chapter that ends at 60000, 60000 is not below
    // 60000, so no hint is given.
    if (!(positionMs + 2000 < end)) return std::nullopt;
    const QString &title = chapters[current].title;
    // Credits are tested first, so a title that matches both patterns, such as "Opening credits",
    // gives a credits hint.
    if (creditsPattern().match(title).hasMatch()) return SkipHint{SkipKind::credits, end};
    if (introPattern().match(title).hasMatch()) return SkipHint{SkipKind::intro, end};
    return std::nullopt;
}

std::optional<IntroWindow> learnIntro(qint64 fromMs, qint64 toMs, qint64 durationMs) {
    const qint64 span = toMs - fromMs;
    if (fromMs <= 480'000 && span >= 45'000 && span <= 240'000 && durationMs >= 900'000)
        return IntroWindow{fromMs, toMs};
    return std::nullopt;
}

std::optional<SkipHint> introHintFromMemory(const IntroWindow &window, qint64 positionMs, qint64 durationMs) {
    // The hint shows from 10 s before the learned start, or from 0 when that start is within 20 s:
    // fromMs 90000 shows from 80000, and fromMs 15000 from 0. It stops 3 s before toMs, and it
    // needs a length past toMs unless the length is still unknown.
    const qint64 showFrom = window.fromMs <= 20'000 ? 0 : window.fromMs - 10'000;
    if (positionMs >= showFrom && positionMs < window.toMs - 3'000 &&
        (durationMs <= 0 || durationMs > window.toMs))
        return SkipHint{SkipKind::intro, window.toMs};
    return std::nullopt;
}

} // namespace kv
