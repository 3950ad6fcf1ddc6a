/*
 * Drives the console-style home: a flat list model whose rows are command suggestions, headings
 * and item lines built from a typed query. rebuild turns the query into groups (a slash command's
 * list, recents and favourites for a short query, or search results split by kind), flattens them
 * into lines, and refreshes chips, message, status and preview; it runs on every query, kind,
 * language or watched-state change. States come from setStates or else the QML-registered objects,
 * and search results are memoised until query, kind, shown catalogue or the favourite and recent
 * revisions change.
 */
#include "console_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "library/search.h"
#include "picks/console_commands.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/profiles_state.h"
#include "state/settings_state.h"
#include "util/clock.h"
#include "util/text.h"
#include "util/time_format.h"

namespace kv {

namespace {

// How many recents and favourites show while the query is shorter than two characters.
constexpr int kEmptyPromptGroup = 8;
// Past searches offered under the empty-prompt message.
constexpr int kRememberedShown = 6;

// Indexed directly by kind, All through Series, so the order must match those values.
const char *const kChipLabels[] = {"all", "channels", "movies", "series"};

QString translated(const char *text) {
    return L10n::instance().t(QString::fromUtf8(text));
}

ItemList firstOf(const ItemList &items, qsizetype n) {
    if (items.size() <= n) return items;
    // A new list holding the first n items, copied from the start.
    return ItemList(ItemList::Vector(items.begin(), items.begin() + n));
}

// A rating worth showing: present, not empty and not "0".
QString shownRating(const MediaItem &item) {
    if (!item.rating) return {};
    const QString r = *item.rating;
    return r.isEmpty() || r == u"0" ? QString() : r;
}

// Position of a command in the console command table, or -1; lines store this index so data() can
// read the command's text and description.
int commandIndex(const QString &command) {
    const QList<ConsoleCommand> &table = consoleCommands();
    for (qsizetype i = 0; i < table.size(); ++i)
        if (table.at(i).command == command) return int(i);
    return -1;
}

} // namespace

ConsoleHomeModel::ConsoleHomeModel(QObject *parent) : QAbstractListModel(parent) {
    connect(&L10n::instance(), &L10n::languageChanged, this, &ConsoleHomeModel::rebuild);
    follow();
}

AppState *ConsoleHomeModel::app() const {
    // Once setStates has run its pointers are used even if they have since become null, with no
    // fallback to the QML objects.
    return m_statesSet ? m_app.data() : QmlStates::objects().app;
}

SettingsState *ConsoleHomeModel::settings() const {
    return m_statesSet ? m_settings.data() : QmlStates::objects().settings;
}

ProfilesState *ConsoleHomeModel::profiles() const {
    return m_statesSet ? m_profiles.data() : QmlStates::objects().profiles;
}

void ConsoleHomeModel::setStates(AppState *app, SettingsState *settings, ProfilesState *profiles) {
    m_app = app;
    m_settings = settings;
    m_profiles = profiles;
    m_statesSet = true;
    // The memo is dropped because it was computed against another AppState.
    m_memo.reset();
    follow();
}

void ConsoleHomeModel::follow() {
    // Old connections are cut first so no state is followed twice; the closing rebuild shows the
    // new states at once.
    for (const QMetaObject::Connection &c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    if (AppState *a = app()) m_connections << connect(a, &AppState::changed, this, &ConsoleHomeModel::rebuild);
    if (SettingsState *s = settings())
        m_connections << connect(s, &SettingsState::changed, this, &ConsoleHomeModel::rebuild);
    if (ProfilesState *p = profiles())
        m_connections << connect(p, &ProfilesState::changed, this, &ConsoleHomeModel::rebuild);
    rebuild();
}

void ConsoleHomeModel::setQuery(const QString &text) {
    if (text == m_query) return;
    m_query = text;
    // A new query drops the focused item, so the preview returns to the first result.
    m_focusedKey.clear();
    Q_EMIT queryChanged();
    rebuild();
}

void ConsoleHomeModel::setKind(int kind) {
    // Out-of-range kinds and the current kind are ignored; changing the query leaves the kind as
    // it is.
    if (kind < All || kind > Series || kind == m_kind) return;
    m_kind = kind;
    rebuild();
}

QString ConsoleHomeModel::resultText() const {
    if (!m_searching) return {};
    const int n = resultCount();
    // Only while searching; 1 gives "1 result", 3 gives "3 results".
    return L10n::instance().tf(n == 1 ? QStringLiteral("{n} result") : QStringLiteral("{n} results"), {n});
}

QStringList ConsoleHomeModel::suggestions() const {
    QStringList out;
    for (const ConsoleCommand &c : matchCommands(m_query))
        out << c.command;
    return out;
}

MediaItemPtr ConsoleHomeModel::itemAt(int line) const {
    return line >= 0 && line < m_lines.size() ? m_lines.at(line).item : MediaItemPtr();
}

ItemList ConsoleHomeModel::search(AppState *a, const QString &q) {
    const CatalogPtr view = a->shown();
    // Results are reused only if the query, kind, shown catalogue and both revisions are
    // unchanged, since the search is also given the favourites and the started items.
    if (m_memo && m_memo->q == q && m_memo->kind == m_kind && m_memo->view == view &&
        m_memo->favorites == a->favoritesRevision() && m_memo->recents == a->recentsRevision())
        return m_memo->results;
    SearchFilters filters;
    if (m_kind == Live) filters.kinds = {MediaKind::live};
    if (m_kind == Movie) filters.kinds = {MediaKind::movie};
    if (m_kind == Series) filters.kinds = {MediaKind::series};
    QSet<QString> started;
    for (const MediaItemPtr &r : a->recents())
        started.insert(r->key());
    ItemList results = a->searchIndex().search(q, a->favorites().set(), filters, started);
    m_memo = Memo{q, m_kind, view, a->favoritesRevision(), a->recentsRevision(), results};
    return results;
}

void ConsoleHomeModel::rebuild() {
    AppState *a = app();
    const QString q = trimmed(m_query);
    const bool slash = q.startsWith(u'/');
    // Search needs at least two characters and no leading slash; "b" shows the empty prompt, while
    // "/l" takes the command branch.
    m_searching = q.size() >= 2 && !slash;
    m_now = kv::clock().nowMs();

    QList<Group> groups;
    if (a) {
        if (slash) {
            // Only an exact /list or /recent fills a group; any other slash text shows just its
            // suggestion lines.
            if (const std::optional<ConsoleCommand> c = exactCommand(q)) {
                if (c->command == u"/list") groups.append({translated("MY LIST"), a->favoriteItems()});
                else if (c->command == u"/recent") groups.append({translated("WATCHED LATELY"), a->recents()});
            }
        } else if (q.size() < 2) {
            if (!a->recents().isEmpty())
                groups.append({translated("CONTINUE WATCHING"), firstOf(a->recents(), kEmptyPromptGroup)});
            const ItemList favorites = a->favoriteItems();
            if (!favorites.isEmpty()) groups.append({translated("MY LIST"), firstOf(favorites, kEmptyPromptGroup)});
        } else {
            const ItemList results = search(a, q);
            ItemList::Vector byKind[3];
            for (const MediaItemPtr &item : results)
                byKind[size_t(item->kind)].push_back(item);
            const char *titles[] = {"CHANNELS", "MOVIES", "SERIES"};
            for (size_t k = 0; k < 3; ++k)
                if (!byKind[k].empty()) groups.append({translated(titles[k]), ItemList(std::move(byKind[k]))});
        }
    }
    m_groups = groups;

    ItemList::Vector flat;
    for (const Group &g : std::as_const(m_groups))
        flat.insert(flat.end(), g.items.begin(), g.items.end());
    // m_results is every group's items flattened in display order; the preview, run and the live
    // queue read it.
    m_results = ItemList(std::move(flat));

    QList<Line> lines;
    const QList<ConsoleCommand> commands = matchCommands(m_query);
    for (const ConsoleCommand &c : commands) {
        Line l;
        l.type = Line::Command;
        l.command = commandIndex(c.command);
        lines.append(l);
    }
    // place counts item lines across all groups, but only channels show it; a movie followed by a
    // channel numbers the channel 2.
    int place = 0;
    for (const Group &g : std::as_const(m_groups)) {
        if (g.items.isEmpty()) {
            Line l;
            l.type = Line::Heading;
            l.heading = g.title;
            lines.append(l);
            continue;
        }
        bool first = true;
        for (const MediaItemPtr &item : g.items) {
            ++place;
            Line l;
            l.type = Line::Item;
            l.item = item;
            l.number = item->kind == MediaKind::live ? place : 0;
            // Only a group's first item carries the heading and the group's size.
            if (first) {
                l.heading = g.title;
                l.headingCount = int(g.items.size());
                first = false;
            }
            lines.append(l);
        }
    }
    setLines(std::move(lines));

    // The kind chips, with their counts while searching.
    int perKind[3] = {0, 0, 0};
    for (const MediaItemPtr &item : m_results)
        ++perKind[size_t(item->kind)];
    QStringList chips;
    for (int k = All; k <= Series; ++k) {
        QString label = QString::fromLatin1(kChipLabels[k]);
        // While searching each chip gets its count; 5 channels and 2 movies give "channels 5",
        // "movies 2" and "series 0".
        if (m_searching) label += u' ' + QString::number(k == All ? resultCount() : perKind[k - 1]);
        chips << label;
    }
    m_chips = chips;

    m_remembered.clear();
    // The message shows only when there are neither suggestions nor groups; past searches appear
    // only with the empty-prompt message.
    if (!commands.isEmpty() || !m_groups.isEmpty()) {
        m_message.clear();
    } else if (m_searching) {
        m_message = QStringLiteral("No match for \"") + q + QStringLiteral("\".");
    } else {
        m_message = translated("Type to find a channel, movie or series.\nStart with / for commands, such as /live or /guide.");
        if (a) m_remembered = a->searches().mid(0, kRememberedShown);
    }

    // The status line.
    const int sources = a ? a->sourceCount() : 0;
    QString status = QString::number(a ? a->searchIndex().length() : 0) + QStringLiteral(" items · ") +
                     QString::number(sources) + QStringLiteral(" source") + (sources == 1 ? QString() : QStringLiteral("s"));
    // The profile name joins the status only when there are two or more profiles.
    if (const ProfilesState *p = profiles(); p && p->profiles().size() >= 2)
        status += QStringLiteral(" · ") + p->current().name;
    const SettingsState *s = settings();
    // With no settings the 24-hour flag is passed as true.
    status += QStringLiteral(" · ") + fmtTime(m_now, !s || s->use24h());
    m_status = status;

    Q_EMIT changed();
    updatePreview();
}

void ConsoleHomeModel::setLines(QList<Line> lines) {
    if (lines == m_lines) {
        // The same rows: only their marks and sub-texts may read otherwise now.
        if (!m_lines.isEmpty()) Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1), {FavoriteRole, SubRole});
        return;
    }
    const int before = int(m_lines.size());
    const int after = int(lines.size());
    // The lines both lists have change in place, so that the view keeps their delegates.
    if (after < before) {
        beginRemoveRows({}, after, before - 1);
        m_lines.resize(after);
        endRemoveRows();
    } else if (after > before) {
        beginInsertRows({}, before, after - 1);
        m_lines = lines;
        endInsertRows();
    }
    // After the row count has been adjusted the new lines replace the old, and the shared leading
    // rows are reported changed with all roles.
    m_lines = std::move(lines);
    const int common = std::min(before, after);
    if (common > 0) Q_EMIT dataChanged(index(0), index(common - 1));
}

