// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SpeechModule.h"

#include "platform/Files.h"

#include <QLibrary>

namespace SpeechModule {

namespace {
    constexpr auto moduleFile = "jianwufeihua-speech.so";
} // namespace

std::unique_ptr<SpeechEngine> makeEngine(const QString& folder)
{
    // Never unloaded: the engine's code stays in use until the program ends.
    QLibrary module((folder.isEmpty() ? programFolder() : folder) + QLatin1Char('/') + QLatin1String(moduleFile));
    const auto entry = reinterpret_cast<Entry>(module.resolve(entryPoint));
    if (!entry)
        return nullptr;
    return std::unique_ptr<SpeechEngine>(entry());
}

} // namespace SpeechModule
