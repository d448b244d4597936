// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

// FcInit() is safe beside another thread's first match: fontconfig keeps
// whichever configuration is made first and drops the other.
FontWarmUp::FontWarmUp()
    : m_thread([] { FcInit(); })
{
}

FontWarmUp::~FontWarmUp() { wait(); }

void FontWarmUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}
