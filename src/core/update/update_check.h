#pragma once
// The release check: is there a newer release than the one that runs, and what can be downloaded
// for it? Also the version grammar and ordering every version comparison of the updater uses, and
// the signature check every downloaded release file must pass before it is installed.
//
// The release feed is "<feed address>/releases.json" (the address is the build setting
// KV_RELEASE_FEED, always https). Its body is a JSON list of releases (a single release object
// counts as a list of one):
//
//   [{"tag_name": "v0.3.1",            text; one leading v/V is dropped
//     "draft": false,                  true drops the release
//     "prerelease": false,             true keeps it only for a running pre-release
//     "body": "Markdown notes",        text or missing
//     "assets": [                      list or missing
//       {"name": "kestrovane-0.3.1-linux-x64.tar.gz",
//        "browser_download_url": "https://…/kestrovane-0.3.1-linux-x64.tar.gz",
//        "size": 48213377,             bytes; 0 when missing
//        "digest": "sha256:<hex>"},    SHA-256 of the file
//       {"name": "kestrovane-0.3.1-linux-x64.tar.gz.sig",
//        "browser_download_url": "https://…/kestrovane-0.3.1-linux-x64.tar.gz.sig"}]}]
//
// Signatures: every file "<name>" of a release is accompanied by "<name>.sig", a text holding the
// base64 of the 64-byte Ed25519 signature (libsodium's multi-part crypto_sign_init / update /
// final, i.e. Ed25519ph over the SHA-512 of the file, so that a file is checked while it is read
// and never held in memory whole) made with the release key, whose public half is built into the
// application (build setting KV_RELEASE_PUBLIC_KEY, base64 of 32 bytes). The ".sig" entries are
// not listed as assets of their own: they give the signature address of the asset they sign. An
// asset without a signature (or with a download or signature address that is not https) is still
// reported but not offered for self-update (UpdateAsset::offered()). The tool kv-sign-release
// (bench/kv-sign-release.cpp) makes the key pair and signs files.
#include "net/http_client.h"
#include "util/error.h"
#include "util/json.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <chrono>
#include <memory>
#include <optional>
#include <qcorotask.h>

namespace kv {

// A parsed version: dotted numbers, an optional pre-release label rank and its number. Numbers too
// large for 64 bits read as the largest 64-bit number.
struct AppVersion {
    QList<quint64> numbers{0};     // never empty
    std::optional<int> pre;        // 0 alpha (a, alpha), 1 other labels (b, beta, dev…), 2 rc
    quint64 preNumber = 0;

    // Never fails: text that is no version gives 0 as a release.
    static AppVersion parse(const QString &text);
    // Negative, zero or positive as this orders below, equal to or above `other`.
    int compareTo(const AppVersion &other) const;
};

// Negative, zero or positive as `a` orders below, equal to or above `b`.
int compareVersions(const QString &a, const QString &b);
// True when the version has a pre-release label.
bool isPrerelease(const QString &text);
// The version text of a release tag: one leading "v" or "V" removed.
QString tagVersion(const QString &tag);

// One downloadable file of a release.
struct UpdateAsset {
    QString name;
    QString downloadUrl;
    qint64 size = 0;                    // published size in bytes; 0 when unknown
    std::optional<QString> digest;      // lower-case hexadecimal SHA-256, without "sha256:"
    std::optional<QString> signatureUrl; // the address of "<name>.sig"; none when unsigned

    // The entry of a feed's asset list, or none when it has no usable name and address.
    static std::optional<UpdateAsset> fromJson(const Json &object);

    // True when the self-update may download and install it: it is signed, and both addresses
    // are https.
    bool offered() const;
};

// The result of one successful check.
struct UpdateInfo {
    QString version;            // the release's tag without a leading v/V
    bool newer = false;         // version orders above the running one
    QString notes;              // Markdown as published
    QList<UpdateAsset> assets;  // feed order; signature files are not listed

    // The assets the self-update may choose from (offered()), in feed order.
    QList<UpdateAsset> offeredAssets() const;
};

// The Ed25519 public key that release files are signed with.
class ReleaseKey {
public:
    ReleaseKey() = default;
    // From the 32 raw bytes; an array of any other length gives a key that trusts nothing.
    static ReleaseKey fromBytes(const QByteArray &raw);
    // From base64 text (white space around it ignored).
    static ReleaseKey fromBase64(const QByteArray &text);
    // The key built into the application (KV_RELEASE_PUBLIC_KEY); one that trusts nothing when
    // the build set none.
    static ReleaseKey builtIn();
    bool isValid() const { return m_raw.size() == 32; }
    QByteArray bytes() const { return m_raw; }

private:
    QByteArray m_raw;
};

// Where a check looks and how long it waits. The defaults are the build's settings.
struct ReleaseFeed {
    QString address = builtInAddress();    // the website; "/releases.json" is appended
    std::shared_ptr<HttpClient> client;    // null: a client of the check's own for each call
    std::chrono::milliseconds timeout{15000}; // the whole request
    qint64 maxBytes = qint64(8) << 20;     // a larger answer fails the check

    static QString builtInAddress();       // KV_RELEASE_FEED
    QUrl url() const;                      // address + "/releases.json"
};

// A failed check; the text is the sentence to show after "Could not check: ".
class UpdateCheckError : public AppError {
public:
    using AppError::AppError;
};

// Fetches the feed and chooses the release for the running version `current`. Raises
// UpdateCheckError (status, empty feed, malformed feed, http address) or the client's HttpError
// (network failure, time-out).
QCoro::Task<UpdateInfo> checkForUpdate(QString current, ReleaseFeed feed = {});

// Chooses the release from a decoded feed body (the part of checkForUpdate after the request).
UpdateInfo chooseRelease(const QByteArray &body, const QString &current);

// The 64 signature bytes of the text of a ".sig" file (base64, white space around it ignored);
// none when the text is no such signature.
std::optional<QByteArray> decodeSignature(const QByteArray &text);

// True when `signature` (the text of the ".sig" file) is a valid signature of the file's bytes by
// `key`. The file is read in pieces. False for a missing file, a malformed signature or an invalid
// key.
bool verifyReleaseFile(const QString &path, const QByteArray &signature, const ReleaseKey &key);
// The same over bytes in memory.
bool verifyReleaseBytes(const QByteArray &bytes, const QByteArray &signature, const ReleaseKey &key);

} // namespace kv
