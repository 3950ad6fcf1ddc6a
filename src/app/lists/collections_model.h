#pragma once
// The collections page: one row per collection in stored order, with how many of its titles the
// library shows and how many keys it keeps; create, rename and delete. And one collection's page:
// its titles in stored order, open without a queue, removal at once by press and hold.
#include "followed_app.h"
#include "title_grid_model.h"

#include <QVariantList>

namespace kv {

class CollectionsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(kv::AppState *app READ app WRITE setApp NOTIFY changed FINAL)
    // One map per collection: name, subtitle ("3 here · 5 saved").
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed FINAL)
    Q_PROPERTY(int count READ count NOTIFY changed FINAL)

public:
    explicit CollectionsModel(QObject *parent = nullptr);

    AppState *app() const;
    void setApp(AppState *app);
    QVariantList rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    // "" when made, else the message to show.
    Q_INVOKABLE QString create(const QString &name);
    // "" when done (an unchanged name too: the collection goes to the end), else the message.
    Q_INVOKABLE QString rename(const QString &oldName, const QString &newName);
    Q_INVOKABLE void remove(const QString &name);
    // The delete question's title.
    Q_INVOKABLE QString deleteQuestion(const QString &name) const;

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    FollowedApp m_app;
    QVariantList m_rows;
};

class CollectionModel : public kv::TitleGridModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged FINAL)

public:
    explicit CollectionModel(QObject *parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString &name);

    // Opens the title, with no queue.
    Q_INVOKABLE void open(int index);
    // Takes the title out of the collection at once; gives the message to show ("" when nothing
    // was removed).
    Q_INVOKABLE QString removeAt(int index);

Q_SIGNALS:
    void nameChanged();

protected:
    void rebuild() override;

private:
    QString m_name;
};

} // namespace kv
