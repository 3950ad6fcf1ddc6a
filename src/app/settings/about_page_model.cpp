/*
 * Supplies the About page's data: the version line, the component list with licences and a
 * plain-text diagnostics report for support. DiagnosticsFacts::gather takes a snapshot of the
 * application and settings state as one value, and diagnosticsText turns that value into lines, so
 * the text can be built from facts without a live application. AboutPageModel fetches the version
 * information once, through a coroutine guarded by its TaskScope. Until that information arrives,
 * the version text shows an ellipsis and the diagnostics stay empty. The version source is one
 * process-wide function shared by every page instance.
 */
#include "about_page_model.h"

#include "library/country.h"
#include "library/library_view.h"
#include "models/ui_layout.h"
#include "platform/browser_launcher.h"
#include "playback/crash_journal.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "system/perf_log.h"
#include "util/redact.h"
#include "util/unhandled.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSysInfo>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace kv {

namespace about {

namespace {

QString onOff(bool on) { return on ? QStringLiteral("on") : QStringLiteral("off"); }

// " (a, b, c)" of the first `limit` parts joined by `glue`; empty for no parts.
QString listed(const QStringList &parts, qsizetype limit, const QString &glue) {
    // No parts gives an empty string rather than " ()", so the line ends right after the count.
    if (parts.isEmpty()) return {};
    // mid caps the list: ten parts with a limit of 8 show only the first eight, while the count
    // printed beside the list still counts all ten.
    return QStringLiteral(" (") + parts.mid(0, limit).join(glue) + u')';
}

// The companion address as scheme and host only (a text without a scheme is taken as https).
QString schemeAndHost(const QString &address) {
    const QString text = address.trimmed();
    if (text.isEmpty()) return {};
    const QUrl url(text.contains(QLatin1String("://")) ? text : QStringLiteral("https://") + text);
    // An address that does not parse or has no host is reported as empty instead of being echoed.
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url.scheme() + QStringLiteral("://") + url.host();
}

} // namespace

QString platformName() {
#if defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#else
    // Other platforms fall back to the product type Qt reports at run time.
    return QSysInfo::productType();
#endif
}

QString versionLine(const QString &version, const QString &buildNumber) {
    return version + QStringLiteral(" (build ") + buildNumber + u')';
}

Json diagnosticSettings(Json settings) {
    // A settings value that is not an object yields an empty object, so the settings line still
    // holds valid JSON.
    if (!settings.is_object()) return Json::object();
    // settings is taken by value, so these erasures touch only the copy printed in the
    // diagnostics; erasing a missing key does nothing.
    settings.erase("shaderCustom");
    settings.erase("userAgent");
    if (auto it = settings.find("pellixUrl"); it != settings.end() && it->is_string())
        *it = toStd(schemeAndHost(fromStd(it->get<std::string>())));
    return settings;
}

DiagnosticsFacts DiagnosticsFacts::gather(const AppState *app, const SettingsState &settings, const QString &version,
                                          const QString &buildNumber) {
    DiagnosticsFacts f;
    f.version = version;
    f.buildNumber = buildNumber;
    f.platform = platformName();
    // With no application, every application fact keeps its default: no source, no guide and a
    // null catalogue.
    if (app) {
        if (app->current()) f.source = app->current()->type;
        f.xtreamApi = app->client() != nullptr;
        f.catalog = app->catalog();
        f.guide = app->hasGuideSource();
        f.guideError = app->guideError();
    }
    f.layout = settings.layout().key();
    f.tv = settings.isTv();
    // A videoOutput that is missing or not a string is shown as an empty text.
    const Json &output = settings.value(QStringLiteral("videoOutput"));
    f.videoOutput = output.is_string() ? fromStd(output.get<std::string>()) : QString();
    f.livePreview = settings.livePreview();
    f.performance = PerfLog::report();
    f.settings = settings.toMap();
    return f;
}

QString diagnosticsText(const DiagnosticsFacts &f) {
    // A null catalogue is replaced by the empty one, so the counts and lists below read as zero
    // instead of dereferencing null.
    const CatalogPtr catalog = f.catalog ? f.catalog : emptyCatalog();
    QStringList lines;
    lines << QStringLiteral("Kestrovane ") + versionLine(f.version, f.buildNumber);
    lines << QStringLiteral("Platform: ") + f.platform;
    lines << QStringLiteral("Source: ") + (f.source ? sourceTypeName(*f.source) : QStringLiteral("none")) +
                 (f.xtreamApi ? QStringLiteral(" (Xtream API)") : QString());
    lines << QStringLiteral("Library: %1 channels, %2 movies, %3 series")
                 .arg(catalog->live.size())
                 .arg(catalog->movies.size())
                 .arg(catalog->series.size());
    lines << QStringLiteral("Layout: ") + f.layout + QStringLiteral(", TV mode ") + onOff(f.tv) +
                 QStringLiteral(", video output ") + f.videoOutput + QStringLiteral(", live pictures ") +
                 onOff(f.livePreview);
    // A fixed line that reads no fact.
    lines << QStringLiteral("Cast: available (experimental)");

    // Each group contributes "<code> <channels>"; the total group count is printed, and at most
    // eight groups are listed after it.
    const QList<CountryGroup> groups = groupByCountry(*catalog);
    QStringList countries;
    for (const CountryGroup &g : groups)
        countries << g.country->code + u' ' + QString::number(g.channels.size());
    lines << QStringLiteral("Countries found: ") + QString::number(groups.size()) +
                 listed(countries, 8, QStringLiteral(", "));

    QStringList noCountry;
    // Only live categories are checked for a country, and up to twelve names without one are
    // listed.
    for (const Category &c : catalog->liveCategories)
        if (!countryOf(c.name)) noCountry << c.name;
    lines << QStringLiteral("Live categories with no country: ") + QString::number(noCountry.size()) +
                 listed(noCountry, 12, QStringLiteral(" | "));

    QStringList kids;
    // Kids matches come from the live, movie and series categories together, and a name that also
    // matches the adult rule is left out.
    for (const CategoryList *list : {&catalog->liveCategories, &catalog->movieCategories, &catalog->seriesCategories})
        for (const Category &c : *list)
            if (isKidsCategoryName(c.name) && !isAdultCategoryName(c.name)) kids << c.name;
    lines << QStringLiteral("Kids categories matched: ") + QString::number(kids.size()) +
                 listed(kids, 8, QStringLiteral(" | "));

    QString guide = QStringLiteral("Guide: ") + (f.guide ? QStringLiteral("available") : QStringLiteral("none"));
    // A failure text may name the guide's address: it keeps only its scheme and host.
    if (f.guideError && !f.guideError->isEmpty())
        guide += QStringLiteral(" (error: ") + redactUrls(*f.guideError) + u')';
    lines << guide;

    lines << QStringLiteral("Performance:");
    // Each performance line is indented by two spaces under its heading.
    for (const QString &line : f.performance)
        lines << QStringLiteral("  ") + line;
    // The settings line is the JSON dump after diagnosticSettings has trimmed it.
    lines << QStringLiteral("Settings: ") + QString::fromUtf8(dumpJson(diagnosticSettings(f.settings)));
    return lines.join(u'\n');
}

QVariantList components() {
    struct Row {
        const char *name;
        const char *licence;
    };
    // A static table built once; its order is the order the page shows.
    static const Row rows[] = {
        {"Qt 6 (Core, Gui, Qml, Quick, Network, Sql, DBus)", "LGPL-3.0"},
        {"Qt WebEngine", "LGPL-3.0"},
        {"Qt 5 Compatibility: Graphical Effects", "LGPL-3.0"},
        {"QCoro", "MIT"},
        {"QtKeychain", "BSD-3-Clause"},
        {"libsecret", "LGPL-2.1-or-later"},
        {"libmpv", "GPL-2.0-or-later"},
        {"libcurl", "curl"},
        {"OpenSSL", "Apache-2.0"},
        {"simdjson", "Apache-2.0"},
        {"JSON for Modern C++", "MIT"},
        {"zlib", "Zlib"},
        {"libdeflate", "MIT"},
        {"libxml2", "MIT"},
        {"libqrencode", "LGPL-2.1-or-later"},
        {"Material Design Icons", "Apache-2.0"},
        {"DejaVu fonts", "Bitstream Vera"},
    };
    QVariantList out;
    // Each row becomes a map with "name" and "licence" keys for QML.
    for (const Row &r : rows)
        out << QVariantMap{{QStringLiteral("name"), QString::fromUtf8(r.name)},
                           {QStringLiteral("licence"), QString::fromUtf8(r.licence)}};
    return out;
}

} // namespace about

