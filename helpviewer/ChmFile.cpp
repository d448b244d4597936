// SPDX-License-Identifier: GPL-3.0-or-later
#include "helpviewer/ChmFile.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QtEndian>
#include <algorithm>
#include <chm_lib.h>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(chmLog, "jianwufeihua.chm", QtWarningMsg)

namespace {

constexpr QByteArrayView fileSignature = "ITSF";
constexpr auto systemDataPath = "/#SYSTEM";
// No page, picture or index of a help file comes near this size; a larger
// length is a damaged directory entry and is not read.
constexpr qint64 largestObjectBytes = 64 * 1024 * 1024;
// Nor does a help file come near this size.
constexpr qint64 largestFileBytes = 512 * 1024 * 1024;
// Compression shrinks help pages a few times over, never this much; an
// object longer than this many times the whole file is damage as well.
constexpr qint64 largestExpansion = 64;
// Nor holds anywhere near this many objects: a longer listing is damage
// that would only fill the memory.
constexpr qsizetype largestObjectCount = 1 << 16;
// How long chmlib may take over a whole file in the trial run.
constexpr int trialRunMs = 5000;
constexpr unsigned trialPollMicroseconds = 500;
constexpr std::size_t trialReadBytes = 64 * 1024;

enum SystemEntry : quint16 {
    contentsFileEntry = 0,
    indexFileEntry = 1,
    defaultTopicEntry = 2,
    titleEntry = 3,
    languageEntry = 4
};

// An entry's text: up to its first zero byte.
QByteArray entryText(QByteArrayView data)
{
    const auto end = data.indexOf('\0');
    return (end < 0 ? data : data.first(end)).toByteArray();
}

// The usual names of a start page, for a file that names none.
constexpr const char* usualStartPages[] = { "/index.html", "/index.htm", "/default.html", "/default.htm" };

bool isPage(const QString& path)
{
    return path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
}

// Reads one object through in pieces, for the trial run.
int readThrough(chmFile* file, chmUnitInfo* info, void* objectLimit)
{
    static unsigned char piece[trialReadBytes];
    const auto limit = static_cast<LONGUINT64>(*static_cast<const qint64*>(objectLimit));
    if (info->length > limit)
        return CHM_ENUMERATOR_CONTINUE;
    const LONGUINT64 length = info->length;
    for (LONGUINT64 at = 0; at < length;) {
        const LONGINT64 got = chm_retrieve_object(
            file, info, piece, at, static_cast<LONGINT64>(std::min<LONGUINT64>(length - at, sizeof piece)));
        if (got <= 0)
            break;
        at += static_cast<LONGUINT64>(got);
    }
    return CHM_ENUMERATOR_CONTINUE;
}

bool refused(const QString& path, const char* why)
{
    qCInfo(chmLog, "%s does not open: %s", qUtf8Printable(QFileInfo(path).absoluteFilePath()), why);
    return false;
}

// chmlib believes the numbers in a file's headers: some damaged files make it
// divide by zero or read past its buffers. So it first goes over the whole
// file, every object read through, in a child process; a file that takes the
// child down, or keeps it busy too long, is refused.
bool chmlibSurvives(const QByteArray& path, qint64 objectLimit)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // What goes wrong in the trial run is the answer, not a message.
        if (const int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0)
            ::dup2(quiet, STDERR_FILENO);
        if (chmFile* file = chm_open(path.constData())) {
            chm_enumerate(file, CHM_ENUMERATE_ALL, readThrough, &objectLimit);
            chm_close(file);
        }
        ::_exit(0);
    }
    int status = 0;
    for (QDeadlineTimer deadline(trialRunMs); !deadline.hasExpired(); ::usleep(trialPollMicroseconds)) {
        const pid_t done = ::waitpid(child, &status, WNOHANG);
        if (done == child)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0)
            return false;
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
}

// The file's bytes in an anonymous in-memory file, so that the trial run and
// the real one see the same bytes; -1 when that fails.
int inMemory(const QByteArray& bytes)
{
    const int descriptor = ::memfd_create("help.chm", MFD_CLOEXEC);
    if (descriptor < 0)
        return -1;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written
            = ::write(descriptor, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
        if (written <= 0) {
            ::close(descriptor);
            return -1;
        }
        done += written;
    }
    return descriptor;
}

} // namespace

