/*
 * Parses version texts into AppVersion and orders them, picks from the release feed's JSON the
 * highest release the running version may take, attaches each "<name>.sig" entry to the file it
 * signs, and checks Ed25519ph signatures of files or bytes. checkForUpdate checks the address,
 * awaits the client's answer, rejects a non-https final address or a status other than 200, and
 * hands the body to chooseRelease. verifyReleaseFile and verifyReleaseBytes both go through one
 * template that feeds pieces into libsodium's multi-part state.
 */
#include "update/update_check.h"

#include "net/http_client_io.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <sodium.h>

namespace kv {

namespace {

const QString kNoReleases = QStringLiteral("No releases have been published yet.");
const QString kMalformed = QStringLiteral("The update feed is malformed.");
const QString kNotJson = QStringLiteral("The update feed is not valid JSON.");
const QString kNotHttps = QStringLiteral("The update feed address must begin with https://.");
const QString kInsecureAnswer = QStringLiteral("The update feed was redirected away from https.");

bool asciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }
bool asciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The decimal digits at `i`, moving `i` past them; the largest 64-bit number when they say more.
quint64 readNumber(const QString &s, qsizetype &i) {
    // Saturates instead of wrapping, so an absurdly long number still orders above every real one.
    constexpr quint64 kMax = std::numeric_limits<quint64>::max();
    quint64 value = 0;
    bool saturated = false;
    for (; i < s.size() && asciiDigit(s[i]); ++i) {
        const quint64 d = quint64(s[i].unicode() - u'0');
        // Once saturated, the remaining digits are still consumed so that `i` ends past the whole
        // run of digits.
        if (saturated) continue;
        // Tests whether value * 10 + d would overflow: value 1844674407370955161 with d 5 gives
        // exactly kMax and is kept, while the same value with d 6 exceeds (kMax - 6) / 10 =
        // 1844674407370955160 and saturates.
        if (value > (kMax - d) / 10) {
            value = kMax;
            saturated = true;
        } else {
            value = value * 10 + d;
        }
    }
    return value;
}

// Compared case-insensitively; any label that is neither alpha nor rc (b, beta, dev, …) ranks 1,
// between them.
int rankOf(const QString &label) {
    const QString l = label.toLower();
    if (l == u"a" || l == u"alpha") return 0;
    if (l == u"rc") return 2;
    return 1;
}

// Needs only operator<, and gives -1, 0 or 1.
template <typename T> int order(T a, T b) { return a < b ? -1 : (b < a ? 1 : 0); }

// A missing member or a non-boolean value counts as false, so "draft": "yes" does not drop a
// release.
bool isTrue(const Json *v) { return v && v->is_boolean() && v->get<bool>(); }

bool isHttps(const QString &address) {
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && url.scheme().compare(u"https", Qt::CaseInsensitive) == 0 && !url.host().isEmpty();
}

// "tag_name" without its leading v/V; empty when missing; a tag that is not a text is malformed.
QString tagOf(const Json &release) {
    const Json *tag = jsonMember(release, "tag_name");
    if (!tag) return {};
    // Throwing here makes one bad tag fail the whole check rather than skipping that release.
    if (!tag->is_string()) throw UpdateCheckError(kMalformed);
    return tagVersion(fromStd(tag->get<std::string>()));
}

} // namespace