void ConsoleHomeModel::updatePreview() {
    MediaItemPtr preview;
    if (!m_focusedKey.isEmpty())
        for (const MediaItemPtr &item : m_results)
            if (item->key() == m_focusedKey) {
                preview = item;
                break;
            }
    // Without a focused item still among the results the first result is previewed; an empty
    // result list leaves no preview.
    if (!preview && !m_results.isEmpty()) preview = m_results.at(0);
    QString text;
    if (preview) {
        if (preview->kind == MediaKind::live) {
            // A channel previews the description of its programme on now, if any; other items
            // preview their plot.
            if (const std::optional<Programme> now = onNow(*preview)) text = now->desc.value_or(QString());
        } else {
            text = preview->plot.value_or(QString());
        }
    }
    // previewChanged fires only when the item or its text differ, so unchanged rebuilds emit
    // nothing.
    if (preview == m_preview && text == m_previewText) return;
    m_preview = preview;
    m_previewText = text;
    Q_EMIT previewChanged();
}

QString ConsoleHomeModel::previewMeta() const {
    if (!m_preview) return {};
    QString meta = m_preview->kind == MediaKind::live    ? QStringLiteral("channel")
                   : m_preview->kind == MediaKind::movie ? QStringLiteral("movie")
                                                         : QStringLiteral("series");
    if (const QString r = shownRating(*m_preview); !r.isEmpty()) meta += QStringLiteral(" · ★ ") + r;
    return meta;
}

