/*
 * View-model for the Tonight home. rebuild() asks buildTonight for the entries of the chosen day
 * from the app state's guide, favourites, recents and resume positions. It caches them behind a
 * text signature, then turns them into TonightLines rows for QML and recomputes the date line,
 * empty message and favourite flag. Panel getters and actions read the current line, which is the
 * stored selection clamped to the entries. Actions either open an item through ItemRouter or emit
 * programmeSheetRequested for the view. Every state change, timer tick and language change ends in
 * rebuild(), which then emits changed.
 */
#include "tonight_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/time_format.h"
#include "util/unhandled.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace kv {

namespace {

// Indexed by Qt's dayOfWeek() - 1 (Monday is 1) and month() - 1, so both tables must keep this
// order.
const char *const kWeekdays[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const char *const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                               "July",    "August",   "September", "October", "November", "December"};

// A fixed, untranslated name of the day, used only inside the signature. The empty fallback covers
// values outside the enum.
const char *dayName(TonightDay d) {
    switch (d) {
    case TonightDay::now:
        return "now";
    case TonightDay::tonight:
        return "tonight";
    case TonightDay::tomorrow:
        return "tomorrow";
    case TonightDay::catchUp:
        return "catchUp";
    }
    return "";
}

// The programme's title for guide entries, else the item's own name.
QString titleOf(const TonightEntry &e) {
    return e.programme ? e.programme->title : e.item->name;
}

} // namespace

// --- TonightLines ---

QVariant TonightLines::data(const QModelIndex &index, int role) const {
    // An index that rowAt does not resolve to a row gives an empty value, as does an unknown role.
    const Row *row = rowAt(m_rows, index);
    if (!row) return {};
    const Row &r = *row;
    switch (role) {
    case TimeRole:
        return r.time;
    case TimedRole:
        return r.timed;
    case NowRole:
        return r.now;
    case TitleRole:
        return r.title;
    case SubtitleRole:
        return r.subtitle;
    case TagRole:
        return r.tag;
    case TagStyleRole:
        return r.tagStyle;
    case ProgressRole:
        return r.progress;
    case PosterRole:
        return r.poster;
    case SpokenRole:
        return r.spoken;
    }
    return {};
}

// These names are the property names the QML delegate reads.
QHash<int, QByteArray> TonightLines::roleNames() const {
    return {{TimeRole, "time"},         {TimedRole, "timed"},       {NowRole, "now"},
            {TitleRole, "title"},       {SubtitleRole, "subtitle"}, {TagRole, "tag"},
            {TagStyleRole, "tagStyle"}, {ProgressRole, "progress"}, {PosterRole, "poster"},
            {SpokenRole, "spoken"}};
}

// --- TonightHomeModel ---

TonightHomeModel::TonightHomeModel(QObject *parent) : QObject(parent) {
    // Rebuilding each minute moves the minute in the signature, so entries are rebuilt and live
    // progress bars advance.
    m_timer.setInterval(refreshMs);
    connect(&m_timer, &QTimer::timeout, this, &TonightHomeModel::rebuild);
    m_timer.start();
    // A language change rebuilds so tags, subtitles and the date line are translated again.
    connect(&L10n::instance(), &L10n::languageChanged, this, &TonightHomeModel::rebuild);
    follow();
}

TonightHomeModel::~TonightHomeModel() = default;

// Falls back to the QmlStates objects until setStates is called. After that it uses only the given
// pointers, which QPointer turns into null once those objects are destroyed.
AppState *TonightHomeModel::app() const {
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *TonightHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

// Without settings the clock is 24-hour.
bool TonightHomeModel::use24h() const {
    const SettingsState *s = settings();
    return !s || s->use24h();
}

// Passing null states afterwards does not fall back to the defaults, because m_statesSet stays
// true.
void TonightHomeModel::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    m_statesSet = true;
    follow();
}

// Old connections are cut first, so calling it again never connects rebuild twice.
void TonightHomeModel::follow() {
    disconnect(m_appChanged);
    disconnect(m_settingsChanged);
    if (AppState *a = app()) m_appChanged = connect(a, &AppState::changed, this, &TonightHomeModel::rebuild);
    if (SettingsState *s = settings())
        m_settingsChanged = connect(s, &SettingsState::changed, this, [this] {
            // Of the settings only the 24-hour clock shows here.
            if (use24h() != m_builtWith24h) rebuild();
        });
    // Clearing the signature forces fresh entries even if the new states happen to give the same
    // signature.
    m_signature.clear();
    rebuild();
}

void TonightHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    rebuild();
}

QStringList TonightHomeModel::days() const {
    QStringList out;
    for (TonightDay d : {TonightDay::now, TonightDay::tonight, TonightDay::tomorrow, TonightDay::catchUp})
        out << tonightDayLabel(d);
    return out;
}

ItemList TonightHomeModel::liveShown() const {
    AppState *a = app();
    return a ? a->shown()->live : ItemList();
}

void TonightHomeModel::rebuild() {
    AppState *a = app();
    // Local time, so the minute in the signature and the chosen day follow the device's clock.
    const QDateTime now = clock().now().toLocalTime();
    m_builtWith24h = use24h();

    if (a) {
        const CatalogPtr shown = a->shown();
        const XmltvData &guide = a->guide();
        // The guide's identity: a new guide is built beside the old one, so its storage differs.
        const auto guideId = quintptr(guide.programmes.entries().constData()) ^
                             (quintptr(guide.idsByName.entries().constData()) << 1);
        // The fields are joined with '|', and the shown catalogue's pointer with ':' before its
        // live count. Any change in guide, day, recents or favourites revision, catalogue, live
        // channel count or local minute rebuilds the entries.
        const QString signature = QString::number(guideId, 16) + u'|' + QLatin1String(dayName(m_day)) + u'|' +
                                  QString::number(a->recentsRevision()) + u'|' +
                                  QString::number(a->favoritesRevision()) + u'|' +
                                  QString::number(quintptr(shown.get()), 16) + u':' +
                                  QString::number(shown->live.size()) + u'|' + now.toString(u"yyyyMMddHHmm");
        // With an unchanged signature the old entries stay, but the rows below are still rebuilt,
        // since width, clock format and selection are not part of the signature.
        if (signature != m_signature) {
            m_signature = signature;
            ++m_builds;
            m_entries = buildTonight(
                [a](const MediaItem &ch, const Programme &p) { return a->catchUpFor(ch, p); }, shown->live, m_day,
                a->favoriteItems(), now, [a](const MediaItem &ch) { return a->programmesFor(ch); }, a->recents(),
                [a](const MediaItem &item) -> std::optional<qint64> {
                    const auto at = a->resumeFor(item);
                    // Only the resume position's count is passed on; items without a saved
                    // position give no value.
                    return at ? std::optional<qint64>(at->count()) : std::nullopt;
                });
        }
    } else {
        // Without app state there is nothing to show. The cleared signature makes the next run
        // with a state build entries anew.
        m_signature.clear();
        m_entries.clear();
    }

    // The clock format is fixed for the whole build and recorded in m_builtWith24h, so the panel
    // getters format times the same way as the rows.
    const bool h24 = m_builtWith24h;
    const auto format = [h24](const QDateTime &t) { return fmtTime(t, h24); };
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QList<TonightLines::Row> rows;
    rows.reserve(m_entries.size());
    for (const TonightEntry &e : std::as_const(m_entries)) {
        TonightLines::Row r;
        r.time = tonightTimeLabel(e, format);
        r.timed = e.programme.has_value();
        r.now = e.kind == TonightKind::live;
        r.title = titleOf(e);
        r.subtitle = subtitle(e, m_wide, h24);
        r.tag = tag(e.kind, m_day);
        r.tagStyle = tagStyle(e.kind);
        r.progress = progress(e, nowMs);
        r.poster = e.item->poster ? QString(*e.item->poster) : QString();
        // The screen reader hears the time label followed by the title.
        r.spoken = r.time + u' ' + r.title;
        rows << r;
    }
    m_lines.setRows(rows);

    m_dateLine = dateLineFor(now.date(), int(m_entries.size()));
    // Without app state both flags are false, so the no-guide message is shown.
    m_emptyText = m_entries.isEmpty() ? emptyTextFor(a && a->guideLoading(), a && a->hasGuideSource(), m_day)
                                      : QString();
    const TonightEntry *current = entryAt(currentLine());
    // The favourite flag is taken only here, so it reflects the state as of the last rebuild.
    m_favorite = a && current && a->isFavorite(*current->item);
    Q_EMIT changed();
}