ChmFile::SystemData ChmFile::parseSystemData(QByteArrayView bytes)
{
    // A 32-bit version, then entries of a 16-bit code, a 16-bit length and
    // that many bytes of data, all little-endian.
    constexpr qsizetype versionBytes = 4;
    constexpr qsizetype entryHeaderBytes = 4;
    SystemData system;
    qsizetype at = versionBytes;
    while (at + entryHeaderBytes <= bytes.size()) {
        const auto code = qFromLittleEndian<quint16>(bytes.data() + at);
        const auto length = qFromLittleEndian<quint16>(bytes.data() + at + 2);
        at += entryHeaderBytes;
        if (length > bytes.size() - at)
            break;
        const QByteArrayView data = bytes.sliced(at, length);
        at += length;
        switch (code) {
        case contentsFileEntry:
            system.contentsFile = entryText(data);
            break;
        case indexFileEntry:
            system.indexFile = entryText(data);
            break;
        case defaultTopicEntry:
            system.defaultTopic = entryText(data);
            break;
        case titleEntry:
            system.title = entryText(data);
            break;
        case languageEntry:
            if (data.size() >= 4)
                system.languageId = qFromLittleEndian<quint32>(data.data());
            break;
        default:
            break;
        }
    }
    return system;
}

const char* ChmFile::codePageOfLanguage(quint32 languageId)
{
    // The primary language is the low ten bits; Chinese also needs the
    // sub-language, which tells the traditional script from the simplified.
    constexpr quint32 primaryMask = 0x3FF;
    constexpr quint32 chinese = 0x04;
    constexpr quint32 taiwan = 0x0404, hongKong = 0x0C04, macao = 0x1404;
    struct Row {
        quint32 language;
        const char* codePage;
    };
    static constexpr Row rows[]
        = { { 0x11, "Shift_JIS" },    { 0x12, "windows-949" },  { 0x1E, "windows-874" },  { 0x19, "windows-1251" },
            { 0x22, "windows-1251" }, { 0x23, "windows-1251" }, { 0x02, "windows-1251" }, { 0x2F, "windows-1251" },
            { 0x05, "windows-1250" }, { 0x0E, "windows-1250" }, { 0x15, "windows-1250" }, { 0x18, "windows-1250" },
            { 0x1A, "windows-1250" }, { 0x1B, "windows-1250" }, { 0x24, "windows-1250" }, { 0x1C, "windows-1250" },
            { 0x08, "windows-1253" }, { 0x1F, "windows-1254" }, { 0x0D, "windows-1255" }, { 0x01, "windows-1256" },
            { 0x29, "windows-1256" }, { 0x20, "windows-1256" }, { 0x25, "windows-1257" }, { 0x26, "windows-1257" },
            { 0x27, "windows-1257" }, { 0x2A, "windows-1258" } };
    const quint32 primary = languageId & primaryMask;
    if (primary == chinese)
        return languageId == taiwan || languageId == hongKong || languageId == macao ? "Big5" : "GBK";
    for (const Row& row : rows)
        if (row.language == primary)
            return row.codePage;
    return "windows-1252";
}

void ChmFile::Closer::operator()(chmFile* file) const { chm_close(file); }

ChmFile::ChmFile() = default;
ChmFile::~ChmFile() = default;
ChmFile::ChmFile(ChmFile&& other) noexcept = default;
ChmFile& ChmFile::operator=(ChmFile&& other) noexcept = default;

bool ChmFile::open(const QString& path)
{
    m_file.reset();
    m_system = {};
    m_names.clear();
    m_places.clear();
    QFile source(path);
    if (!QFileInfo(path).isFile())
        return refused(path, "no such file");
    if (source.size() > largestFileBytes)
        return refused(path, "larger than any help file");
    if (!source.open(QIODevice::ReadOnly))
        return refused(path, qUtf8Printable(source.errorString()));
    const QByteArray bytes = source.readAll();
    // A quick look at the signature keeps empty files and other formats away
    // from chmlib altogether.
    if (!bytes.startsWith(fileSignature))
        return refused(path, "not a compiled help file");
    const int descriptor = inMemory(bytes);
    if (descriptor < 0)
        return refused(path, "no memory to hold it");
    const QByteArray inMemoryPath = QByteArray("/proc/self/fd/") + QByteArray::number(descriptor);
    // chmlib opens the path itself and keeps its own descriptor of the file.
    m_objectLimit = std::min(largestObjectBytes, bytes.size() * largestExpansion);
    const bool survives = chmlibSurvives(inMemoryPath, m_objectLimit);
    if (survives)
        m_file.reset(chm_open(inMemoryPath.constData()));
    ::close(descriptor);
    if (!survives)
        return refused(path, "damaged: reading it through failed or took too long");
    if (!m_file)
        return refused(path, "chmlib does not read it");
    if (!list()) {
        m_file.reset();
        return refused(path, "lists more objects than any help file holds");
    }
    if (const auto system = read(QString::fromLatin1(systemDataPath)))
        m_system = parseSystemData(*system);
    return true;
}