// Example "v1.2.3-rc.4+build": the v is dropped, the text is cut at '+', numbers become {1, 2, 3},
// the '-' is skipped, "rc" gives pre 2 and ".4" gives preNumber 4.
AppVersion AppVersion::parse(const QString &text) {
    QString s = text.trimmed();
    if (s.startsWith(u'v') || s.startsWith(u'V')) s.remove(0, 1);
    const qsizetype plus = s.indexOf(u'+');
    if (plus >= 0) s.truncate(plus);

    AppVersion v;
    qsizetype i = 0;
    // Text not starting with a digit keeps the default numbers {0} and no label, so it orders as
    // release 0.
    if (i >= s.size() || !asciiDigit(s[i])) return v;
    v.numbers = {readNumber(s, i)};
    // A dot is taken only when a digit follows, so "1.x" reads as {1} and the rest is ignored.
    while (i + 1 < s.size() && s[i] == u'.' && asciiDigit(s[i + 1])) {
        ++i;
        v.numbers.append(readNumber(s, i));
    }
    qsizetype j = i;
    // The hyphen is optional ("1.0b2" gives pre 1, preNumber 2); "1.0-2" has no letters after the
    // hyphen and so reads as the release 1.0.
    if (j < s.size() && s[j] == u'-') ++j;
    const qsizetype letters = j;
    while (j < s.size() && asciiLetter(s[j])) ++j;
    if (j == letters) return v; // no label
    v.pre = rankOf(s.mid(letters, j - letters));
    if (j < s.size() && s[j] == u'.') ++j;
    // No digits gives 0, so "1.0-rc" and "1.0-rc.0" are equal.
    v.preNumber = readNumber(s, j);
    return v;
}

int AppVersion::compareTo(const AppVersion &other) const {
    const qsizetype n = std::max(numbers.size(), other.numbers.size());
    for (qsizetype k = 0; k < n; ++k) {
        // Missing trailing numbers count as 0, so "1.2" equals "1.2.0".
        const quint64 a = k < numbers.size() ? numbers[k] : 0;
        const quint64 b = k < other.numbers.size() ? other.numbers[k] : 0;
        if (a != b) return order(a, b);
    }
    // A release outranks every pre-release with the same numbers: 1.0 > 1.0-rc.9.
    if (!pre && !other.pre) return 0;
    if (!pre) return 1;
    if (!other.pre) return -1;
    if (*pre != *other.pre) return order(*pre, *other.pre);
    return order(preNumber, other.preNumber);
}

int compareVersions(const QString &a, const QString &b) {
    return AppVersion::parse(a).compareTo(AppVersion::parse(b));
}

bool isPrerelease(const QString &text) { return AppVersion::parse(text).pre.has_value(); }

QString tagVersion(const QString &tag) {
    if (tag.startsWith(u'v') || tag.startsWith(u'V')) return tag.mid(1);
    return tag;
}

std::optional<UpdateAsset> UpdateAsset::fromJson(const Json &object) {
    const std::optional<QString> name = jsonString(object, "name");
    const std::optional<QString> url = jsonString(object, "browser_download_url");
    if (!name || !url) return std::nullopt;
    UpdateAsset a;
    a.name = *name;
    a.downloadUrl = *url;
    if (const Json *size = jsonMember(object, "size"); size && size->is_number())
        a.size = std::max<qint64>(0, jsonWholeNumber(*size).value_or(0));
    // A digest without the "sha256:" prefix is ignored; mid(7) drops that prefix.
    if (const std::optional<QString> digest = jsonString(object, "digest");
        digest && digest->startsWith(QLatin1String("sha256:")))
        a.digest = digest->mid(7).toLower();
    return a;
}

bool UpdateAsset::offered() const {
    return signatureUrl && isHttps(downloadUrl) && isHttps(*signatureUrl);
}

QList<UpdateAsset> UpdateInfo::offeredAssets() const {
    QList<UpdateAsset> out;
    for (const UpdateAsset &a : assets)
        if (a.offered()) out.append(a);
    return out;
}