int TonightHomeModel::currentLine() const {
    if (m_entries.isEmpty()) return -1;
    return std::clamp(m_selected, 0, int(m_entries.size()) - 1);
}

const TonightEntry *TonightHomeModel::entryAt(int line) const {
    return line >= 0 && line < m_entries.size() ? &m_entries.at(line) : nullptr;
}

// An invalid date gives empty text. Day 3 gives the translated weekday, "3" and the translated
// month, separated by spaces.
QString TonightHomeModel::dateText(const QDate &date) {
    if (!date.isValid()) return {};
    return kv::tr(QLatin1String(kWeekdays[date.dayOfWeek() - 1])) + u' ' + QString::number(date.day()) + u' ' +
           kv::tr(QLatin1String(kMonths[date.month() - 1]));
}

QString TonightHomeModel::dateLineFor(const QDate &date, int entries) {
    const QString text = dateText(date);
    if (entries <= 0) return text;
    // One entry gives ", 1 thing lined up"; more give "things".
    return text + u", "_qs + QString::number(entries) + (entries == 1 ? u" thing"_qs : u" things"_qs) +
           u" lined up"_qs;
}

QString TonightHomeModel::tag(TonightKind kind, TonightDay day) {
    switch (kind) {
    case TonightKind::live:
        return kv::tr(QStringLiteral("LIVE"));
    case TonightKind::upcoming:
        // Upcoming entries say TOMORROW only on the tomorrow day and TONIGHT on every other day.
        return kv::tr(day == TonightDay::tomorrow ? QStringLiteral("TOMORROW") : QStringLiteral("TONIGHT"));
    case TonightKind::resume:
        return kv::tr(QStringLiteral("CONTINUE"));
    case TonightKind::saved:
        return kv::tr(QStringLiteral("MY LIST"));
    case TonightKind::archive:
        return kv::tr(QStringLiteral("ARCHIVE"));
    }
    return {};
}

QString TonightHomeModel::tagStyle(TonightKind kind) {
    if (kind == TonightKind::live) return QStringLiteral("accent");
    if (kind == TonightKind::saved) return QStringLiteral("accent2");
    return QStringLiteral("plain");
}