namespace {

AboutPageModel::VersionSource &versionSource() {
    // One function serves the whole process, so setting it affects every page whose run starts
    // afterwards.
    static AboutPageModel::VersionSource source;
    return source;
}

} // namespace

AboutPageModel::AboutPageModel(QObject *parent) : QObject(parent) {}

void AboutPageModel::setVersionSource(VersionSource source) { versionSource() = std::move(source); }

// Disarms the task scope that guards run before the members are destroyed.
AboutPageModel::~AboutPageModel() { m_scope.disarm(); }

void AboutPageModel::setApp(AppState *app) {
    if (m_app == app) return;
    m_app = app;
    // Both pointer properties share stateChanged, so a binding to either one re-reads on every
    // change.
    Q_EMIT stateChanged();
}

void AboutPageModel::setSettings(SettingsState *settings) {
    if (m_settings == settings) return;
    m_settings = settings;
    Q_EMIT stateChanged();
}

QString AboutPageModel::versionText() const {
    // Shows the ellipsis while m_info is empty; otherwise, for example, version "1.2" and build
    // "7" give "1.2 (build 7)".
    return m_info ? about::versionLine(m_info->version, m_info->buildNumber) : QStringLiteral("…");
}

void AboutPageModel::load() {
    // m_requested is set before the task starts, so any later call, whether during or after
    // loading, returns here and each instance loads at most once.
    if (m_requested) return;
    m_requested = true;
    startDetached(run());
}

