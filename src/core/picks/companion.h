#pragma once
// The companion web service shown in the Pellix tab.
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

// Whether a link is one of the companion's own pages: about:, data: and blob: addresses, and http or
// https addresses on the companion's host and port (a missing port is the scheme's default).
bool pellixOwnPage(const QUrl &companion, const QUrl &link);


} // namespace kv