UpdateInfo chooseRelease(const QByteArray &body, const QString &current) {
    // Only a running pre-release also considers pre-release entries.
    const bool runningPre = isPrerelease(current);
    const std::optional<Json> doc = tryParseJson(body);
    if (!doc) throw UpdateCheckError(kNotJson);

    QList<const Json *> candidates;
    auto consider = [&](const Json &release) {
        if (!release.is_object()) return;
        if (isTrue(jsonMember(release, "draft"))) return;
        // A release counts as a pre-release either by its flag or by a label in its tag.
        if (!runningPre && (isTrue(jsonMember(release, "prerelease")) || isPrerelease(tagOf(release)))) return;
        candidates.append(&release);
    };
    // A single object is treated as a list of one; non-object items are skipped silently.
    if (doc->is_array()) {
        for (const Json &release : *doc)
            consider(release);
    } else {
        consider(*doc);
    }
    // Also reached when every entry was a draft or a pre-release that was filtered out.
    if (candidates.isEmpty()) throw UpdateCheckError(kNoReleases);

    // The highest version; the first in feed order among equals.
    const Json *chosen = candidates.first();
    // A missing tag gives the empty text, which parses as version 0. The strict comparison below
    // keeps the earliest of equal versions.
    AppVersion best = AppVersion::parse(tagOf(*chosen));
    for (const Json *release : candidates) {
        const AppVersion v = AppVersion::parse(tagOf(*release));
        if (v.compareTo(best) > 0) {
            chosen = release;
            best = v;
        }
    }

    UpdateInfo info;
    info.version = tagOf(*chosen);
    // Compared against the running version, so the chosen release may equal or order below it and
    // then newer stays false.
    info.newer = compareVersions(info.version, current) > 0;
    if (const Json *notes = jsonMember(*chosen, "body")) {
        // Missing notes leave the text empty, but notes that are not a text fail the whole check.
        if (!notes->is_string()) throw UpdateCheckError(kMalformed);
        info.notes = fromStd(notes->get<std::string>());
    }
    QList<UpdateAsset> entries;
    if (const Json *assets = jsonMember(*chosen, "assets")) {
        if (!assets->is_array()) throw UpdateCheckError(kMalformed);
        for (const Json &entry : *assets) {
            // Non-object entries, and entries without a name or address, are dropped without
            // failing the check.
            if (!entry.is_object()) continue;
            if (std::optional<UpdateAsset> a = UpdateAsset::fromJson(entry)) entries.append(std::move(*a));
        }
    }
    // "<name>.sig" beside "<name>" is the signature of that file, not an asset of its own.
    QHash<QString, qsizetype> byName;
    for (qsizetype k = 0; k < entries.size(); ++k)
        if (!byName.contains(entries[k].name)) byName.insert(entries[k].name, k);
    QSet<qsizetype> signatures;
    for (qsizetype k = 0; k < entries.size(); ++k) {
        const QString &name = entries[k].name;
        if (!name.endsWith(QLatin1String(".sig"))) continue;
        // chopped(4) strips ".sig"; a ".sig" entry with no matching file stays listed as an
        // ordinary asset.
        const auto signedFile = byName.constFind(name.chopped(4));
        if (signedFile == byName.cend()) continue;
        signatures.insert(k);
        UpdateAsset &target = entries[*signedFile];
        // When two signature entries match one file, the first in feed order is kept, but both are
        // left out of the list.
        if (!target.signatureUrl) target.signatureUrl = entries[k].downloadUrl;
    }
    for (qsizetype k = 0; k < entries.size(); ++k)
        if (!signatures.contains(k)) info.assets.append(entries[k]);
    return info;
}

QUrl ReleaseFeed::url() const {
    QString base = address.trimmed();
    while (base.endsWith(u'/')) base.chop(1);
    return QUrl(base + QStringLiteral("/releases.json"), QUrl::StrictMode);
}

