// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <thread>

// fontconfig reads its configuration and its caches the first time a font
// is matched, which the window's first face would otherwise wait for. Made
// at the top of main(), this reads them on a thread of its own while Qt
// connects to the display; wait() before the first font is used.
class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

    void wait();

private:
    std::thread m_thread;
};