QString ConsoleHomeModel::previewImage() const {
    return m_preview && m_preview->poster ? QString(*m_preview->poster) : QString();
}

std::optional<Programme> ConsoleHomeModel::onNow(const MediaItem &channel) const {
    AppState *a = app();
    if (!a) return std::nullopt;
    // Uses m_now from the last rebuild, so sub-texts, preview and status time agree on one
    // instant.
    for (const Programme &p : a->programmesFor(channel))
        if (p.start <= m_now && p.stop > m_now) return p;
    return std::nullopt;
}

QString ConsoleHomeModel::subOf(const MediaItem &item) const {
    // A channel shows its programme on now, else its live category; other items show a star and
    // rating, or nothing.
    if (item.kind == MediaKind::live) {
        if (const std::optional<Programme> now = onNow(item)) return now->title;
        AppState *a = app();
        return a ? a->liveCategoryName(item) : QString();
    }
    const QString r = shownRating(item);
    return r.isEmpty() ? QString() : QStringLiteral("★ ") + r;
}

void ConsoleHomeModel::open(const MediaItemPtr &item) {
    if (!item) return;
    ItemList queue;
    // Opening a channel queues every live result in result order; other kinds open with an empty
    // queue.
    if (item->kind == MediaKind::live) {
        ItemList::Vector live;
        for (const MediaItemPtr &r : m_results)
            if (r->kind == MediaKind::live) live.push_back(r);
        queue = ItemList(std::move(live));
    }
    ItemRouter::instance().openItem(*item, queue);
}

