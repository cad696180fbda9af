#pragma once

#include "app/app_windows.h"
#include "core/dialogs.h"
#include "app/main_window.h"
#include "logic/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A control of a window, found by its designer name as a user-interface test finds it; the test
// fails when the window has none of that name and kind.
template <class T>
T* part(QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

// Builds the program's nine windows over a fresh program and temporary folder per test.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    // Runs the start-up sequence the way the event loop does (errors become message boxes).
    void startUp();
    // Runs a handler the way an event does: an error ends it and shows its text.
    void run(const std::function<void()>& handler);
    // Messages and questions seen since the test began.
    QStringList shownTexts() const { return Dialogs::shownTexts(); }
    // The window the box of shownTexts()[index] was shown on.
    QWidget* shownParent(int index) const { return Dialogs::shownParent(index); }

    std::string programFile(const std::string& name) const { return ctx.programDir + name; }
    // The table row holding the game, 0 when there is none.
    int rowOf(const std::string& rom) const;
    // Game Data > Read GameInfo from mame with the stand-in MAME answering with a fixture's list
    // (FAKE_MAME_LISTXML_FILE stays set; the test unsets it).
    void refreshFrom(const std::string& fixture);

    std::filesystem::path savedCwd;
    zarn::test::TempDir dir;
    zarn::AppContext ctx;
    AppWindows w;
    TForm1* form = nullptr;
};
