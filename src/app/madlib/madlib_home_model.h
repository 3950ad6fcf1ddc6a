#pragma once
// The madlib home's view-model: the sentence "Tonight I feel like a <kind> that is <mood>,
// <rating>, from <era>." with its four word chips, the items of the shown library that fit it
// (best rated first), the result line and the strip of the first 30 matches as a list model over
// the shared items; and the picker of one word, with the number of matches each of its values
// would give.
//
//   the sentence starts as movie / anything / any rating / any year; it lives as long as the model
//   and changes one word at a time (choose)
//   the matches are worked out again only when the sentence or the shown library changes, never
//   per key; a picker counts its values when it opens, over the library of the last build
//   activate(r): opens the tile's item; a live channel takes the whole match list as its queue
#include "picks/madlib.h"
#include "tiles/item_rows_model.h"
#include "tiles/tile_item.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kv {

class AppState;

// The four words of the sentence, in their order.
enum class MadPart { kind, mood, rating, era };

// "any year", "2020s", "2010s", "2000s", "1990s and older".
QString madEraWord(Era era);

// How one word chip looks and is spoken.
class MadChip {
    Q_GADGET
    QML_VALUE_TYPE(madChip)
    // The word as written (never translated).
    Q_PROPERTY(QString word READ word FINAL)
    // "Change: " and the word.
    Q_PROPERTY(QString spoken READ spoken FINAL)
    // Filled with the raised surface colour; transparent when false.
    Q_PROPERTY(bool filled READ filled FINAL)
public:
    MadChip() = default;
    MadChip(QString word, bool filled) : m_word(std::move(word)), m_filled(filled) {}
    QString word() const { return m_word; }
    QString spoken() const { return QStringLiteral("Change: ") + m_word; }
    bool filled() const { return m_filled; }
    bool operator==(const MadChip &o) const = default;

private:
    QString m_word;
    bool m_filled = false;
};

// One value of a picker.
struct MadPickerEntry {
    int value = 0;      // the value of the part (its enum as a number)
    QString word;       // as written
    int count = 0;      // matches of the sentence with this value in the part
    bool current = false;
    bool enabled = true; // false when nothing would match, unless it is the current value
};

class MadlibHomeModel : public kv::MarkedRowsModel {
    Q_OBJECT
    QML_ELEMENT
    // TV mode, or a window at least 800 wide (the view tells).
    Q_PROPERTY(bool wide READ wide WRITE setWide NOTIFY wideChanged FINAL)
    Q_PROPERTY(kv::MadChip kindChip READ kindChip NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(kv::MadChip moodChip READ moodChip NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(kv::MadChip ratingChip READ ratingChip NOTIFY sentenceChanged FINAL)
    Q_PROPERTY(kv::MadChip eraChip READ eraChip NOTIFY sentenceChanged FINAL)
    // The tiles of the strip.
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)
    // All the matches (the strip holds the first 30 of them).
    Q_PROPERTY(int matchCount READ matchCount NOTIFY changed FINAL)
    // "n title(s) match(es). Best first:", or "Nothing matches. Loosen a word." (translated).
    Q_PROPERTY(QString resultLine READ resultLine NOTIFY changed FINAL)

public:
    enum Role { LiveRole = OwnMarkedRole };
    static constexpr int stripLength = 30;

    explicit MadlibHomeModel(QObject *parent = nullptr);

    // The state it reads (by default the application's).
    void setState(AppState *app);

    bool wide() const { return m_wide; }
    void setWide(bool wide);

    const MadSentence &sentence() const { return m_sentence; }
    MadChip chip(MadPart part) const;
    MadChip kindChip() const { return chip(MadPart::kind); }
    MadChip moodChip() const { return chip(MadPart::mood); }
    MadChip ratingChip() const { return chip(MadPart::rating); }
    MadChip eraChip() const { return chip(MadPart::era); }
    const ItemList &matches() const { return m_matches; }
    int matchCount() const { return int(m_matches.size()); }
    QString resultLine() const { return resultLine(matchCount()); }
    static QString resultLine(int matches);

    // The sentence with one part set to a value (its enum as a number); out-of-range values are
    // ignored.
    static MadSentence with(const MadSentence &sentence, MadPart part, int value);
    // The values of a part in their declared order.
    static QList<int> valuesOf(MadPart part);
    static QString wordOf(MadPart part, int value);
    // The picker's title: "I feel like a" (translated), "that is", "rated", "from".
    static QString pickerTitle(MadPart part);
    // The picker of a part over the library of the last build.
    QList<MadPickerEntry> pickerEntries(MadPart part) const;

    // Sets the part to the value (the picker's choice); the matches follow.
    Q_INVOKABLE void choose(int part, int value);
    // Opens the tile's item (a live channel with all the matches as its queue).
    Q_INVOKABLE void activate(int row);

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();
    void wideChanged();
    void sentenceChanged();
    // Another list of matches: the strip shows it from its start.
    void replaced();

protected:
    AppState *markState() const override { return app(); }

private:
    AppState *app() const;
    CategoryNameOf categoryNames() const;
    void follow();
    void rebuild();

    QPointer<AppState> m_app;
    bool m_stateSet = false;
    QMetaObject::Connection m_link;
    bool m_wide = true;

    MadSentence m_sentence{MadKind::movie, MadMood::any, MadRating::any, Era::any};
    // What the matches were made from.
    CatalogPtr m_catalog;
    MadSentence m_built;
    bool m_made = false;
    ItemList m_matches;
};

// The list of one picker: the values of a part of the home's sentence, each with its count.
// Choosing a value hands it to the home that opened the picker; when that home is gone, nothing
// happens.
class MadlibPickerModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::MadlibHomeModel *home READ home WRITE setHome NOTIFY changed FINAL)
    // 0 kind, 1 mood, 2 rating, 3 era.
    Q_PROPERTY(int part READ part WRITE setPart NOTIFY changed FINAL)
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    // The row of the current value.
    Q_PROPERTY(int currentRow READ currentRow NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)

public:
    enum Role { WordRole = Qt::UserRole + 1, CountRole, CurrentRole, EnabledRole };

    explicit MadlibPickerModel(QObject *parent = nullptr);

    MadlibHomeModel *home() const { return m_home; }
    void setHome(MadlibHomeModel *home);
    int part() const { return int(m_part); }
    void setPart(int part);
    QString title() const { return MadlibHomeModel::pickerTitle(m_part); }
    int currentRow() const;
    int count() const { return int(m_entries.size()); }
    const QList<MadPickerEntry> &entries() const { return m_entries; }

    // Hands the row's value to the home; false when the home is gone or the row cannot be chosen.
    Q_INVOKABLE bool choose(int row);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void changed();

private:
    void load();

    QPointer<MadlibHomeModel> m_home;
    MadPart m_part = MadPart::kind;
    QList<MadPickerEntry> m_entries;
};

} // namespace kv
