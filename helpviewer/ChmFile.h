// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

struct chmFile;

// A compiled help file (.chm) opened for reading: its pages, style sheets
// and pictures by path, and what its #SYSTEM data says about it (title,
// first page, contents and index files, language). A damaged file opens
// with what can be read of it, or not at all; it never takes the program
// down nor keeps it busy: chmlib first reads the whole file in a child
// process, and a file that makes it crash or spin there is refused. After
// that, objects are found only in the listing that the trial walked
// through, never by chmlib's own lookup by name, whose index a damaged file
// can send round for ever.
// Why a help file does not open, and which names its pages give that it does
// not hold. Silent unless the logging rules ask for it:
// QT_LOGGING_RULES="jianwufeihua.*=true", as for the trainer.
Q_DECLARE_LOGGING_CATEGORY(chmLog)

class ChmFile {
public:
    // The entries of the #SYSTEM data that the viewer uses. Texts are bytes
    // in the help file's own code page.
    struct SystemData {
        QByteArray contentsFile;
        QByteArray indexFile;
        QByteArray defaultTopic;
        QByteArray title;
        quint32 languageId = 0;
    };

    // Reads the #SYSTEM entries from their raw bytes; an entry that runs
    // past the end of the data ends the reading, keeping what came before.
    static SystemData parseSystemData(QByteArrayView bytes);
    // The name of the code page that a Windows language id writes its help
    // texts in, as QStringDecoder knows it ("GBK" for 0x804).
    static const char* codePageOfLanguage(quint32 languageId);

    ChmFile();
    ~ChmFile();
    ChmFile(ChmFile&& other) noexcept;
    ChmFile& operator=(ChmFile&& other) noexcept;

    // Opens the file at path, closing any file opened before; false when it
    // is missing, unreadable or not a help file.
    bool open(const QString& path);
    bool isOpen() const { return m_file != nullptr; }

    // The title, decoded from the file's code page; empty when it has none.
    QString title() const;
    const QByteArray& titleBytes() const { return m_system.title; }
    quint32 languageId() const { return m_system.languageId; }
    // The page to show first, as a path inside the file ("/index.html"):
    // the one the file names, else a usual start page, else its first page;
    // empty when the file holds no page at all.
    QString defaultTopic() const;
    // The contents (.hhc) and index (.hhk) files as paths; empty when none.
    QString contentsFile() const;
    QString indexFile() const;

    // Every object the file holds, its own housekeeping included, as paths
    // beginning with "/" (or "::" for the storage sections); folders end in "/".
    QStringList fileNames() const { return m_names; }
    // The bytes of the object at path ("/style.css" or "style.css", in any
    // case of the ASCII letters); nothing when the listing does not hold it
    // or it cannot be read whole.
    std::optional<QByteArray> read(const QString& path) const;
    // Bytes of this file's texts (titles, contents entries) as a QString.
    QString decode(QByteArrayView bytes) const;

private:
    struct Closer {
        void operator()(chmFile* file) const;
    };

    // Where an object of the listing lies in the file.
    struct Place {
        std::uint64_t start = 0;
        std::uint64_t length = 0;
        int space = 0;
    };

    QString pathOf(const QByteArray& bytes) const;
    bool list();

    std::unique_ptr<chmFile, Closer> m_file;
    SystemData m_system;
    QStringList m_names;
    // The places by path, its ASCII letters in lower case, as chmlib
    // compares names.
    QHash<QByteArray, Place> m_places;
    // The longest object worth reading from this file.
    qint64 m_objectLimit = 0;
};
