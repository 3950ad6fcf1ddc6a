#pragma once
// The console home's view-model: a command line over the library. The prompt's text (`query`)
// decides everything shown:
//
//   "/..."        the commands that complete its first word; "/list" and "/recent" also show the
//                 user's list / the recently played titles as one group;
//   under 2 chars what to continue (8) and the user's list (8);
//   otherwise     a search of the library (at most 400 results) in up to three groups, channels,
//                 movies and series, narrowed by the kind filter.
//
// The model is itself the list the view scrolls: one line per command suggestion, then one line per
// item of the groups (the first line of a group carries the group's heading; a group without items
// is one heading line). Item lines hold the shared catalogue items, never copies.
//
// Run (Enter in the prompt): a command with a tab clears the prompt and asks for the tab
// (`tabAsked`); "/list" and "/recent" complete the prompt; a slash text that names no single command
// does nothing; any other text opens the first result (remembering the text as a search), a live
// channel with the live results as its queue.
//
// The previewed item is the row that last took the focus while it is among the results, else the
// first result. The status line tells the library's size, the sources in use, the profile (with two
// or more) and the time of the last rebuild; the model rebuilds when a state notifies, never on a
// timer.
#include "models/guide.h"
#include "models/media.h"
#include "tiles/tile_item.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kv {

class AppState;
class SettingsState;
class ProfilesState;

class ConsoleHomeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged FINAL)
    // 0 all, 1 channels, 2 movies, 3 series.
    Q_PROPERTY(int kind READ kind WRITE setKind NOTIFY changed FINAL)
    Q_PROPERTY(bool searching READ searching NOTIFY changed FINAL)
    // The number of results (the items of all groups).
    Q_PROPERTY(int resultCount READ resultCount NOTIFY changed FINAL)
    // "{n} result" / "{n} results" while searching, else empty.
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed FINAL)
    // The kind chips' labels, with their counts while searching ("all 12", "channels 3" ...).
    Q_PROPERTY(QStringList chips READ chips NOTIFY changed FINAL)
    Q_PROPERTY(int lineCount READ lineCount NOTIFY changed FINAL)
    // The text shown when there is neither a suggestion nor a group; empty otherwise.
    Q_PROPERTY(QString message READ message NOTIFY changed FINAL)
    // The remembered searches offered under the help text (at most 6); empty otherwise.
    Q_PROPERTY(QStringList remembered READ remembered NOTIFY changed FINAL)
    Q_PROPERTY(QString status READ status NOTIFY changed FINAL)

    // The previewed item and its texts.
    Q_PROPERTY(kv::TileItem preview READ preview NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewKey READ previewKey NOTIFY previewChanged FINAL)
    Q_PROPERTY(QString previewName READ previewName NOTIFY previewChanged FINAL)
    // "channel", "movie" or "series", with " · ★ {rating}" when rated.
    Q_PROPERTY(QString previewMeta READ previewMeta NOTIFY previewChanged FINAL)
    // The programme on now's description (channel) or the plot (film, series).
    Q_PROPERTY(QString previewText READ previewText NOTIFY previewChanged FINAL)
    // The poster (film, series) or logo (channel); empty without one.
    Q_PROPERTY(QString previewImage READ previewImage NOTIFY previewChanged FINAL)
    Q_PROPERTY(bool previewLive READ previewLive NOTIFY previewChanged FINAL)

public:
    enum Kind { All, Live, Movie, Series };
    Q_ENUM(Kind)

    enum Role {
        LineRole = Qt::UserRole + 1, // "command", "item" or "heading"
        CommandRole,
        DescriptionRole,
        HeadingRole,      // the group's title on the first line of a group, else empty
        HeadingCountRole, // the group's size
        TileRole,
        KeyRole,
        NameRole,
        NumberRole, // a channel's place among all results from 1, "·" for films and series
        SubRole,
        FavoriteRole,
        LiveRole,
    };

    struct Group {
        QString title;
        ItemList items;
    };

    explicit ConsoleHomeModel(QObject *parent = nullptr);

    // The states it reads (by default the application's).
    void setStates(AppState *app, SettingsState *settings, ProfilesState *profiles);

    QString query() const { return m_query; }
    void setQuery(const QString &text);
    int kind() const { return m_kind; }
    void setKind(int kind);
    bool searching() const { return m_searching; }
    int resultCount() const { return int(m_results.size()); }
    QString resultText() const;
    QStringList chips() const { return m_chips; }
    int lineCount() const { return int(m_lines.size()); }
    QString message() const { return m_message; }
    QStringList remembered() const { return m_remembered; }
    QString status() const { return m_status; }

    TileItem preview() const { return TileItem(m_preview); }
    QString previewKey() const { return m_preview ? m_preview->key() : QString(); }
    QString previewName() const { return m_preview ? m_preview->name : QString(); }
    QString previewMeta() const;
    QString previewText() const { return m_previewText; }
    QString previewImage() const;
    bool previewLive() const { return m_preview && m_preview->kind == MediaKind::live; }

    const QList<Group> &groups() const { return m_groups; }
    // The items of all groups in group order.
    const ItemList &results() const { return m_results; }
    // The commands that complete the prompt's first word.
    QStringList suggestions() const;
    const MediaItemPtr &previewItem() const { return m_preview; }
    // The item shown on a line (none for commands and headings).
    MediaItemPtr itemAt(int line) const;

    // Enter in the prompt.
    Q_INVOKABLE void run();
    // The suggestion on a line chosen: the prompt takes its command, then runs.
    Q_INVOKABLE void chooseCommand(int line);
    // An item line chosen: opens its item (a search is remembered first).
    Q_INVOKABLE void openLine(int line);
    // An item line took the focus: its item is previewed.
    Q_INVOKABLE void focusLine(int line);
    // A remembered search chosen: the prompt takes it.
    Q_INVOKABLE void chooseSearch(const QString &text);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void queryChanged();
    void changed();
    void previewChanged();
    // A command asks the shell for a tab.
    void tabAsked(int tab);

private:
    struct Line {
        enum Type { Command, Item, Heading } type = Item;
        int command = -1; // index in the command table
        QString heading;
        int headingCount = 0;
        MediaItemPtr item;
        int number = 0; // a channel's place among the results (0 for others)
        bool operator==(const Line &o) const {
            return type == o.type && command == o.command && heading == o.heading &&
                   headingCount == o.headingCount && item == o.item && number == o.number;
        }
    };
    struct Memo {
        QString q;
        int kind = 0;
        CatalogPtr view;
        quint64 favorites = 0, recents = 0;
        ItemList results;
    };

    AppState *app() const;
    SettingsState *settings() const;
    ProfilesState *profiles() const;
    void follow();
    void rebuild();
    ItemList search(AppState *a, const QString &q);
    void setLines(QList<Line> lines);
    void updatePreview();
    // The programme on now of a channel at the last rebuild's time.
    std::optional<Programme> onNow(const MediaItem &channel) const;
    QString subOf(const MediaItem &item) const;
    void open(const MediaItemPtr &item);

    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QPointer<ProfilesState> m_profiles;
    bool m_statesSet = false;
    QList<QMetaObject::Connection> m_connections;

    QString m_query;
    int m_kind = All;
    QString m_focusedKey;

    bool m_searching = false;
    QList<Group> m_groups;
    ItemList m_results;
    QList<Line> m_lines;
    QStringList m_chips;
    QString m_message;
    QStringList m_remembered;
    QString m_status;
    qint64 m_now = 0;
    std::optional<Memo> m_memo;

    MediaItemPtr m_preview;
    QString m_previewText;
};

} // namespace kv
