#pragma once
// What each tab of the shell shows: a QML page by its address, with the properties it is made
// with. Screens that come later install their own page for their tab; until then a tab shows the
// page given here by default.
#include <QJSEngine>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <array>

namespace kv {

class ShellPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    struct Page {
        QUrl url;
        QVariantMap properties;
    };

    static ShellPages &instance();
    static ShellPages *create(QQmlEngine *, QJSEngine *);

    // Installs the page of a tab (tabs already built keep the page they were made with).
    void setPage(int tab, const QUrl &url, const QVariantMap &properties = {});
    // Puts every tab's default page back.
    void reset();

    Q_INVOKABLE QUrl url(int tab) const;
    Q_INVOKABLE QVariantMap properties(int tab) const;

Q_SIGNALS:
    void pagesChanged();

private:
    explicit ShellPages(QObject *parent = nullptr);
    std::array<Page, 9> m_pages;
};

} // namespace kv
