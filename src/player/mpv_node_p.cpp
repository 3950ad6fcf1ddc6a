/*
 * Converts between Qt variants and libmpv node trees in both directions, and terminates a shared
 * libmpv core away from the calling thread. build allocates a tree with new and new[], and destroy
 * is its exact counterpart, so trees built here must be freed by destroy and never by
 * mpv_free_node_contents. NodeBuilder ties the two to its own lifetime. nodeToVariant only reads a
 * tree and copies strings into QString, so the caller still frees the nodes that mpv handed out.
 */
#include "mpv_node_p.h"

#include <QThreadPool>
#include <QVariantMap>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace kv::detail {

namespace {

// Gives the node its own terminated copy, which outlives the temporary QByteArray it came from;
// destroy frees it with delete[].
char *dupString(const QByteArray &b) {
    char *s = new char[size_t(b.size()) + 1];
    std::memcpy(s, b.constData(), size_t(b.size()));
    s[b.size()] = '\0';
    return s;
}

// Fills dst recursively: booleans become flags, the four integer types int64, float and double
// doubles, lists and string lists arrays, maps maps with UTF-8 keys, and every other type its
// toString text.
void build(mpv_node &dst, const QVariant &v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
        dst.format = MPV_FORMAT_FLAG;
        dst.u.flag = v.toBool() ? 1 : 0;
        return;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        dst.format = MPV_FORMAT_INT64;
        dst.u.int64 = v.toLongLong();
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        dst.format = MPV_FORMAT_DOUBLE;
        dst.u.double_ = v.toDouble();
        return;
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        const QVariantList list = v.toList();
        // Value-initialised, so keys stays null for an array; destroy relies on that to skip
        // freeing keys.
        auto *l = new mpv_node_list{};
        l->num = int(list.size());
        l->values = new mpv_node[size_t(list.size())]{};
        for (int i = 0; i < l->num; ++i)
            build(l->values[i], list.at(i));
        dst.format = MPV_FORMAT_NODE_ARRAY;
        dst.u.list = l;
        return;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        auto *l = new mpv_node_list{};
        l->num = int(map.size());
        l->values = new mpv_node[size_t(map.size())]{};
        // Keys are stored in the map's sorted key order, each at the same index as its value.
        l->keys = new char *[size_t(map.size())];
        int i = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it, ++i) {
            l->keys[i] = dupString(it.key().toUtf8());
            build(l->values[i], it.value());
        }
        dst.format = MPV_FORMAT_NODE_MAP;
        dst.u.list = l;
        return;
    }
    default:
        dst.format = MPV_FORMAT_STRING;
        dst.u.string = dupString(v.toString().toUtf8());
        return;
    }
}

// Frees strings and lists depth first and resets the format to NONE, so a second call on the same
// node does nothing; scalar formats own no memory and only get the reset.
void destroy(mpv_node &n) {
    if (n.format == MPV_FORMAT_STRING) {
        delete[] n.u.string;
    } else if (n.format == MPV_FORMAT_NODE_ARRAY || n.format == MPV_FORMAT_NODE_MAP) {
        mpv_node_list *l = n.u.list;
        for (int i = 0; i < l->num; ++i) {
            destroy(l->values[i]);
            if (l->keys) delete[] l->keys[i];
        }
        delete[] l->values;
        delete[] l->keys;
        delete l;
    }
    n.format = MPV_FORMAT_NONE;
}

} // namespace

NodeBuilder::NodeBuilder(const QVariant &value) {
    build(m_node, value);
}
NodeBuilder::~NodeBuilder() {
    destroy(m_node);
}

// Expects a non-null node. Formats without a case here, NONE among them, give an invalid variant,
// and a repeated map key keeps its last value.
QVariant nodeToVariant(const mpv_node *node) {
    switch (node->format) {
    case MPV_FORMAT_STRING:
    case MPV_FORMAT_OSD_STRING:
        return QString::fromUtf8(node->u.string);
    case MPV_FORMAT_FLAG:
        return bool(node->u.flag);
    case MPV_FORMAT_INT64:
        return qlonglong(node->u.int64);
    case MPV_FORMAT_DOUBLE:
        return node->u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList list;
        for (int i = 0; i < node->u.list->num; ++i)
            list.append(nodeToVariant(&node->u.list->values[i]));
        return list;
    }
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap map;
        for (int i = 0; i < node->u.list->num; ++i)
            map.insert(QString::fromUtf8(node->u.list->keys[i]), nodeToVariant(&node->u.list->values[i]));
        return map;
    }
    default:
        return {};
    }
}

MpvCore::~MpvCore() {
    // Copied out because the pooled task runs after this object is gone.
    mpv_handle *h = handle;
    if (!h) return;
    // Terminating waits for the playback thread, which may sit in a network read that takes a
    // moment to abort: never on the interface or render thread.
    // The player's threads leave their freed memory in the allocator's per-thread pools; hand
    // it back to the system once the player is gone, or every closed preview keeps its share.
    QThreadPool::globalInstance()->start([h] {
        mpv_terminate_destroy(h);
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    });
}

} // namespace kv::detail
