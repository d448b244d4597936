// SPDX-License-Identifier: GPL-3.0-or-later
#include "drill/WordFileCache.h"

#include "drill/WordFile.h"
#include "platform/Log.h"

#include <QFileInfo>

#include <algorithm>
#include <ctime>
#include <sys/stat.h>
#include <utility>

namespace {

// Gives out a word file's text, from memory while the entry kept for that name still matches the
// disk, and otherwise from a fresh read. A call to read first asks unchanged, which compares path,
// size limit and stamp. On a miss the learner's file is tried before the shipped one, and keep
// then stores the result in m_kept or drops the entry.
constexpr auto installedFolder = "内容/";
constexpr auto ownFolder = "/jianwufeihua/内容/";

// Whether something by that name is there at all, a dangling link included.
bool isThere(const QString& path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

} // namespace

std::int64_t WordFileCache::systemWallClockNs()
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // Widened before multiplying, so the product is 64-bit whatever the width of tv_sec: 5 s and
    // 20 ns give 5'000'000'020.
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

WordFileCache::WordFileCache(WallClock now)
    : m_now(std::move(now))
{
}

Text WordFileCache::read(const QString& name, std::size_t storeBytes)
{
    // Taken before the file is looked at: a change after it leaves a later stamp.
    const std::int64_t readNs = m_now();
    const QString own = learnerDataFolder() + QString::fromUtf8(ownFolder) + name;
    // The pointer leads into m_kept, so the text is copied out before any later keep or erase can
    // end the entry.
    if (const Text* text = unchanged(name, own, storeBytes))
        return *text;
    if (isThere(own)) {
        FileReader file(own);
        if (file.failure().empty())
            qCInfo(filesLog, "%s: the learner's own word file", qUtf8Printable(own));
        Text text = WordFile::read(file, own, WordFile::Owner::learner, storeBytes);
        // Asked again after the read, since a file that opened can still fail on the way; such a
        // text is neither kept nor returned.
        if (file.failure().empty()) {
            keep(name, own, true, storeBytes, file, text, readNs);
            return text;
        }
        qCInfo(filesLog, "%s: %s, the shipped %s instead", qUtf8Printable(own), file.failure().c_str(),
               qUtf8Printable(name));
    }
    const QString shipped = QString::fromUtf8(installedFolder) + name;
    FileReader file(shipped);
    Text text = WordFile::read(file, shipped, WordFile::Owner::shipped, storeBytes);
    if (!file.failure().empty()) {
        qCInfo(filesLog, "%s: %s, read as empty", qUtf8Printable(QFileInfo(shipped).absoluteFilePath()),
               file.failure().c_str());
        // The older entry goes too, so the next call tries the disk again.
        m_kept.erase(name);
        return {};
    }
    keep(name, shipped, false, storeBytes, file, text, readNs);
    return text;
}

const Text* WordFileCache::unchanged(const QString& name, const QString& own, std::size_t storeBytes) const
{
    const auto found = m_kept.find(name);
    if (found == m_kept.end())
        return nullptr;
    // An own file that is there but unreadable leaves a shipped entry, which cannot match while
    // that file exists, so each call tries the own file again.
    const Kept& kept = found->second;
    // The shipped file is the one chosen only while the learner has none there.
    if (kept.storeBytes != storeBytes || (kept.own ? kept.path != own : isThere(own))
        || fileStamp(kept.path) != kept.stamp)
        return nullptr;
    if (kept.own)
        qCInfo(filesLog, "%s: the learner's own word file", qUtf8Printable(own));
    qCInfo(filesLog, "%s: unchanged since it was last read, its words kept",
           qUtf8Printable(QFileInfo(kept.path).absoluteFilePath()));
    return &kept.text;
}

void WordFileCache::keep(const QString& name, const QString& path, bool own, std::size_t storeBytes,
                         const FileReader& file, const Text& text, std::int64_t readNs)
{
    const std::optional<FileStamp>& stamp = file.stamp();
    // The later of the two times decides, and the bound itself is too recent: for a read begun at
    // 10 s, a stamp of 8 s is refused and one of 7.9 s kept.
    if (!stamp || std::max(stamp->modifiedNs, stamp->changedNs) >= readNs - settlingNs) {
        m_kept.erase(name);
        return;
    }
    m_kept[name] = Kept { .path = path, .own = own, .storeBytes = storeBytes, .stamp = *stamp, .text = text };
}
