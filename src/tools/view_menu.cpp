/*
 * Builds the View menu's filter items and keeps them in step with the filter proxy. A click on any
 * item reads every check mark into the proxy's filters, leaving the text filter as it is, then
 * refreshes the bar's count. The items that need the catalogue's flags follow the proxy's
 * viewChanged signal and are enabled only while flags are there. Clear filters resets all filters
 * but the text, then lets the bar's box clear the text itself.
 */
#include "tools/view_menu.h"

#include "core/ui.h"
#include "tools/game_filter_proxy.h"
#include "tools/view_bar.h"

#include <QAction>
#include <QMenu>

ViewMenu::ViewMenu(QMenu* menu, GameFilterProxy& proxy, ViewBar& bar, zarn::Ui& ui)
    : QObject(menu), proxy_(proxy), bar_(bar), ui_(ui), menu_(menu) {
    menu->setToolTipsVisible(true);
    // Makes one checkable item wired to apply, so a click on any item re-reads the marks of all of
    // them, not just the one clicked.
    auto check = [&](const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, &ViewMenu::apply);
        return action;
    };
    availableOnly = check("Availableonly1", QStringLiteral("&Available only"));
    workingOnly = check("Workingonly1", QStringLiteral("&Working only"));
    hideClones = check("Hideclones1", QStringLiteral("Hide &clones"));
    hideMechanical = check("Hidemechanical1", QStringLiteral("Hide &mechanical"));
    hideBios = check("HideBIOSanddevices1", QStringLiteral("Hide &BIOS and devices"));
    favouritesOnly = check("Favouritesonly1", QStringLiteral("&Favourites only"));
    menu->addSeparator();
    clearFilters = menu->addAction(QStringLiteral("Clea&r filters"));
    clearFilters->setObjectName(QStringLiteral("ClearFilters1"));
    clearFilters->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(clearFilters, &QAction::triggered, this, &ViewMenu::clear);
    connect(&proxy_, &GameFilterProxy::viewChanged, this, &ViewMenu::updateAvailability);
    // Run once here as well, so the items start right whether or not flags were given before the
    // first viewChanged.
    updateAvailability();
}

QAction* ViewMenu::addFavouriteToggle(const QIcon& icon) {
    menu_->addSeparator();
    QAction* toggle = menu_->addAction(icon, QStringLiteral("Mark as Fa&vourite"));
    toggle->setObjectName(QStringLiteral("ToggleFavourite1"));
    toggle->setToolTip(QStringLiteral("Mark or unmark the selected game as a favourite (Ctrl+D)"));
    toggle->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    return toggle;
}

void ViewMenu::updateAvailability() {
    const bool flags = proxy_.viewFilter().hasFlags();
    for (QAction* action : {workingOnly, hideMechanical, hideBios}) {
        action->setEnabled(flags);
        action->setToolTip(flags ? QString() : QString::fromLatin1(zarn::kNeedsCatalogueText));
    }
}

void ViewMenu::showFilters() {
    const zarn::ViewFilters& f = proxy_.filters();
    availableOnly->setChecked(f.availableOnly);
    workingOnly->setChecked(f.workingOnly);
    hideClones->setChecked(f.hideClones);
    hideMechanical->setChecked(f.hideMechanical);
    hideBios->setChecked(f.hideBiosAndDevices);
    favouritesOnly->setChecked(f.favouritesOnly);
}

void ViewMenu::apply() {
    zarn::ViewFilters f = proxy_.filters();
    f.availableOnly = availableOnly->isChecked();
    // A check mark can stay on a disabled item (showFilters sets marks regardless); it does not
    // count, so without flags these filters stay off.
    f.workingOnly = workingOnly->isChecked() && workingOnly->isEnabled();
    f.hideClones = hideClones->isChecked();
    f.hideMechanical = hideMechanical->isChecked() && hideMechanical->isEnabled();
    f.hideBiosAndDevices = hideBios->isChecked() && hideBios->isEnabled();
    f.favouritesOnly = favouritesOnly->isChecked() && favouritesOnly->isEnabled();
    proxy_.setFilters(f);
    bar_.updateCount();
    // With no ROM status known, the status bar tells how to get the statuses.
    if (f.availableOnly && !proxy_.viewFilter().anyStatusKnown())
        ui_.setStatus(0, "No ROM check has run yet: use ROMs > ROM Availability to find the games you have");
}

void ViewMenu::clear() {
    zarn::ViewFilters f = proxy_.filters();
    // The text survives the reset so that the text filter changes only through the box, at the
    // end.
    const std::string text = f.text;
    f = zarn::ViewFilters{};
    f.text = text;
    proxy_.setFilters(f);
    bar_.updateCount();
    // setChecked does not emit triggered, so putting the marks back does not run apply again.
    showFilters();
    // The box's own change clears the text filter.
    bar_.clearFilter();
}
