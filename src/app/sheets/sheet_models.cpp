/*
 * Implements the sheet view-models declared in sheet_models.h. SheetModelBase keeps guarded
 * pointers to the application and settings states and, on each AppState change, calls the
 * subclass's refresh() and then emits changed(), so the view reads every property again. The
 * subclasses compute their properties on demand from the state and the rules in sheets::, and act
 * through AppState or ItemRouter. Actions that leave the sheet emit closeRequested() before they
 * route or run. The quick look starts its details load from its own changed() signal once an item
 * is set.
 */
#include "sheet_models.h"

#include "details_loader.h"
#include "images/net_image_provider.h"
#include "item_router.h"
#include "l10n/l10n.h"
#include "metadata/detail_logic.h"
#include "nav_guard.h"
#include "qml_states.h"
#include "state/app_state.h"
#include "state/settings_state.h"
#include "util/clock.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace kv {

using sheets::SheetEntry;

namespace {

// Keeps the entries' order; an empty list gives an empty QVariantList.
QVariantList toList(const QList<SheetEntry> &entries) {
    QVariantList out;
    for (const SheetEntry &e : entries)
        out.append(e.toMap());
    return out;
}

} // namespace

// --- base

SheetModelBase::SheetModelBase(QObject *parent) : QObject(parent) {
    // The states come from the application's QML state registry; watch() then ties redraws to
    // AppState::changed.
    const QmlStateObjects &s = QmlStates::objects();
    m_app = s.app;
    m_settings = s.settings;
    watch();
}

// Rewires the watch to the new AppState before refreshing, so the redraw reads the new states and
// the old one no longer triggers it.
void SheetModelBase::setStates(AppState *app, SettingsState *settings) {
    m_app = app;
    m_settings = settings;
    watch();
    refresh();
    Q_EMIT changed();
}

AppState *SheetModelBase::app() const {
    return m_app;
}
SettingsState *SheetModelBase::settings() const {
    return m_settings;
}

void SheetModelBase::watch() {
    // Drops the previous connection first, so changing states leaves one connection; with no
    // AppState nothing is watched.
    disconnect(m_conn);
    if (m_app)
        m_conn = connect(m_app, &AppState::changed, this, [this] {
            refresh();
            Q_EMIT changed();
        });
}

void SheetModelBase::setItemKey(const QString &key) {
    // Returns early only when the key is the same and it already resolved; a key whose lookup gave
    // null before is looked up again.
    if (m_key == key && m_item) return;
    m_key = key;
    // Without an AppState the item becomes null, but setItem still refreshes and emits changed().
    setItem(m_app ? m_app->_byKey(key) : nullptr);
}

void SheetModelBase::setItem(MediaItemPtr item) {
    m_item = std::move(item);
    // The key follows the item's own key; a null item keeps the key last set.
    if (m_item) m_key = m_item->key();
    refresh();
    Q_EMIT changed();
}

