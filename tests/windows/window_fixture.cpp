#include "windows/window_fixture.h"

#include "app/application.h"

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
    std::filesystem::current_path(savedCwd, ignored);
}

void WindowTest::startUp() { run([this] { form->FormShow(); }); }

void WindowTest::run(const std::function<void()>& handler) { runHandler(handler); }
