#pragma once
// The lines the placeholder screens show, read from the root view and renewed on its every change:
// SetupFacts for the setup screen (the source, "Loading…", the error, or "No provider is
// active.").
#include "root_view.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kv {

class RootViewFacts : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(kv::RootView *view READ view WRITE setView NOTIFY viewChanged REQUIRED FINAL)
    Q_PROPERTY(QStringList lines READ lines NOTIFY linesChanged FINAL)

public:
    using QObject::QObject;

    RootView *view() const { return m_view; }
    void setView(RootView *view);
    virtual QStringList lines() const { return {}; }

Q_SIGNALS:
    void viewChanged();
    void linesChanged();

private:
    QPointer<RootView> m_view;
    QMetaObject::Connection m_connection;
    QMetaObject::Connection m_languageConnection;
};

class SetupFacts : public kv::RootViewFacts {
    Q_OBJECT
    QML_ELEMENT
public:
    using RootViewFacts::RootViewFacts;
    QStringList lines() const override;
};

} // namespace kv
