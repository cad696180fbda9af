/*
 * Builds each window test's surroundings: a temporary folder, a program context inside it, a fresh
 * set of windows, and empty dialog queues. Teardown restores the working directory.
 */
#include "windows/window_fixture.h"

#include "app/application.h"
#include "settings/paths_dialog.h"

#include <QLineEdit>

#include <cstdlib>

// Members are built in declaration order, so dir exists before contextIn uses it.
WindowTest::WindowTest() : savedCwd(std::filesystem::current_path()), ctx(zarn::test::contextIn(dir)) {
    Dialogs::reset();
    w = createAppWindows(ctx);
    form = w.Form1;
}

WindowTest::~WindowTest() {
    delete w.Form1;
    Dialogs::reset();
    // Every road into MAME moves into its folder, which may go with this test's folder.
    std::error_code ignored;
    // The error is ignored so that teardown never throws if the saved folder has gone.
    std::filesystem::current_path(savedCwd, ignored);
}

void WindowTest::startUp() { run([this] { form->FormShow(); }); }

void WindowTest::run(const std::function<void()>& handler) { runHandler(handler); }

int WindowTest::rowOf(const std::string& rom) const {
    for (int r = 1; r < form->table().rowCount(); ++r) {
        if (form->table().cell(zarn::ColumnIndex("ROM"), r) == rom)
            return r;
    }
    // Row 0 holds no game, so 0 can mean that no row was found.
    return 0;
}

void WindowTest::refreshFrom(const std::string& fixture) {
    part<QLineEdit>(w.SettingsFrm, "MLocationEdit")->setText(QString::fromStdString(zarn::test::fakeMamePath()));
    ::setenv("FAKE_MAME_LISTXML_FILE", zarn::test::fixturePath(fixture).c_str(), 1);
    run([&] { form->Readgames1Click(); });
}
