/*
 * Keeps the opened pages as a list model for QML, with the last row as the top of the stack. push
 * appends a row and takes ownership of the page's model. Every removal goes through closeTop,
 * which tells the model its page is closing, removes the row and schedules the model for deletion.
 * Page ids count up from 1 and are never reused in a run.
 */
#include "page_stack.h"

#include <QFile>

namespace kv {

Pages::Pages(QObject *parent) : QAbstractListModel(parent) {}

Pages::~Pages() {
    closeAll();
}

Pages &Pages::instance() {
    static Pages *pages = new Pages;
    return *pages;
}

Pages *Pages::create(QQmlEngine *, QJSEngine *) {
    Pages *p = &instance();
    QJSEngine::setObjectOwnership(p, QJSEngine::CppOwnership);
    return p;
}

QObject *Pages::top() const {
    return m_pages.isEmpty() ? nullptr : m_pages.constLast().model.data();
}

bool Pages::isTop(const QObject *model) const {
    return model && !m_pages.isEmpty() && m_pages.constLast().model == model;
}

bool Pages::contains(const QObject *model) const {
    if (!model) return false;
    for (const Page &p : m_pages)
        if (p.model == model) return true;
    return false;
}

int Pages::push(const QUrl &source, QObject *model, const QVariantMap &properties) {
    if (model) {
        // Parenting to the stack and C++ ownership keep QML from collecting the model while its
        // page is open.
        model->setParent(this);
        QJSEngine::setObjectOwnership(model, QJSEngine::CppOwnership);
    }
    const int id = m_nextId++;
    beginInsertRows({}, int(m_pages.size()), int(m_pages.size()));
    m_pages.append(Page{id, source, properties, model});
    endInsertRows();
    Q_EMIT depthChanged();
    return id;
}

int Pages::replace(const QUrl &source, QObject *model, const QVariantMap &properties) {
    if (!m_pages.isEmpty()) closeTop();
    return push(source, model, properties);
}

void Pages::closeTop() {
    // A copy, since removeLast destroys the entry; callers make sure the stack is not empty.
    const Page page = m_pages.constLast();
    // The model lets go of what it holds first (the player), then the page's view goes.
    if (auto *m = qobject_cast<PageModel *>(page.model.data())) m->pageClosing();
    const int row = int(m_pages.size()) - 1;
    beginRemoveRows({}, row, row);
    m_pages.removeLast();
    endRemoveRows();
    // The QPointer is null if the model was already destroyed; deleteLater waits for the event
    // loop, after the row removal has been handled.
    if (page.model) page.model->deleteLater();
    Q_EMIT depthChanged();
}

bool Pages::pop() {
    if (m_pages.isEmpty()) return false;
    closeTop();
    return true;
}

void Pages::close(const QObject *model) {
    if (!model) return;
    qsizetype at = -1;
    // The last match wins, so the topmost page with this model counts; pages close from the top
    // down to it.
    for (qsizetype i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].model == model) at = i;
    if (at < 0) return;
    while (m_pages.size() > at)
        closeTop();
}

void Pages::closeAll() {
    while (!m_pages.isEmpty())
        closeTop();
}

int Pages::rowCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(m_pages.size());
}

QVariant Pages::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_pages.size()) return {};
    const Page &p = m_pages[index.row()];
    switch (role) {
    case SourceRole:
        return p.source;
    case PropertiesRole:
        return p.properties;
    case PageIdRole:
        return p.id;
    default:
        return {};
    }
}

QHash<int, QByteArray> Pages::roleNames() const {
    return {{SourceRole, "pageSource"}, {PropertiesRole, "pageProperties"}, {PageIdRole, "pageId"}};
}

bool Pages::exists(const QUrl &source) {
    // Only qrc addresses can exist; their path is checked as a resource path under ':'.
    return source.scheme() == u"qrc" && QFile::exists(u':' + source.path());
}

} // namespace kv