QCoro::Task<> AboutPageModel::run() {
    // An empty injected source falls back to AppVersionInfo::load.
    QCoro::Task<AppVersionInfo> loading =
        m_scope.guard(versionSource() ? versionSource()() : AppVersionInfo::load());
    const AppVersionInfo info = co_await loading;
    // The single loadedChanged signal refreshes loaded, versionText and version together.
    m_info = info;
    Q_EMIT loadedChanged();
}

QString AboutPageModel::diagnostics() const {
    // Both the version information and the settings are required; the application may be null,
    // which gather treats as no source.
    if (!m_info || !m_settings) return {};
    return about::diagnosticsText(
        about::DiagnosticsFacts::gather(m_app, *m_settings, m_info->version, m_info->buildNumber));
}

bool AboutPageModel::copyDiagnostics() const {
    const QString text = diagnostics();
    // An empty text means not loaded yet or no settings, and the clipboard is left untouched.
    if (text.isEmpty()) return false;
    copyText(text);
    return true;
}

QString AboutPageModel::playbackLog() {
    const QString log = CrashGuard::lastLog();
    // A log holding only whitespace counts as no log.
    return log.trimmed().isEmpty() ? QString() : log;
}

void AboutPageModel::copyText(const QString &text) {
    // A null clipboard is skipped without error.
    if (QClipboard *c = QGuiApplication::clipboard()) c->setText(text);
}

void AboutPageModel::spaceLines(QQuickTextDocument *document, double factor) {
    QTextDocument *doc = document ? document->textDocument() : nullptr;
    if (!doc) return;
    QTextCursor cursor(doc);
    // Selecting the whole document and merging applies the height to every block while keeping
    // their other format properties; a factor of 1.5 becomes a proportional height of 150 percent.
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(factor * 100.0, QTextBlockFormat::ProportionalHeight);
    cursor.mergeBlockFormat(format);
}

// Returns whatever the browser launcher reports for opening the address.
bool AboutPageModel::openWebsite() { return BrowserLauncher::current().open(QUrl(projectWebsite())); }

bool AboutPageModel::openDownloads() { return BrowserLauncher::current().open(QUrl(projectDownloadsPage())); }

} // namespace kv