QCoro::Task<UpdateInfo> checkForUpdate(QString current, ReleaseFeed feed) {
    const QUrl url = feed.url();
    // Checked before any request is made, so a bad setting never reaches the network.
    if (!url.isValid() || url.scheme().compare(u"https", Qt::CaseInsensitive) != 0 || url.host().isEmpty())
        throw UpdateCheckError(kNotHttps);

    HttpRequest req;
    req.url = url;
    req.headers.set(QStringLiteral("Accept"), QStringLiteral("application/json"));
    req.totalTimeout = feed.timeout;
    req.maxBodyBytes = feed.maxBytes;

    std::shared_ptr<HttpClient> client = feed.client;
    // Without a shared client a new one is made for this call only.
    if (!client) client = std::shared_ptr<HttpClient>(makeHttpClient().release());
    QCoro::Task<HttpResponse> fetching = client->fetch(req);
    const HttpResponse response = co_await fetching;

    // finalUrl is where redirects ended; an invalid finalUrl is not treated as insecure.
    if (response.finalUrl.isValid() && response.finalUrl.scheme().compare(u"https", Qt::CaseInsensitive) != 0)
        throw UpdateCheckError(kInsecureAnswer);
    // A missing feed reads as an empty project, not as a server error.
    if (response.status == 404) throw UpdateCheckError(kNoReleases);
    if (response.status != 200)
        throw UpdateCheckError(QStringLiteral("The update server answered %1.").arg(response.status));
    co_return chooseRelease(response.body, current);
}

ReleaseKey ReleaseKey::fromBytes(const QByteArray &raw) {
    ReleaseKey k;
    // Any other length leaves m_raw empty, so isValid() is false and every verification fails.
    if (raw.size() == crypto_sign_PUBLICKEYBYTES) k.m_raw = raw;
    return k;
}

ReleaseKey ReleaseKey::fromBase64(const QByteArray &text) {
    // Any invalid base64 character yields no value and so a key that trusts nothing.
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    return decoded ? fromBytes(*decoded) : ReleaseKey{};
}

std::optional<QByteArray> decodeSignature(const QByteArray &text) {
    const auto decoded = QByteArray::fromBase64Encoding(text.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    // Only exactly crypto_sign_BYTES (64) decoded bytes count as a signature.
    if (!decoded || (*decoded).size() != crypto_sign_BYTES) return std::nullopt;
    return *decoded;
}

namespace {

// Verifies the pieces handed by `feed` (which returns false on a read error).
template <typename Feed> bool verifyPieces(const QByteArray &signature, const ReleaseKey &key, Feed feed) {
    // sodium_init returns 1 when libsodium is already initialised, so only a negative value is a
    // failure.
    if (!key.isValid() || sodium_init() < 0) return false;
    const std::optional<QByteArray> sig = decodeSignature(signature);
    if (!sig) return false;
    crypto_sign_state state;
    crypto_sign_init(&state);
    // The feed gets a callback that adds each piece to the running Ed25519ph state; it returns
    // whether every read succeeded.
    const bool read = feed([&state](const char *data, qsizetype n) {
        crypto_sign_update(&state, reinterpret_cast<const unsigned char *>(data), quint64(n));
    });
    // A read error fails the check even when the pieces read so far would have matched.
    if (!read) return false;
    QByteArray sigBytes = *sig;
    const QByteArray pk = key.bytes();
    // libsodium returns 0 only for a valid signature of all bytes fed to the state.
    return crypto_sign_final_verify(&state, reinterpret_cast<unsigned char *>(sigBytes.data()),
                                    reinterpret_cast<const unsigned char *>(pk.constData())) == 0;
}

} // namespace

bool verifyReleaseFile(const QString &path, const QByteArray &signature, const ReleaseKey &key) {
    return verifyPieces(signature, key, [&path](auto update) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        // Reads in 64 KiB pieces so the file is never held whole in memory.
        QByteArray buffer(1 << 16, Qt::Uninitialized);
        for (;;) {
            const qint64 n = file.read(buffer.data(), buffer.size());
            // A negative count is a read error; zero is the end of the file.
            if (n < 0) return false;
            if (n == 0) return true;
            update(buffer.constData(), qsizetype(n));
        }
    });
}

bool verifyReleaseBytes(const QByteArray &bytes, const QByteArray &signature, const ReleaseKey &key) {
    return verifyPieces(signature, key, [&bytes](auto update) {
        update(bytes.constData(), bytes.size());
        return true;
    });
}

} // namespace kv
