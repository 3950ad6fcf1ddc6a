#pragma once
// The navigation stack: the pages opened over the first screen (the full-screen player, the film,
// series and channel pages). Routing pushes them; Back pops the top one; catch-up from
// inside the player puts its page in place of the current one. A page is a QML file with the
// properties it is made with and, optionally, a model object the stack owns: the stack tells the
// model when its page closes (PageModel::pageClosing) and deletes it afterwards.
//
// QML: `Pages` in Kestrovane.Routing (depth, top, push, pop, replace); the window's PageHost shows
// the pages.
#include <QAbstractListModel>
#include <QJSEngine>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace kv {

// The model object of a page. The stack calls pageClosing() once, before the page goes.
class PageModel : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QObject::QObject;
    virtual void pageClosing() {}
};

class Pages : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged FINAL)
    Q_PROPERTY(QObject *top READ top NOTIFY depthChanged FINAL)

public:
    enum Role { SourceRole = Qt::UserRole + 1, PropertiesRole, PageIdRole };

    ~Pages() override;

    static Pages &instance();
    static Pages *create(QQmlEngine *, QJSEngine *);

    // Whether a page's file is part of the application (a module not built in has none).
    static bool exists(const QUrl &source);

    int depth() const { return int(m_pages.size()); }
    // The model of the top page (null when it has none or no page is open).
    QObject *top() const;
    bool isTop(const QObject *model) const;
    bool contains(const QObject *model) const;

    // Pushes a page; the stack owns `model` from now on. Gives the page's id.
    int push(const QUrl &source, QObject *model = nullptr, const QVariantMap &properties = {});
    // Closes the top page (if any) and pushes this one in its place.
    int replace(const QUrl &source, QObject *model = nullptr, const QVariantMap &properties = {});
    // The page of this model, when it is open, closes (with every page above it).
    void close(const QObject *model);
    // Closes every page (the application quits, the profile changes).
    Q_INVOKABLE void closeAll();

    // For QML pages that need no model.
    Q_INVOKABLE int pushPage(const QUrl &source, const QVariantMap &properties = {}) {
        return push(source, nullptr, properties);
    }
    // Closes the top page; false when none is open.
    Q_INVOKABLE bool pop();

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void depthChanged();

private:
    // Private: QML takes the process-wide stack from create().
    explicit Pages(QObject *parent = nullptr);

    struct Page {
        int id;
        QUrl source;
        QVariantMap properties;
        QPointer<QObject> model;
    };
    void closeTop();

    QList<Page> m_pages;
    int m_nextId = 1;
};

} // namespace kv
