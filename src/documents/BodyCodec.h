#pragma once

#include <QByteArray>
#include <stdexcept>

// A stored body or attachment that cannot be expanded.
class BodyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The container of document bodies and stored attachments: the uncompressed length N as a
// signed 32-bit little-endian number, then one zlib stream of the N bytes.
namespace BodyCodec {

// How far a whole body may expand, in bytes, where the caller names no limit of its own (the
// default of the MaxBodyMB setting). A body claiming more is refused before anything is inflated.
constexpr qint64 kDefaultExpandedLimit = qint64(1) << 30;

// Deflate never packs more than 1032 bytes into one: a length beyond that ratio of the
// compressed data cannot be honest.
constexpr qint64 kMaxInflateRatio = 1032;

// Compression level 0 none, 1 fastest, 2 zlib's default, 3 maximum; other values mean 2.
QByteArray CompressStream(const QByteArray& content, int level);

// Expands one body starting at offset. The length prefix is not trusted: a negative N, an N
// beyond expandedLimit or beyond what the compressed bytes could hold, or data that inflates
// to fewer than N bytes, is an error, and memory follows the data actually inflated. Inflation
// stops as soon as N bytes are out; the trailer is not required.
QByteArray DecompressStream(const QByteArray& body, qint64 expandedLimit = kDefaultExpandedLimit,
                            qsizetype offset = 0);

// The first min(wanted, N) bytes of the body's content, inflating only as far as needed (for
// reading the start of a document without expanding all of it). The same errors as
// DecompressStream for the part it reads; memory follows the bytes returned.
QByteArray DecompressPrefix(const QByteArray& body, qsizetype wanted, qsizetype offset = 0);

}  // namespace BodyCodec
