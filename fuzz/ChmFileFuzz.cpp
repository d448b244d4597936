// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the help viewer's reading of a compiled help
// file, as a whole file: open it, read its #SYSTEM facts, list it and read
// every object it claims to hold. chmlib reads from a path, so the bytes go
// into an anonymous in-memory file reached through /proc/self/fd.
#include "helpviewer/ChmFile.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// Reading every object of a large damaged file would only slow the search.
constexpr int objectsReadPerInput = 64;

bool writeAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written <= 0)
            return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const int fd = ::memfd_create("help.chm", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (writeAll(fd, data, size)) {
        ChmFile file;
        if (file.open(QStringLiteral("/proc/self/fd/%1").arg(fd))) {
            (void)file.title();
            (void)file.defaultTopic();
            if (const QString contents = file.contentsFile(); !contents.isEmpty())
                (void)file.read(contents);
            int read = 0;
            for (const QString& name : file.fileNames()) {
                if (++read > objectsReadPerInput)
                    break;
                (void)file.read(name);
            }
        }
    }
    ::close(fd);
    return 0;
}
