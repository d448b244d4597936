// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Files.h"
#include "platform/Text.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>

// The word files as they were last read, so that a switch back to a word
// set whose file is unchanged on disk takes its words without reading and
// converting it again: a learner's list in UTF-8 costs its conversion once,
// not at every click. Each file is kept with its stamp (FileStamp: device,
// inode, size and times to the nanosecond) and used again only while the
// same file, the learner's own or the shipped one, is the one chosen and a
// fresh look at it finds that very stamp; anything else reads it anew. A
// file stamped within settlingNs before its read began is not kept: a
// change in the same tick of the file system's clock could leave its stamp
// as it was.
class WordFileCache {
public:
    // Nanoseconds since the epoch, on the clock the file system stamps files by.
    using WallClock = std::function<std::int64_t()>;
    // FAT stamps a change to the even second; others to the tick or finer.
    static constexpr std::int64_t settlingNs = 2'000'000'000;

    static std::int64_t systemWallClockNs();

    explicit WordFileCache(WallClock now = systemWallClockNs);

    // The word store's text, at most storeBytes, of the word file of that
    // name: the learner's own when their folder holds one that can be read
    // ($XDG_DATA_HOME/jianwufeihua/内容/, normally
    // ~/.local/share/jianwufeihua/内容/), else the one in 内容/ beside the
    // program. The files log names a learner's own file, why an own file
    // that is there could not be read, and a conversion, or, for a file
    // kept from an earlier read, that it was kept.
    Text read(const QString& name, std::size_t storeBytes);

private:
    struct Kept {
        QString path;
        bool own = false;
        std::size_t storeBytes = 0;
        FileStamp stamp;
        Text text;
    };

    // The kept text of that word file when the file it came from is still
    // the one chosen and a fresh look finds it as it was read.
    const Text* unchanged(const QString& name, const QString& own, std::size_t storeBytes) const;
    // Keeps what was read of the file opened at path, when it was stamped
    // long enough before the read began.
    void keep(const QString& name, const QString& path, bool own, std::size_t storeBytes, const FileReader& file,
              const Text& text, std::int64_t readNs);

    WallClock m_now;
    std::map<QString, Kept> m_kept; // by the word file's name
};
