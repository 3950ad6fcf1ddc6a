#pragma once
// Whole-buffer gzip for test fixtures: what a server sends compressed, what a cache file holds.
#include <QByteArray>

namespace kv::test {

QByteArray gzip(const QByteArray &in);
// The decompressed bytes, or an empty array when the input is not one complete gzip stream.
QByteArray gunzip(const QByteArray &in);

} // namespace kv::test
