#pragma once
// Private: conversion between Qt variants and libmpv's node values, and the shared core handle.
#include <QVariant>
#include <mpv/client.h>

namespace kv::detail {

// A node tree built from a variant (string, bool, integer, double, list, map). Owns its memory.
class NodeBuilder {
public:
    explicit NodeBuilder(const QVariant &value);
    ~NodeBuilder();
    NodeBuilder(const NodeBuilder &) = delete;
    NodeBuilder &operator=(const NodeBuilder &) = delete;
    mpv_node *node() { return &m_node; }

private:
    mpv_node m_node{};
};

QVariant nodeToVariant(const mpv_node *node);

// The libmpv core, shared by the player and its video controller's render state. Destroying the
// last reference terminates the core on a worker thread (it may wait for the network to let go).
struct MpvCore {
    explicit MpvCore(mpv_handle *h) : handle(h) {}
    ~MpvCore();
    MpvCore(const MpvCore &) = delete;
    MpvCore &operator=(const MpvCore &) = delete;
    mpv_handle *handle;
};

} // namespace kv::detail
