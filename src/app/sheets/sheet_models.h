#pragma once
// The view-models of the action sheets. Each reads the application state (redrawn on its every
// change) and acts through it; the rules are those of sheet_rules.h. Items are named by their
// item key in the library the user sees.
#include "sheet_rules.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcorotask.h>

namespace kv {

class AppState;
class SettingsState;
class DetailsLoad;

// The common part: the state objects (the application's unless a test sets others) and one item.
class SheetModelBase : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString itemKey READ itemKey WRITE setItemKey NOTIFY changed FINAL)
    Q_PROPERTY(QString name READ name NOTIFY changed FINAL)
    Q_PROPERTY(bool valid READ valid NOTIFY changed FINAL)

public:
    explicit SheetModelBase(QObject *parent = nullptr);

    void setStates(AppState *app, SettingsState *settings);
    AppState *app() const;
    SettingsState *settings() const;

    QString itemKey() const { return m_key; }
    void setItemKey(const QString &key);
    // Sets the item itself (C++ callers and tests).
    void setItem(MediaItemPtr item);
    // Sets the item from its stored form ("id", "name", "kind", ...), for an item that is not in
    // the library shown (a title of another source, pictures); false when it is not one.
    Q_INVOKABLE bool setItemData(const QVariantMap &data);
    const MediaItemPtr &item() const { return m_item; }
    QString name() const { return m_item ? m_item->name : QString(); }
    bool valid() const { return m_item != nullptr; }

Q_SIGNALS:
    void changed();
    // Asks the view to close the sheet.
    void closeRequested();
    // A short message for the nearest message area.
    void message(const QString &text);

protected:
    virtual void refresh() {}

private:
    void watch();
    QPointer<AppState> m_app;
    QPointer<SettingsState> m_settings;
    QMetaObject::Connection m_conn;
    QString m_key;
    MediaItemPtr m_item;
};

class ChannelSheetModel : public kv::SheetModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool details READ details WRITE setDetails NOTIFY changed FINAL)
    Q_PROPERTY(QString providerLine READ providerLine NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList entries READ entries NOTIFY changed FINAL)

public:
    using SheetModelBase::SheetModelBase;

    bool details() const { return m_details; }
    void setDetails(bool d);
    QString providerLine() const;
    QList<sheets::SheetEntry> entryList() const;
    QVariantList entries() const;

    // Runs an entry's action (all but "collection" and "rename", which open their dialogs).
    Q_INVOKABLE void act(const QString &id);
    // The rename dialog answered: an empty or the provider's name removes the rename. Closes.
    Q_INVOKABLE void rename(const QString &text);

private:
    bool m_details = true;
};

class CollectionsSheetModel : public kv::SheetModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString heading READ heading NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)

public:
    using SheetModelBase::SheetModelBase;

    QString heading() const;
    // name, ticked, subtitle per collection, in creation order.
    QVariantList rows() const;
    Q_INVOKABLE void toggle(const QString &name);
    // A name from the dialog: blank does nothing; a taken name gives "That name is taken."
    // (also as message()); otherwise creates the collection holding the item and gives "".
    Q_INVOKABLE QString create(const QString &name);
};

class ProgrammeSheetModel : public kv::SheetModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    Q_PROPERTY(QString infoLine READ infoLine NOTIFY changed FINAL)
    Q_PROPERTY(QString description READ description NOTIFY changed FINAL)
    Q_PROPERTY(bool hasDescription READ hasDescription NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)

public:
    using SheetModelBase::SheetModelBase;

    // Fixes the sheet's state at this moment (the core clock's now).
    void open(const MediaItemPtr &channel, const Programme &programme, const ItemList &queue = {});
    // For QML: the channel by key and the programme by its fields.
    Q_INVOKABLE void openFor(const QString &channelKey, const QString &title, double start, double stop,
                             const QString &desc, const QStringList &queueKeys = {});

    QString title() const { return m_programme.title; }
    QString infoLine() const { return m_infoLine; }
    QString description() const;
    bool hasDescription() const { return m_programme.desc && !m_programme.desc->trimmed().isEmpty(); }
    QList<sheets::SheetEntry> rowList() const;
    QVariantList rows() const;
    const sheets::ProgrammeState &state() const { return m_state; }

    // Runs a row: asks to close first, then acts; the reminder's outcome comes as message().
    Q_INVOKABLE void act(const QString &id);

private:
    QCoro::Task<> remind(bool has);
    Programme m_programme;
    ItemList m_queue;
    sheets::ProgrammeState m_state;
    QString m_infoLine;
};

class PeekSheetModel : public kv::SheetModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList facts READ facts NOTIFY changed FINAL)
    Q_PROPERTY(QString genres READ genres NOTIFY changed FINAL)
    Q_PROPERTY(QString plot READ plot NOTIFY changed FINAL)
    Q_PROPERTY(QString poster READ poster NOTIFY changed FINAL)
    // The poster as the image cache loads it ("image://net/..."), with the item's request headers
    // when it is the item's own picture.
    Q_PROPERTY(QUrl posterSource READ posterSource NOTIFY changed FINAL)
    Q_PROPERTY(double progress READ progress NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList buttons READ buttons NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList related READ related NOTIFY changed FINAL)

public:
    explicit PeekSheetModel(QObject *parent = nullptr);

    // The details load of this sheet (started with the item, kept for the sheet's life).
    DetailsLoad *load() const { return m_load; }

    std::optional<TmdbInfo> info() const;
    QStringList facts() const;
    QString genres() const;
    QString plot() const;
    QString poster() const;
    QUrl posterSource() const;
    double progress() const; // -1 without a fraction
    QList<sheets::SheetEntry> buttonList() const;
    QVariantList buttons() const;
    // Titles of the same kind and category, as {key, name, poster}.
    QVariantList related() const;

    Q_INVOKABLE void act(const QString &id);
    Q_INVOKABLE void close();

private:
    DetailsLoad *m_load;
};

} // namespace kv