bool SheetModelBase::setItemData(const QVariantMap &data) {
    // Converts the map to compact JSON text and parses it as a stored item; any std::exception
    // from that path returns false and leaves the current item unchanged.
    try {
        const QByteArray text =
            QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact);
        setItem(kv::makeItem(MediaItem::fromJson(Json::parse(text.toStdString()))));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// --- channel sheet

void ChannelSheetModel::setDetails(bool d) {
    // No signal when the value does not change.
    if (m_details == d) return;
    m_details = d;
    Q_EMIT changed();
}

QString ChannelSheetModel::providerLine() const {
    if (!item() || !app()) return QString();
    const ChannelEdit *edit = app()->edits().edits.find(item()->key());
    // A rename exists when the edit holds a name; the provider's name is passed only when there is
    // an edit.
    return sheets::providerNameLine(edit && edit->name.has_value(), edit ? edit->providerName : QString());
}

QList<SheetEntry> ChannelSheetModel::entryList() const {
    if (!item() || !app()) return {};
    const QString key = item()->key();
    sheets::ChannelFacts f;
    f.details = m_details;
    f.favourite = app()->isFavorite(*item());
    f.pinned = app()->isPinned(key);
    // QList::indexOf gives -1 for a channel that is not pinned.
    f.position = int(app()->edits().pins.indexOf(key));
    f.pinCount = int(app()->edits().pins.size());
    f.hasEdit = app()->edits().edits.find(key) != nullptr;
    return sheets::channelEntries(f);
}

QVariantList ChannelSheetModel::entries() const {
    return toList(entryList());
}

void ChannelSheetModel::act(const QString &id) {
    if (!item() || !app()) return;
    const MediaItemPtr channel = item(); // the sheet may be redrawn while acting
    const QString key = channel->key();
    // The entry list is read before acting because the action itself changes it (unpinning removes
    // the move entries); an unknown id gives false and no close.
    const bool closes = [&] {
        for (const SheetEntry &e : entryList())
            if (e.id == id) return e.closesFirst;
        return false;
    }();
    if (closes) Q_EMIT closeRequested();
    if (id == u"details")
        ItemRouter::instance().openChannelPage(*channel);
    else if (id == u"favourite")
        app()->toggleFavorite(*channel);
    else if (id == u"unpin")
        app()->unpinChannel(key);
    else if (id == u"moveUp")
        app()->movePinned(key, -1);
    else if (id == u"moveDown")
        app()->movePinned(key, 1);
    else if (id == u"pin")
        app()->pinChannel(*channel);
    else if (id == u"hide")
        app()->hideChannel(*channel);
    else if (id == u"reset")
        app()->resetChannel(key);
}

void ChannelSheetModel::rename(const QString &text) {
    if (item() && app()) {
        const MediaItemPtr channel = item();
        app()->renameChannel(*channel, text);
    }
    // Asks to close even when there is no item or state.
    Q_EMIT closeRequested();
}

// --- collections sheet

QString CollectionsSheetModel::heading() const {
    return trf(QStringLiteral("Add \"{name}\" to"), {{QStringLiteral("name"), name()}});
}

QVariantList CollectionsSheetModel::rows() const {
    QVariantList out;
    if (!app() || !item()) return out;
    const QString key = item()->key();
    // One row per collection, in the order AppState::collections() holds them.
    for (const auto &[collection, keys] : app()->collections())
        out.append(QVariantMap{{QStringLiteral("name"), collection},
                               {QStringLiteral("ticked"), keys.contains(key)},
                               {QStringLiteral("subtitle"), sheets::itemCountText(keys.size())}});
    return out;
}

void CollectionsSheetModel::toggle(const QString &collection) {
    if (app() && item()) app()->toggleInCollection(collection, *item());
}

QString CollectionsSheetModel::create(const QString &text) {
    // Blank or whitespace-only text, or no item or state, returns an empty string with no message;
    // a false from createCollection is reported as a taken name.
    if (!app() || !item() || text.trimmed().isEmpty()) return QString();
    const MediaItemPtr it = item();
    if (!app()->createCollection(text)) {
        const QString taken = kv::tr(QStringLiteral("That name is taken."));
        Q_EMIT message(taken);
        return taken;
    }
    // The item is added under the trimmed name.
    app()->toggleInCollection(text.trimmed(), *it);
    return QString();
}

// --- programme sheet

void ProgrammeSheetModel::open(const MediaItemPtr &channel, const Programme &programme,
                               const ItemList &queue) {
    m_programme = programme;
    m_queue = queue;
    // Now is read once, so catch-up, the frozen state and the info line agree on the same moment;
    // the clock format is 24-hour when there are no settings.
    const qint64 now = clock().nowMs();
    const bool catchUp = channel && app() && app()->catchUpFor(*channel, programme, now);
    m_state = sheets::freezeProgramme(programme, now, catchUp, settings() ? settings()->use24h() : true);
    m_infoLine = sheets::programmeInfoLine(channel ? channel->name : QString(), programme, m_state, now);
    // setItem comes last so its refresh and changed() see the programme fields already set.
    setItem(channel);
}

void ProgrammeSheetModel::openFor(const QString &channelKey, const QString &title, double start, double stop,
                                  const QString &desc, const QStringList &queueKeys) {
    // Start and stop are truncated to qint64; an empty description becomes none, so
    // hasDescription() is false.
    Programme p{title, qint64(start), qint64(stop),
                desc.isEmpty() ? std::nullopt : std::optional<QString>(desc)};
    ItemList::Vector queue;
    // Queue keys the library does not hold are dropped; with no AppState both the queue and the
    // channel are empty.
    if (app())
        for (const QString &k : queueKeys)
            if (MediaItemPtr q = app()->_byKey(k)) queue.push_back(q);
    open(app() ? app()->_byKey(channelKey) : nullptr, p, ItemList(std::move(queue)));
}

QString ProgrammeSheetModel::description() const {
    return hasDescription() ? *m_programme.desc
                            : kv::tr(QStringLiteral("The guide has no description for this programme."));
}

QList<SheetEntry> ProgrammeSheetModel::rowList() const {
    if (!item()) return {};
    sheets::ReminderFacts reminder;
    if (app()) {
        reminder.has = app()->hasReminder(*item(), m_programme);
        reminder.lead = app()->reminderLead();
    }
    return sheets::programmeRows(m_state, item()->name, m_programme, item()->arch,
                                 app() && app()->canCatchUp(*item()), reminder);
}

QVariantList ProgrammeSheetModel::rows() const {
    return toList(rowList());
}

void ProgrammeSheetModel::act(const QString &id) {
    if (!item()) return;
    // Copies are taken before closeRequested(), since closing may reset the sheet's fields.
    const MediaItemPtr channel = item();
    const Programme programme = m_programme;
    const ItemList queue = m_queue;
    if (id == u"reminder") {
        // Whether a reminder exists is read before closing; the task is started and act does not
        // await it.
        const bool has = app() && app()->hasReminder(*channel, programme);
        Q_EMIT closeRequested();
        QCoro::Task<> running = remind(has);
        Q_UNUSED(running);
        return;
    }
    Q_EMIT closeRequested();
    // Any other id only closes the sheet.
    if (id == u"catchup")
        ItemRouter::instance().openCatchUp(*channel, programme);
    else if (id == u"live")
        ItemRouter::instance().openItem(*channel, queue);
}

QCoro::Task<> ProgrammeSheetModel::remind(bool has) {
    // The sheet is closed by now: the message goes to the routes' message area.
    QPointer<AppState> state(app());
    // Values are copied before the first suspension, because the sheet's fields may change while
    // the coroutine waits.
    const MediaItemPtr channel = item();
    const Programme programme = m_programme;
    const bool use24h = m_state.use24h;
    if (!state || !channel) co_return;
    if (has) {
        const QString key = channel->key();
        std::optional<Reminder> found;
        // Matched by channel key and start time; the last match wins.
        for (const Reminder &r : state->reminders())
            if (r.channelKey == key && r.at == programme.start) found = r;
        if (!found) co_return; // removed meanwhile: nothing to say
        QCoro::Task<> removing = state->removeReminder(*found);
        co_await removing;
        ItemRouter::instance().routes().message(kv::tr(QStringLiteral("Reminder removed")));
        co_return;
    }
    QCoro::Task<AppState::ReminderAdded> adding = state->addReminder(*channel, programme);
    const AppState::ReminderAdded added = co_await adding;
    // The message is built from the added and system flags together with the start time.
    ItemRouter::instance().routes().message(
        sheets::reminderAddedMessage(added.added, added.system, programme.start, use24h));
}

// --- quick look

PeekSheetModel::PeekSheetModel(QObject *parent) : SheetModelBase(parent), m_load(new DetailsLoad(this)) {
    // A change in the load's state is forwarded as changed(), so arriving details redraw the
    // sheet.
    connect(m_load, &DetailsLoad::stateChanged, this, &SheetModelBase::changed);
    connect(this, &SheetModelBase::changed, this, [this] {
        // A load starts only with an item and while none is running or finished.
        if (!item() || m_load->loading() || m_load->finished()) return;
        QPointer<AppState> state(app());
        QPointer<SettingsState> prefs(settings());
        // The loader holds guarded pointers, so a state destroyed meanwhile is passed as null.
        m_load->setLoader(
            [state, prefs](MediaItem i) { return loadDetails(state.data(), prefs.data(), std::move(i)); });
        m_load->start(*item());
    });
    // Settings changes also redraw the sheet.
    if (settings()) connect(settings(), &SettingsState::changed, this, &SheetModelBase::changed);
}

std::optional<TmdbInfo> PeekSheetModel::info() const {
    // Details count only once the load has finished.
    return m_load->finished() ? m_load->result() : std::nullopt;
}

QStringList PeekSheetModel::facts() const {
    return item() ? sheets::peekFacts(*item(), info()) : QStringList();
}

QString PeekSheetModel::genres() const {
    const auto i = info();
    return i ? i->genres.join(QStringLiteral(" · ")) : QString();
}

QString PeekSheetModel::plot() const {
    const auto i = info();
    // Order: the film database's overview, then the provider's plot, then "No description" when
    // the load finished, else "Loading…".
    if (i && i->overview && !i->overview->trimmed().isEmpty()) return *i->overview;
    if (item() && item()->plot && !item()->plot->trimmed().isEmpty()) return *item()->plot;
    return m_load->finished() ? kv::tr(QStringLiteral("No description from your provider."))
                              : kv::tr(QStringLiteral("Loading…"));
}

QString PeekSheetModel::poster() const {
    const auto i = info();
    if (i && i->poster) return *i->poster;
    return item() ? item()->poster.value_or(QString()) : QString();
}

QUrl PeekSheetModel::posterSource() const {
    const QString address = poster();
    // The provider's headers go only with the provider's own picture, not to the film database.
    const bool own = item() && item()->poster && *item()->poster == address;
    // Example: when the database poster replaces the item's own, the addresses differ and no
    // headers are sent.
    return netImageSource(address, own ? item()->hdr.value_or(Headers()) : Headers());
}

double PeekSheetModel::progress() const {
    if (!item() || !app()) return -1;
    // -1 without an item, state or recorded fraction.
    return app()->progressOf(*item()).value_or(-1);
}

QList<SheetEntry> PeekSheetModel::buttonList() const {
    if (!item() || !app()) return {};
    sheets::PeekFacts f;
    f.series = item()->kind == MediaKind::series;
    // Series get no resume position.
    if (!f.series) f.resume = app()->resumeFor(*item());
    f.autoResume = settings() ? settings()->autoResume() : true;
    f.watched = app()->isWatched(*item());
    f.favourite = app()->isFavorite(*item());
    return sheets::peekButtons(f);
}

QVariantList PeekSheetModel::buttons() const {
    return toList(buttonList());
}

QVariantList PeekSheetModel::related() const {
    QVariantList out;
    if (!item() || !app()) return out;
    const CatalogPtr shown = app()->shown();
    // At most 12 similar titles, taken from the shown catalogue's items of the same kind.
    for (const MediaItemPtr &i : similarTo(*item(), shown->itemsOf(item()->kind), 12))
        out.append(QVariantMap{{QStringLiteral("key"), i->key()},
                               {QStringLiteral("name"), i->name},
                               {QStringLiteral("poster"), i->poster.value_or(QString())}});
    return out;
}

void PeekSheetModel::act(const QString &id) {
    if (!item() || !app()) return;
    const MediaItemPtr it = item();
    if (id == u"play") {
        // A refused play returns before anything else, so the sheet stays open.
        if (!NavGuard::allow()) return;
        const bool autoResume = settings() ? settings()->autoResume() : true;
        // A resume position is used only when auto-resume is on, which is the default without
        // settings.
        const auto resume = autoResume ? app()->resumeFor(*it) : std::nullopt;
        // The details load is closed before the sheet asks to close.
        close();
        Q_EMIT closeRequested();
        ItemRouter::instance().play(*it, resume, false); // the guard was asked above
    } else if (id == u"episodes" || id == u"details") {
        close();
        Q_EMIT closeRequested();
        ItemRouter::instance().openItem(*it);
    } else if (id == u"mylist") {
        // These two do not close the sheet; the change returns as a redraw through
        // AppState::changed.
        app()->toggleFavorite(*it);
    } else if (id == u"watched") {
        app()->setWatched({it}, !app()->isWatched(*it));
    }
}

void PeekSheetModel::close() {
    m_load->close();
}

} // namespace kv
