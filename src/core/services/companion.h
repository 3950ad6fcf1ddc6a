#pragma once
// The companion web service shown in the Pellix tab, and the one way every screen writes a time
// of day.
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <optional>

namespace kv {

// The companion service's own address, used when the pellixUrl setting is empty.
inline constexpr const char *kPellixDefaultUrl = "https://pellix.kestrovane.app/";

// The address the companion tab opens for the pellixUrl setting, or none when it is not one we
// may open: an empty setting means the default address, a text without "://" gets "https://" in
// front, and only https (or plain http to this machine) is accepted.
std::optional<QUrl> pellixAddress(const QString &setting);

// Whether the companion tab shows.
bool pellixTabVisible(const QString &pellixUrl, bool pellixTab, bool tvMode);

// Whether the web view keeps a link itself (about:, data:, blob:, or the companion's own host and
// port); other links open outside it.
bool pellixOwnPage(const QUrl &companion, const QUrl &link);

// A time of day in local time: "09:07" with use24h, else "9:07 AM" / "12:30 PM".
QString fmtTime(const QDateTime &time, bool use24h);
QString fmtTime(qint64 epochMs, bool use24h);

} // namespace kv
