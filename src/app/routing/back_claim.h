#pragma once
// A screen that takes the Back key for itself while something holds (the companion tab while its
// web view has a page to go back to), wherever the focus is in the window. The screen's root says
// so with the attached properties
//     BackClaim.active: view.canGoBack
//     BackClaim.onTaken: view.goBack()
// and the host that shows it (the shell, for its shown tab) offers every Back press first:
//     if (BackClaim.offer(shownPage)) event.accepted = true
// A page that is not visible never takes the press.
#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kv {

class BackClaimAttached : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged FINAL)

public:
    explicit BackClaimAttached(QObject *parent);

    bool active() const { return m_active; }
    void setActive(bool on);

    // Offers a Back press to `page`: true when the page took it (it is visible and its claim is
    // active), after telling it.
    Q_INVOKABLE bool offer(QQuickItem *page) const;

Q_SIGNALS:
    void activeChanged();
    // The page took a Back press.
    void taken();

private:
    bool m_active = false;
};

class BackClaim : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("BackClaim is an attached property")
    QML_ATTACHED(kv::BackClaimAttached)

public:
    static BackClaimAttached *qmlAttachedProperties(QObject *object);
    // The claim of an item, if it made one.
    static BackClaimAttached *of(const QQuickItem *item);
    static bool offer(QQuickItem *page);
};

} // namespace kv