void ConsoleHomeModel::run() {
    const QString t = trimmed(m_query);
    if (t.startsWith(u'/')) {
        const std::optional<ConsoleCommand> c = exactCommand(t);
        if (!c) return;
        // A command with a tab clears the query and asks for that tab; any other exact command
        // becomes the query, which rebuild then lists.
        if (c->tab) {
            setQuery(QString());
            Q_EMIT tabAsked(*c->tab);
        } else {
            setQuery(c->command);
        }
        return;
    }
    // Otherwise the first item of the groups is opened and the trimmed text passed to
    // rememberSearch; with no groups nothing happens.
    if (m_results.isEmpty()) return;
    const MediaItemPtr first = m_results.at(0);
    if (AppState *a = app()) a->rememberSearch(t);
    open(first);
}

void ConsoleHomeModel::chooseCommand(int line) {
    if (line < 0 || line >= m_lines.size() || m_lines.at(line).type != Line::Command) return;
    const int command = m_lines.at(line).command;
    if (command < 0) return;
    // Choosing a command fills it in and runs it at once, as if typed and entered.
    setQuery(consoleCommands().at(command).command);
    run();
}

void ConsoleHomeModel::openLine(int line) {
    const MediaItemPtr item = itemAt(line);
    if (!item) return;
    // Opening a line remembers the untrimmed query, but only while searching.
    if (m_searching)
        if (AppState *a = app()) a->rememberSearch(m_query);
    open(item);
}

void ConsoleHomeModel::focusLine(int line) {
    const MediaItemPtr item = itemAt(line);
    if (!item) return;
    const QString key = item->key();
    // Focusing the same item again does nothing; heading and command lines have no item and are
    // ignored.
    if (key == m_focusedKey) return;
    m_focusedKey = key;
    updatePreview();
}

void ConsoleHomeModel::chooseSearch(const QString &text) {
    setQuery(text);
}

int ConsoleHomeModel::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant ConsoleHomeModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_lines.size()) return {};
    const Line &l = m_lines.at(index.row());
    const ConsoleCommand *c = l.command >= 0 ? &consoleCommands().at(l.command) : nullptr;
    switch (role) {
    case LineRole:
        return l.type == Line::Command ? QStringLiteral("command")
               : l.type == Line::Item  ? QStringLiteral("item")
                                       : QStringLiteral("heading");
    case CommandRole:
        return c ? c->command : QString();
    case DescriptionRole:
        return c ? c->description : QString();
    case HeadingRole:
        return l.heading;
    case HeadingCountRole:
        return l.headingCount;
    case TileRole:
        return QVariant::fromValue(TileItem(l.item));
    case KeyRole:
        return l.item ? l.item->key() : QString();
    case Qt::DisplayRole:
    case NameRole:
        return l.item ? l.item->name : c ? c->command : l.heading;
    case NumberRole:
        // Item lines show their place number for channels and a dot otherwise; non-item rows show
        // nothing.
        return !l.item ? QString() : l.number > 0 ? QString::number(l.number) : QStringLiteral("·");
    case SubRole:
        return l.item ? subOf(*l.item) : QString();
    case FavoriteRole: {
        // Favourite is read live from AppState, which is why setLines re-reports this role when
        // the lines are unchanged.
        AppState *a = app();
        return l.item && a && a->isFavorite(*l.item);
    }
    case LiveRole:
        return l.item && l.item->kind == MediaKind::live;
    default:
        return {};
    }
}

QHash<int, QByteArray> ConsoleHomeModel::roleNames() const {
    return {{LineRole, "line"},         {CommandRole, "command"},        {DescriptionRole, "description"},
            {HeadingRole, "heading"},   {HeadingCountRole, "groupCount"}, {TileRole, "tile"},
            {KeyRole, "key"},           {NameRole, "name"},               {NumberRole, "number"},
            {SubRole, "sub"},           {FavoriteRole, "favorite"},       {LiveRole, "live"}};
}

} // namespace kv
