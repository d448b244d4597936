// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// The most of a file that is ever read: far more than a word file needs (a
// draw reaches only the first 32,768 items) or an About text holds.
constexpr std::size_t maximumFileBytes = std::size_t(64) << 20;

// The file as bytes, at most mostBytes of them (and never more than
// maximumFileBytes); the rest is never read.
// Only a regular file is read (a symbolic link to one too): a FIFO, a device,
// a folder or anything else gives no bytes, as do a missing or unreadable
// file, all without blocking. The learner sees no message; the files log
// says why.
std::string readWholeFile(const QString& path, std::size_t mostBytes = maximumFileBytes);

// Bytes handed out a piece at a time, in order; rewind() starts again at
// the first piece.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // The next piece, empty at the end.
    virtual std::string_view next() = 0;
    virtual void rewind() = 0;
};

// A file read a piece at a time, from its start, with the checks
// readWholeFile makes: only a regular file, never blocking, at most
// maximumFileBytes. A file that cannot be read says why and gives no piece;
// a read that fails later ends the pieces there and says why as well.
class FileReader final : public ByteSource {
public:
    explicit FileReader(const QString& path);
    ~FileReader() override;
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // Why the file gave no piece or its pieces ended early; empty while all is well.
    const std::string& failure() const { return m_failure; }
    // Whether the pieces ended at maximumFileBytes with more of the file beyond.
    bool cutAtCap() const { return m_cutAtCap; }

    std::string_view next() override;
    void rewind() override;

private:
    int m_fd = -1;
    std::size_t m_offset = 0;
    std::size_t m_firstPieceBytes = 0; // while the piece held is the first
    std::string m_failure;
    bool m_cutAtCap = false;
    std::unique_ptr<char[]> m_piece;
};

// Bytes in memory as a source, in pieces of at most pieceBytes.
class MemoryBytes final : public ByteSource {
public:
    explicit MemoryBytes(std::string_view bytes, std::size_t pieceBytes = std::size_t(1) << 16);
    std::string_view next() override;
    void rewind() override { m_offset = 0; }

private:
    std::string_view m_bytes;
    std::size_t m_pieceBytes;
    std::size_t m_offset = 0;
};

// The learner's own data folder: $XDG_DATA_HOME when it is an absolute path,
// else ~/.local/share.
QString learnerDataFolder();

// The folder that holds the running program.
QString programFolder();
