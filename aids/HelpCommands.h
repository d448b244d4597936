// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindow;
class MessageBox;
class Shell;
class EventWait;
class WindowSystem;

// The commands that lead out of the drill: the About text, the help file and
// the shop's web page.
class HelpCommands {
public:
    // The shop's home page opened by the link line. Set the real address here.
    static constexpr auto shopAddress = "https://www.example.com";

    HelpCommands(MainWindow& window, MessageBox& messageBox, Shell& shell, EventWait& wait,
                 WindowSystem& windowSystem);

    void showAbout();
    void viewHelp();
    void openWebLink();

private:
    MainWindow& m_window;
    MessageBox& m_messageBox;
    Shell& m_shell;
    EventWait& m_wait;
    WindowSystem& m_windowSystem;
};
