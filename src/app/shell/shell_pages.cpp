/*
 * Keeps one page per shell tab: the QML file address and the properties the page is built with. A
 * single instance serves the whole process, and QML gets that same instance as its singleton.
 * reset fills in every tab's default and setPage replaces one tab's entry; both emit pagesChanged.
 * url and properties read one entry and give empty values for a tab outside the array.
 */
#include "shell_pages.h"

#include "shell_rules.h"

namespace kv {

namespace {

QUrl shellFile(const char *name) {
    return QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Shell/") + QLatin1String(name));
}

// The live, film and series tabs share one screen file and differ only in the "kind" property they
// are made with.
ShellPages::Page browse(const char *kind) {
    return {shellFile("BrowseScreen.qml"), {{QStringLiteral("kind"), QString::fromLatin1(kind)}}};
}

} // namespace

ShellPages::ShellPages(QObject *parent) : QObject(parent) {
    reset();
}

ShellPages &ShellPages::instance() {
    // Allocated on first use and never deleted, so the reference stays valid for as long as the
    // process runs.
    static ShellPages *pages = new ShellPages;
    return *pages;
}

ShellPages *ShellPages::create(QQmlEngine *, QJSEngine *) {
    ShellPages *p = &instance();
    // CppOwnership keeps the JavaScript engine from deleting the shared instance when it releases
    // the singleton.
    QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
    return p;
}

void ShellPages::reset() {
    using namespace shell;
    m_pages[homeTab] = {shellFile("HomeScreen.qml"), {}};
    m_pages[liveTab] = browse("live");
    m_pages[filmsTab] = browse("movie");
    m_pages[seriesTab] = browse("series");
    m_pages[guideTab] = {QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Guide/GuideScreen.qml")), {}};
    m_pages[searchTab] = {QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Search/SearchScreen.qml")), {}};
    m_pages[settingsTab] = {QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Settings/SettingsScreen.qml")), {}};
    m_pages[animeTab] = {QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Anime/AnimeScreen.qml")), {}};
    m_pages[companionTab] = {QUrl(QStringLiteral("qrc:/qt/qml/Kestrovane/Pellix/PellixScreen.qml")), {}};
    Q_EMIT pagesChanged();
}

void ShellPages::setPage(int tab, const QUrl &url, const QVariantMap &properties) {
    // A tab outside the nine entries is ignored, with no signal.
    if (tab < 0 || tab >= int(m_pages.size())) return;
    m_pages[size_t(tab)] = {url, properties};
    Q_EMIT pagesChanged();
}

QUrl ShellPages::url(int tab) const {
    // An empty QUrl tells the caller that the tab has no page.
    return tab >= 0 && tab < int(m_pages.size()) ? m_pages[size_t(tab)].url : QUrl();
}

QVariantMap ShellPages::properties(int tab) const {
    return tab >= 0 && tab < int(m_pages.size()) ? m_pages[size_t(tab)].properties : QVariantMap();
}

} // namespace kv