// Entries without a programme say "Pick up where you left off" for resume and "In My List" for
// every other kind.
QString TonightHomeModel::subtitle(const TonightEntry &entry, bool wide, bool use24h) {
    if (!entry.programme)
        return kv::tr(entry.kind == TonightKind::resume ? QStringLiteral("Pick up where you left off")
                                                         : QStringLiteral("In My List"));
    const Programme &p = *entry.programme;
    if (wide)
        return entry.item->name + u" · "_qs + fmtTime(p.start, use24h) + u" – "_qs + fmtTime(p.stop, use24h);
    // Start and stop are in milliseconds, and the minutes are truncated: 5,430,000 ms gives "90
    // min".
    return entry.item->name + u" · "_qs + QString::number((p.stop - p.start) / 60'000) + u" min"_qs;
}

// For a programme from 0 to 3,600,000 ms at 900,000 ms this gives 0.25. Times before the start or
// after the stop are clamped to 0 or 1.
double TonightHomeModel::progress(const TonightEntry &entry, qint64 nowMs) {
    if (entry.kind != TonightKind::live || !entry.programme) return -1;
    const Programme &p = *entry.programme;
    // An empty or reversed interval shows no bar rather than dividing by zero or a negative span.
    if (p.stop <= p.start) return -1;
    return std::clamp(double(nowMs - p.start) / double(p.stop - p.start), 0.0, 1.0);
}

// Loading takes precedence over a missing guide source, which takes precedence over the
// day-specific messages.
QString TonightHomeModel::emptyTextFor(bool loading, bool hasGuideSource, TonightDay day) {
    if (loading) return kv::tr(QStringLiteral("Loading the TV guide..."));
    if (!hasGuideSource)
        return kv::tr(QStringLiteral("There is no TV guide for this source, so there is nothing to plan yet. "
                                     "Titles you start or save will show up here."));
    switch (day) {
    case TonightDay::catchUp:
        return kv::tr(QStringLiteral("No programmes with an archive in the last day."));
    case TonightDay::tomorrow:
        return kv::tr(QStringLiteral("The guide has nothing for tomorrow yet."));
    case TonightDay::now:
    case TonightDay::tonight:
        break;
    }
    return kv::tr(QStringLiteral("Nothing lined up. Favorite a channel or start a movie and it will appear here."));
}

// --- The details of the current line ---

QString TonightHomeModel::panelTitle() const {
    const TonightEntry *e = entryAt(currentLine());
    return e ? titleOf(*e) : kv::tr(QStringLiteral("Pick a line to see what it is."));
}

QString TonightHomeModel::panelSubtitle() const {
    const TonightEntry *e = entryAt(currentLine());
    if (!e) return {};
    // Entries without a programme show only the item kind: "Series" for series, "Movie" for
    // anything else.
    if (!e->programme)
        return kv::tr(e->item->kind == MediaKind::series ? QStringLiteral("Series") : QStringLiteral("Movie"));
    return e->item->name + u" · "_qs + fmtTime(e->programme->start, m_builtWith24h) + u" – "_qs +
           fmtTime(e->programme->stop, m_builtWith24h);
}

QString TonightHomeModel::panelDescription() const {
    const TonightEntry *e = entryAt(currentLine());
    if (!e) return {};
    // The programme's description comes first and the item's plot second. Whitespace-only texts
    // are treated as missing.
    if (e->programme && e->programme->desc && !e->programme->desc->trimmed().isEmpty())
        return e->programme->desc->trimmed();
    if (e->item->plot && !e->item->plot->trimmed().isEmpty()) return e->item->plot->trimmed();
    return {};
}

QString TonightHomeModel::panelReason() const {
    const TonightEntry *e = entryAt(currentLine());
    return e ? e->reason : QString();
}

QString TonightHomeModel::panelReasonRich() const {
    // Both the label and the reason are escaped, so markup characters in a reason show as text.
    return u"<b>"_qs + kv::tr(QStringLiteral("Why it is here. ")).toHtmlEscaped() + u"</b><font color=\"#e9a58f\">"_qs +
           panelReason().toHtmlEscaped() + u"</font>"_qs;
}

QString TonightHomeModel::panelCorner() const {
    const TonightEntry *e = entryAt(currentLine());
    if (!e) return {};
    if (e->kind == TonightKind::live) return kv::tr(QStringLiteral("LIVE"));
    const bool h24 = m_builtWith24h;
    // Uses the same clock format as the rows, then capitalises the label.
    return tonightTimeLabel(*e, [h24](const QDateTime &t) { return fmtTime(t, h24); }).toUpper();
}

QString TonightHomeModel::panelPoster() const {
    const TonightEntry *e = entryAt(currentLine());
    return e && e->item->poster ? QString(*e->item->poster) : QString();
}

// Matches what open() does: live entries play, entries without a programme open the item, and
// other programmes show the sheet.
QString TonightHomeModel::mainLabel() const {
    const TonightEntry *e = entryAt(currentLine());
    if (!e) return {};
    if (e->kind == TonightKind::live) return kv::tr(QStringLiteral("Watch now"));
    if (!e->programme) return kv::tr(QStringLiteral("Play"));
    return kv::tr(QStringLiteral("Details"));
}

QString TonightHomeModel::mainIcon() const {
    const TonightEntry *e = entryAt(currentLine());
    if (!e) return {};
    return e->kind == TonightKind::live || !e->programme ? QStringLiteral("play_arrow") : QStringLiteral("info_outline");
}

bool TonightHomeModel::fromStartShown() const {
    const TonightEntry *e = entryAt(currentLine());
    AppState *a = app();
    // Asks the app state at read time, so the result can change between rebuilds.
    return a && e && e->programme && a->catchUpFor(*e->item, *e->programme);
}

QString TonightHomeModel::favoriteLabel() const {
    return kv::tr(m_favorite ? QStringLiteral("Remove from My List") : QStringLiteral("Add to My List"));
}

// --- Actions ---

void TonightHomeModel::chooseDay(int day) {
    // Only 0 through the value of catchUp are accepted, the same order as days().
    if (day < 0 || day > int(TonightDay::catchUp)) return;
    m_day = TonightDay(day);
    // Changing the day always starts again at the first line.
    m_selected = 0;
    rebuild();
}

void TonightHomeModel::select(int line) {
    // Selecting the line already current does nothing and avoids a rebuild.
    if (line < 0 || line >= m_entries.size() || line == currentLine()) return;
    m_selected = line;
    rebuild();
}

void TonightHomeModel::activate(int line) {
    if (line < 0 || line >= m_entries.size()) return;
    // Kept apart from the list, which the rebuild below may replace.
    const TonightEntry entry = m_entries.at(line);
    // select() may rebuild and replace m_entries, which is why the entry was copied first.
    select(line);
    open(entry);
}

void TonightHomeModel::longPress(int line) {
    const TonightEntry *e = entryAt(line);
    // Long presses on entries without a programme do nothing, and the selection is not changed.
    if (e && e->programme) programmeSheet(*e);
}

void TonightHomeModel::openCurrent() {
    // The copy keeps open() working on its own entry even if opening triggers a rebuild.
    if (const TonightEntry *e = entryAt(currentLine())) open(TonightEntry(*e));
}

void TonightHomeModel::open(const TonightEntry &entry) {
    if (!entry.programme) {
        ItemRouter::instance().openItem(*entry.item);
    } else if (entry.kind == TonightKind::live) {
        // Live channels open along with the list of shown live channels.
        ItemRouter::instance().openItem(*entry.item, liveShown());
    } else {
        programmeSheet(entry);
    }
}

// Requires an entry with a programme. longPress() checks this, and open() calls it only for
// entries that have one.
void TonightHomeModel::programmeSheet(const TonightEntry &entry) {
    const Programme &p = *entry.programme;
    QStringList queue;
    const ItemList live = liveShown();
    queue.reserve(live.size());
    // The queue is the keys of the shown live channels, in catalogue order.
    for (const MediaItemPtr &ch : live)
        queue << ch->key();
    Q_EMIT programmeSheetRequested(entry.item->key(),
                                   {{QStringLiteral("title"), p.title},
                                    {QStringLiteral("start"), double(p.start)},
                                    {QStringLiteral("stop"), double(p.stop)},
                                    {QStringLiteral("desc"), p.desc.value_or(QString())}},
                                   queue);
}

void TonightHomeModel::fromStart() {
    const TonightEntry *e = entryAt(currentLine());
    if (!e || !fromStartShown()) return;
    // Copied so the item and programme stay valid while opening, even if m_entries is replaced
    // meanwhile.
    const TonightEntry entry = *e;
    ItemRouter::instance().openCatchUp(*entry.item, *entry.programme);
}

void TonightHomeModel::toggleFavorite() {
    const TonightEntry *e = entryAt(currentLine());
    AppState *a = app();
    if (!e || !a) return;
    // Holding the pointer keeps the item alive if the toggle leads to a rebuild.
    const MediaItemPtr item = e->item;
    a->toggleFavorite(*item);
}

void TonightHomeModel::attach(QQuickItem *view) {
    // Runs the guide load at most once for the model's lifetime, however many views attach.
    auto ask = [this] {
        if (m_guideAsked) return;
        m_guideAsked = true;
        if (AppState *a = app()) startDetached(a->loadGuide(false));
    };
    auto onWindow = [this, ask](QQuickWindow *window) {
        // The shared connection lets the lambda disconnect itself after the first swapped frame.
        // The queued delivery runs the load on this object's thread rather than on a render
        // thread.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(
            window, &QQuickWindow::frameSwapped, this,
            [once, ask] {
                QObject::disconnect(*once);
                ask();
            },
            Qt::QueuedConnection);
    };
    // A null view does nothing and leaves the guide not asked.
    if (!view) return;
    if (QQuickWindow *w = view->window()) {
        onWindow(w);
        return;
    }
    // Without a window yet, waits for the first non-null windowChanged and then stops listening.
    auto waiting = std::make_shared<QMetaObject::Connection>();
    *waiting = connect(view, &QQuickItem::windowChanged, this, [waiting, onWindow](QQuickWindow *w) {
        if (!w) return;
        QObject::disconnect(*waiting);
        onWindow(w);
    });
}

} // namespace kv
