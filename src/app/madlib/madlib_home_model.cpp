/*
 * Holds a four-part sentence and the items of the shown catalogue that fit it, from madlibMatches,
 * exposing the first stripLength of them as rows along with the chips and the result line. Static
 * helpers map each part to its values, as ints for QML, and to their words. rebuild() runs on the
 * app state's change and on choose(); it works out the matches again only when the catalogue
 * pointer or the sentence differs from the last build, and otherwise only refreshes the marks.
 * MadlibPickerModel asks its home for the entries of one part and hands a chosen value back
 * through the home's choose(), which rebuilds.
 */
#include "madlib_home_model.h"

#include "item_router.h"
#include "l10n/l10n.h"
#include "state/app_state.h"
#include "state/qml_states.h"

namespace kv {

QString madEraWord(Era era) {
    switch (era) {
    case Era::any:
        return QStringLiteral("any year");
    case Era::y2020:
        return QStringLiteral("2020s");
    case Era::y2010:
        return QStringLiteral("2010s");
    case Era::y2000:
        return QStringLiteral("2000s");
    case Era::older:
        return QStringLiteral("1990s and older");
    }
    // Only reached for a value outside the enum.
    return {};
}

namespace {

const QList<Era> &allEras() {
    // This order is the order of the era picker.
    static const QList<Era> all = {Era::any, Era::y2020, Era::y2010, Era::y2000, Era::older};
    return all;
}

// QML sees the values as ints.
template <typename E> QList<int> numbers(const QList<E> &values) {
    QList<int> out;
    for (E v : values)
        out << int(v);
    return out;
}

int valueIn(const MadSentence &s, MadPart part) {
    switch (part) {
    case MadPart::kind:
        return int(s.kind);
    case MadPart::mood:
        return int(s.mood);
    case MadPart::rating:
        return int(s.rating);
    case MadPart::era:
        return int(s.era);
    }
    // Only reached for a part outside the enum.
    return 0;
}

} // namespace

MadlibHomeModel::MadlibHomeModel(QObject *parent) : MarkedRowsModel(parent) {
    // The line without matches in the new language.
    connect(&L10n::instance(), &L10n::languageChanged, this, &MadlibHomeModel::changed);
    follow();
}

AppState *MadlibHomeModel::app() const {
    return m_stateSet ? m_app.data() : QmlStates::objects().app;
}

void MadlibHomeModel::setState(AppState *app) {
    m_app = app;
    m_stateSet = true;
    // Forces the next rebuild to work out the matches again.
    m_made = false;
    follow();
}

void MadlibHomeModel::follow() {
    // The single link is replaced, so only one state is followed at a time.
    disconnect(m_link);
    if (AppState *a = app()) m_link = connect(a, &AppState::changed, this, &MadlibHomeModel::rebuild);
    rebuild();
}

void MadlibHomeModel::setWide(bool wide) {
    if (wide == m_wide) return;
    m_wide = wide;
    Q_EMIT wideChanged();
}

QList<int> MadlibHomeModel::valuesOf(MadPart part) {
    switch (part) {
    case MadPart::kind:
        return numbers(allMadKinds());
    case MadPart::mood:
        return numbers(allMadMoods());
    case MadPart::rating:
        return numbers(allMadRatings());
    case MadPart::era:
        return numbers(allEras());
    }
    return {};
}

QString MadlibHomeModel::wordOf(MadPart part, int value) {
    // Checked before the enum cast, so an unknown era value such as 9 gives an empty word.
    if (!valuesOf(part).contains(value)) return {};
    switch (part) {
    case MadPart::kind:
        return madKindLabel(MadKind(value));
    case MadPart::mood:
        return madMoodLabel(MadMood(value));
    case MadPart::rating:
        return madRatingLabel(MadRating(value));
    case MadPart::era:
        return madEraWord(Era(value));
    }
    return {};
}

QString MadlibHomeModel::pickerTitle(MadPart part) {
    switch (part) {
    case MadPart::kind:
        return kv::tr(QStringLiteral("I feel like a"));
    case MadPart::mood:
        return QStringLiteral("that is");
    case MadPart::rating:
        return QStringLiteral("rated");
    case MadPart::era:
        return QStringLiteral("from");
    }
    return {};
}

MadSentence MadlibHomeModel::with(const MadSentence &sentence, MadPart part, int value) {
    // An unknown value returns the sentence unchanged, so choose() sees no change and does
    // nothing.
    if (!valuesOf(part).contains(value)) return sentence;
    MadSentence::Changes c;
    switch (part) {
    case MadPart::kind:
        c.kind = MadKind(value);
        break;
    case MadPart::mood:
        c.mood = MadMood(value);
        break;
    case MadPart::rating:
        c.rating = MadRating(value);
        break;
    case MadPart::era:
        c.era = Era(value);
        break;
    }
    // Changes carries only the one part set above.
    return sentence.copyWith(c);
}

MadChip MadlibHomeModel::chip(MadPart part) const {
    const int value = valueIn(m_sentence, part);
    // The kind chip stays filled, also for "anything"; the others only when set to something.
    const bool any = part == MadPart::era ? Era(value) == Era::any : value == 0;
    return MadChip(wordOf(part, value), part == MadPart::kind || !any);
}

QString MadlibHomeModel::resultLine(int matches) {
    // Zero or a negative count gives the translated line.
    if (matches <= 0) return kv::tr(QStringLiteral("Nothing matches. Loosen a word."));
    // 1 gives "1 title matches. Best first:", 5 gives "5 titles match. Best first:".
    return QString::number(matches) + u' ' +
           (matches == 1 ? QStringLiteral("title matches") : QStringLiteral("titles match")) +
           QStringLiteral(". Best first:");
}

CategoryNameOf MadlibHomeModel::categoryNames() const {
    // The state is held weakly, so the lambda gives empty names once the state is gone.
    QPointer<AppState> a = app();
    return [a](const MediaItem &item) {
        if (!a) return QString();
        return item.kind == MediaKind::live ? a->liveCategoryName(item) : a->vodCategoryName(item);
    };
}

void MadlibHomeModel::rebuild() {
    AppState *a = app();
    CatalogPtr shown = a ? a->shown() : emptyCatalog();
    if (!shown) shown = emptyCatalog();
    // Same catalogue pointer and same sentence: only the marks and the changed signal.
    if (m_made && shown == m_catalog && m_sentence == m_built) {
        renewMarks(); // favourites may have changed
        Q_EMIT changed();
        return;
    }
    m_catalog = shown;
    m_built = m_sentence;
    m_made = true;
    // The old list is held until the new one is assigned and is then passed to ItemList::release.
    ItemList old = m_matches;
    m_matches = madlibMatches(m_sentence, *shown, categoryNames());
    ItemList::release(std::move(old));
    // With 45 matches the strip holds 30 tiles while matchCount stays 45.
    const ItemList strip = m_matches.size() > stripLength
                               ? ItemList(ItemList::Vector(m_matches.begin(), m_matches.begin() + stripLength))
                               : m_matches;
    if (!showing(strip)) {
        replaceRows(strip);
        Q_EMIT replaced();
    }
    renewMarks();
    Q_EMIT changed();
}

QList<MadPickerEntry> MadlibHomeModel::pickerEntries(MadPart part) const {
    // Before the first build there is no catalogue, so the empty one is counted.
    const CatalogPtr library = m_catalog ? m_catalog : emptyCatalog();
    const CategoryNameOf names = categoryNames();
    const int current = valueIn(m_sentence, part);
    QList<MadPickerEntry> out;
    for (int value : valuesOf(part)) {
        MadPickerEntry e;
        e.value = value;
        e.word = wordOf(part, value);
        e.current = value == current;
        // The current value reuses the built matches when they fit the sentence; every other value
        // runs madlibMatches once more, on each picker load.
        e.count = value == current && m_made && m_built == m_sentence
                      ? matchCount()
                      : int(madlibMatches(with(m_sentence, part, value), *library, names).size());
        // The current value stays choosable even with no matches.
        e.enabled = e.count > 0 || e.current;
        out << e;
    }
    return out;
}

void MadlibHomeModel::choose(int part, int value) {
    // Parts run from 0 (kind) to 3 (era).
    if (part < 0 || part > int(MadPart::era)) return;
    const MadSentence next = with(m_sentence, MadPart(part), value);
    // No signal and no rebuild when the sentence stays the same.
    if (next == m_sentence) return;
    m_sentence = next;
    Q_EMIT sentenceChanged();
    rebuild();
}

void MadlibHomeModel::activate(int row) {
    if (!hasRow(row)) return;
    const MediaItemPtr item = m_items.at(row);
    // Anything other than a live channel opens with an empty queue.
    ItemRouter::instance().openItem(*item, item->kind == MediaKind::live ? m_matches : ItemList());
}

QVariant MadlibHomeModel::data(const QModelIndex &index, int role) const {
    if (role == LiveRole)
        return index.isValid() && hasRow(index.row()) && m_items.at(index.row())->kind == MediaKind::live;
    return MarkedRowsModel::data(index, role);
}

QHash<int, QByteArray> MadlibHomeModel::roleNames() const {
    QHash<int, QByteArray> roles = MarkedRowsModel::roleNames();
    roles.insert(LiveRole, "live");
    return roles;
}

// The picker.

MadlibPickerModel::MadlibPickerModel(QObject *parent) : QAbstractListModel(parent) {}

void MadlibPickerModel::setHome(MadlibHomeModel *home) {
    // The same home does not reload the entries.
    if (home == m_home) return;
    m_home = home;
    load();
}

void MadlibPickerModel::setPart(int part) {
    // A part out of range, or the part already set, is ignored.
    if (part < 0 || part > int(MadPart::era) || MadPart(part) == m_part) return;
    m_part = MadPart(part);
    load();
}

void MadlibPickerModel::load() {
    // The reset brackets the swap of the entries, so views read them again.
    beginResetModel();
    m_entries = m_home ? m_home->pickerEntries(m_part) : QList<MadPickerEntry>();
    endResetModel();
    Q_EMIT changed();
}

int MadlibPickerModel::currentRow() const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries.at(i).current) return int(i);
    // -1 when no entry is current.
    return -1;
}

bool MadlibPickerModel::choose(int row) {
    // A disabled row is refused, so no value without matches can be chosen unless it is the
    // current one.
    if (!m_home || row < 0 || row >= m_entries.size() || !m_entries.at(row).enabled) return false;
    m_home->choose(int(m_part), m_entries.at(row).value);
    return true;
}

int MadlibPickerModel::rowCount(const QModelIndex &parent) const {
    // A flat list: children of a valid index have no rows.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant MadlibPickerModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    const MadPickerEntry &e = m_entries.at(index.row());
    switch (role) {
    case WordRole:
    // The display role gives the word too.
    case Qt::DisplayRole:
        return e.word;
    case CountRole:
        return e.count;
    case CurrentRole:
        return e.current;
    case EnabledRole:
        return e.enabled;
    default:
        return {};
    }
}

QHash<int, QByteArray> MadlibPickerModel::roleNames() const {
    // EnabledRole is exposed to QML as "choosable".
    return {{WordRole, "word"}, {CountRole, "count"}, {CurrentRole, "current"}, {EnabledRole, "choosable"}};
}

} // namespace kv