// Takes in the listing, the same walk that the trial run proved to end.
bool ChmFile::list()
{
    struct Listing {
        ChmFile& file;
        bool tooLong = false;
    } listing { *this };
    const auto take = [](chmFile*, chmUnitInfo* info, void* context) {
        auto& [file, tooLong] = *static_cast<Listing*>(context);
        if (file.m_names.size() >= largestObjectCount) {
            tooLong = true;
            return CHM_ENUMERATOR_SUCCESS;
        }
        const QByteArray path(info->path, static_cast<qsizetype>(strnlen(info->path, sizeof info->path)));
        file.m_names.append(QString::fromUtf8(path));
        // A name listed twice keeps its first place.
        if (const QByteArray key = path.toLower(); !file.m_places.contains(key))
            file.m_places.insert(key, Place { info->start, info->length, info->space });
        return CHM_ENUMERATOR_CONTINUE;
    };
    chm_enumerate(m_file.get(), CHM_ENUMERATE_ALL, take, &listing);
    if (listing.tooLong) {
        m_names.clear();
        m_places.clear();
    }
    return !listing.tooLong;
}

QString ChmFile::title() const { return decode(m_system.title); }

QString ChmFile::defaultTopic() const
{
    if (!m_file)
        return {};
    const QStringList names = fileNames();
    const auto holds = [&](const QString& path) { return names.contains(path, Qt::CaseInsensitive); };
    if (const QString named = pathOf(m_system.defaultTopic); !m_system.defaultTopic.isEmpty() && holds(named))
        return named;
    for (const char* page : usualStartPages)
        if (holds(QString::fromLatin1(page)))
            return QString::fromLatin1(page);
    for (const QString& name : names)
        if (isPage(name))
            return name;
    return {};
}

QString ChmFile::contentsFile() const
{
    return m_system.contentsFile.isEmpty() ? QString() : pathOf(m_system.contentsFile);
}

QString ChmFile::indexFile() const
{
    return m_system.indexFile.isEmpty() ? QString() : pathOf(m_system.indexFile);
}

std::optional<QByteArray> ChmFile::read(const QString& path) const
{
    if (!m_file || path.isEmpty())
        return std::nullopt;
    const QByteArray name
        = (path.startsWith(u'/') || path.startsWith(QLatin1String("::")) ? path : u'/' + path).toUtf8();
    const auto place = m_places.constFind(name.toLower());
    if (place == m_places.cend() || place->length > static_cast<std::uint64_t>(m_objectLimit))
        return std::nullopt;
    chmUnitInfo info {};
    info.start = place->start;
    info.length = place->length;
    info.space = place->space;
    QByteArray bytes(static_cast<qsizetype>(info.length), Qt::Uninitialized);
    qint64 done = 0;
    while (done < bytes.size()) {
        const LONGINT64 got
            = chm_retrieve_object(m_file.get(), &info, reinterpret_cast<unsigned char*>(bytes.data()) + done,
                                  static_cast<LONGUINT64>(done), bytes.size() - done);
        if (got <= 0)
            return std::nullopt;
        done += got;
    }
    return bytes;
}

QString ChmFile::decode(QByteArrayView bytes) const
{
    QStringDecoder decoder(codePageOfLanguage(m_system.languageId));
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

// A path named in the #SYSTEM data ("index.html") as a path inside the file.
QString ChmFile::pathOf(const QByteArray& bytes) const
{
    const QString path = decode(bytes);
    return path.startsWith(u'/') ? path : u'/' + path;
}
