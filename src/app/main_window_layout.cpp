// The main window's menus, tool bar, centre and status bar, with the designer names of their
// controls.
#include "app/main_window.h"

#include "core/icons.h"
#include "media/media_panel.h"
#include "media/picture_view.h"
#include "tools/game_filter_proxy.h"
#include "tools/game_header_view.h"
#include "tools/view_bar.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QGraphicsDropShadowEffect>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// Builds the menu bar in the order Settings, Game Data, View, ROMs, Other, Help, and keeps each
// action in a member. This must run before buildToolBar, because the tool bar reuses the
// ShowConsole action. The View menu gets no actions here; only its pointer is kept in
// viewMenuBar_.
void TForm1::buildMenus() {
    // Gives each action its designer name, so that findChild can find it by that name. Qt lets the
    // triggered signal, which carries a bool, connect to a handler that takes no arguments, and
    // the bool is then dropped.
    auto add = [this](QMenu* menu, const char* name, const QString& caption, void (TForm1::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    DefineSettings1 = add(settings, "DefineSettings1", QStringLiteral("&Edit ZARN Paths"), &TForm1::DefineSettings1Click);
    settings->addSeparator();
    EditOptions1 = add(settings, "EditOptions1", QStringLiteral("Edit MAME &Options"), &TForm1::EditOptions1Click);
    Createmameini1 = add(settings, "Createmameini1", QStringLiteral("&Create mame.ini"), &TForm1::Createmameini1Click);
    Editmameini1 = add(settings, "Editmameini1", QStringLiteral("Edit &mame.ini"), &TForm1::Editmameini1Click);

    QMenu* data = menuBar()->addMenu(QStringLiteral("&Game Data"));
    Readgames1 = add(data, "Readgames1", QStringLiteral("&Read GameInfo from mame"), &TForm1::Readgames1Click);
    Readhistorydat1 = add(data, "Readhistorydat1", QStringLiteral("Read &history.dat"), &TForm1::Readhistorydat1Click);
    Readnplayersini1 = add(data, "Readnplayersini1", QStringLiteral("Read &nplayers.ini"), &TForm1::Readnplayersini1Click);
    Readcatverini1 = add(data, "Readcatverini1", QStringLiteral("Read &catver.ini"), &TForm1::Readcatverini1Click);
    data->addSeparator();
    SaveTableDataNow1 = add(data, "SaveTableDataNow1", QStringLiteral("&Save Table Data Now"), &TForm1::SaveTableDataNow1Click);
    ExportGamelist1 = add(data, "ExportGamelist1", QStringLiteral("&Export Table Data to File"), &TForm1::ExportGamelist1Click);

    viewMenuBar_ = menuBar()->addMenu(QStringLiteral("&View"));
    viewMenuBar_->setObjectName(QStringLiteral("ViewMenu"));

    QMenu* roms = menuBar()->addMenu(QStringLiteral("&ROMs"));
    Checkexistance1 = add(roms, "Checkexistance1", QStringLiteral("&ROM Availability "), &TForm1::Checkexistance1Click);
    // "&&" shows a literal ampersand, while "&V" makes V the mnemonic, so the item reads "ROM
    // Availability & Verification" with V underlined.
    Verify1 = add(roms, "Verify1", QStringLiteral("ROM Availability && &Verification"), &TForm1::Verify1Click);
    AuditRomSets1 = add(roms, "AuditRomSets1", QStringLiteral("&Audit ROM Sets"), &TForm1::AuditRomSets1Click);

    QMenu* other = menuBar()->addMenu(QStringLiteral("&Other"));
    ShowConsole = add(other, "ShowConsole", QStringLiteral("Show MAME &Output"), &TForm1::ShowConsoleClick);
    ShowConsole->setIcon(toolIcon(0));
    // Checked exactly while the console is shown; the console's show and hide set it.
    ShowConsole->setCheckable(true);
    // Removes the connection that add made, so ShowConsoleClick runs only once per click, through
    // the lambda below.
    disconnect(ShowConsole, &QAction::triggered, this, nullptr);
    // A checkable action has already flipped its check state when triggered is emitted. Flipping
    // it again restores the state from before the click: unchecked, then checked by Qt, then
    // unchecked here.
    connect(ShowConsole, &QAction::triggered, this, [this] {
        // The check mark follows the window, not the click.
        ShowConsole->setChecked(!ShowConsole->isChecked());
        ShowConsoleClick();
    });
    // This item is built without add because its handler takes the new check state. triggered
    // passes true when the item has just been checked.
    DockConsole1 = other->addAction(QStringLiteral("&Dock MAME Output"));
    DockConsole1->setObjectName(QStringLiteral("DockConsole1"));
    DockConsole1->setCheckable(true);
    connect(DockConsole1, &QAction::triggered, this, [this](bool docked) { DockConsole1Click(docked); });
    DisplayGameStatistics1 = add(other, "DisplayGameStatistics1", QStringLiteral("Display Game &Statistics"),
                                 &TForm1::DisplayGameStatistics1Click);
    DisplayGameStatistics1->setIcon(toolIcon(3));
    SaveColumnSizes1 = add(other, "SaveColumnSizes1", QStringLiteral("Save Col&umn Sizes"), &TForm1::SaveColumnSizes1Click);
    other->addSeparator();
    autosaveplayedfield1 = add(other, "autosaveplayedfield1", QStringLiteral("Autosave \"&played\" field"),
                               &TForm1::autosaveplayedfield1Click);
    autosaveplayedfield1->setCheckable(true);
    // Like ShowConsole, this drops add's direct connection so that autosaveplayedfield1Click runs
    // once, after the undo below.
    disconnect(autosaveplayedfield1, &QAction::triggered, this, nullptr);
    connect(autosaveplayedfield1, &QAction::triggered, this, [this] {
        // The handler decides the check state.
        autosaveplayedfield1->setChecked(!autosaveplayedfield1->isChecked());
        autosaveplayedfield1Click();
    });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    GettingStarted1 = add(help, "GettingStarted1", QStringLiteral("&Getting Started"), &TForm1::GettingStarted1Click);
    About1 = add(help, "About1", QStringLiteral("&About"), &TForm1::About1Click);
}

// Lays out a fixed, unmovable tool bar of 16-pixel icons. Its buttons are separated by empty gaps,
// and the search box sits between the play and find buttons.
void TForm1::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    // The hint is used both as the action's text and as its tool tip.
    auto button = [this](const char* name, int image, const QString& hint, void (TForm1::*handler)()) {
        QAction* action = ToolBar1->addAction(toolIcon(image), hint);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    // Puts in a blank widget of the given width in pixels, rather than addSeparator, so that the
    // gap has no drawn line.
    auto separator = [this](int width) {
        auto* gap = new QWidget(ToolBar1);
        gap->setFixedWidth(width);
        ToolBar1->addWidget(gap);
    };
    PlayBtn = button("PlayBtn", 13, QStringLiteral("Play Game"), &TForm1::PlayBtnClick);
    separator(15);
    FindBox = new QLineEdit(ToolBar1);
    FindBox->setObjectName(QStringLiteral("FindBox"));
    FindBox->setFixedWidth(145);
    FindBox->setToolTip(QStringLiteral("Search for a Game"));
    // The box's events pass through this form's eventFilter before the box itself gets them.
    FindBox->installEventFilter(this);
    ToolBar1->addWidget(FindBox);
    FindBtn = button("FindBtn", 9, QStringLiteral("Search from the Beginning"), &TForm1::FindBtnClick);
    FindNextBtn = button("FindNextBtn", 10, QStringLiteral("Find Next (F3)"), &TForm1::FindNextBtnClick);
    FindPrevBtn = button("FindPrevBtn", 11, QStringLiteral("Find Prev"), &TForm1::FindPrevBtnClick);
    separator(15);
    KillBtn = button("KillBtn", 14, QStringLiteral("Terminate running MAME and revert to default resolution (Ctrl+K)"),
                     &TForm1::KillBtnClick);
    // The button starts disabled because no MAME process is running at start.
    KillBtn->setEnabled(false);
    separator(15);
    // This is the same action as the Other menu item, so the tool button and the menu item share
    // one check state and one handler.
    ToolBar1->addAction(ShowConsole); // ConsoleTbtn: pressed while the console is shown
    // widgetForAction returns the button Qt made for the action. qobject_cast yields null for any
    // other widget, so the name is set only on a real tool button.
    if (auto* consoleButton = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(ShowConsole)))
        consoleButton->setObjectName(QStringLiteral("ConsoleTbtn"));
    separator(15);
    LegendBtn = button("LegendBtn", 15, QStringLiteral("View Icon Legend"), &TForm1::LegendBtnClick);
    LegendBtn->setCheckable(true);
    separator(8);
    StatsBtn = button("StatsBtn", 3, QStringLiteral("Display Game &Statistics"), &TForm1::StatsBtnClick);
    // This runs after everything has been added, so every action's tool button, the console button
    // included, becomes flat and 28 pixels wide. The gap widgets and FindBox fail the cast and
    // keep their own widths.
    for (QAction* action : ToolBar1->actions()) {
        if (auto* b = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action))) {
            b->setAutoRaise(true);
            b->setFixedWidth(28);
        }
    }
}

// Builds the central splitter, with the filter bar and grid on the left and the picture tabs over
// the text box on the right, plus a hidden bottom dock for the console. model_ and catalogue_ must
// already exist. This must run before buildStatusBar, which uses viewBar_.
void TForm1::buildCentre() {
    Grid = new QTableView;
    Grid->setObjectName(QStringLiteral("Grid"));
    // The custom header is set before the model, so the model's columns are laid out by it.
    Grid->setHorizontalHeader(new GameHeaderView(Grid));
    // The grid shows the proxy, not model_, so grid row numbers are proxy rows. Filtering and
    // sorting happen between the two.
    proxy_ = new GameFilterProxy(*model_, this);
    Grid->setModel(proxy_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setWordWrap(false);
    Grid->setAlternatingRowColors(true);
    Grid->setMinimumWidth(100);
    Grid->verticalHeader()->hide();
    // Rows are fixed at 16 pixels, matching the 16-pixel icons, and the user cannot resize them.
    Grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    Grid->verticalHeader()->setDefaultSectionSize(16);
    Grid->verticalHeader()->setMinimumSectionSize(16);
    // Moving a column changes only its visual position. Signals such as sectionResized still
    // report logical indices, which match table_'s columns.
    Grid->horizontalHeader()->setSectionsMovable(true);
    Grid->horizontalHeader()->setHighlightSections(false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    Grid->setFont(font);
    Grid->setIconSize(QSize(16, 16));
    QPalette pal = Grid->palette();
    // Row 1 is drawn in the tooltip colour, row 2 in the window colour, and so on.
    pal.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    pal.setColor(QPalette::AlternateBase, QApplication::palette().color(QPalette::Window));
    Grid->setPalette(pal);
    Grid->setStyleSheet(QStringLiteral("QTableView { gridline-color: white; }"));
    Grid->installEventFilter(this);
    // Both filters are needed because mouse events arrive at the viewport, while key events arrive
    // at the view itself.
    Grid->viewport()->installEventFilter(this);
    // This connects after setModel because setModel installs a new selection model. A connection
    // made earlier would stay on the old one.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // current becomes invalid when the selection is cleared, for example on a model
                // reset, and then no cell is reported.
                if (current.isValid())
                    GridSelectCell(current.column(), currentGame());
            });
    connect(Grid->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                // This copies user resizes back into table_. syncingColumns_ skips resizes the
                // code makes itself. Hiding a section reports a size of 0: for example, hiding
                // column 3 emits sectionResized(3, old, 0), which the size > 0 test drops, so the
                // stored width survives.
                if (!syncingColumns_ && logical < table_.columnCount() && !table_.isColumnHidden(logical) && size > 0)
                    table_.setColumnWidth(logical, size);
            });

    auto* right = new QWidget;
    right->setMinimumSize(250, 50);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    // This is a bare tab bar with no pages. Switching tabs only calls TabControl1Change, and the
    // tabs have indices 0 to 3 in the order below.
    TabControl1 = new QTabBar(right);
    TabControl1->setObjectName(QStringLiteral("TabControl1"));
    for (const char* caption : {"Snapshot", "Artwork", "Cabinet", "Flyer"})
        TabControl1->addTab(QString::fromLatin1(caption));
    TabControl1->setDrawBase(false);
    TabControl1->setExpanding(false);
    connect(TabControl1, &QTabBar::currentChanged, this, [this] { TabControl1Change(); });
    rightLayout->addWidget(TabControl1);

    Splitter2 = new QSplitter(Qt::Vertical, right);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    Splitter2->setHandleWidth(8);
    Splitter2->setChildrenCollapsible(false);
    ImageEn1 = new PictureView;
    ImageEn1->setObjectName(QStringLiteral("ImageEn1"));
    // The label is a child of the picture and is placed in its corner, so it overlays the image.
    ImgLbl = new QLabel(ImageEn1);
    ImgLbl->setObjectName(QStringLiteral("ImgLbl"));
    QFont bold = ImgLbl->font();
    bold.setBold(true);
    ImgLbl->setFont(bold);
    ImgLbl->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // A hard, one-pixel green shadow outlines the white text, so it stays readable over any
    // picture.
    auto* shadow = new QGraphicsDropShadowEffect(ImgLbl);
    shadow->setColor(QColor(0, 255, 0));
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(0);
    ImgLbl->setGraphicsEffect(shadow);
    // Six spaces followed by adjustSize give the label a non-zero starting size before any real
    // text is set.
    ImgLbl->setText(QStringLiteral("      "));
    ImgLbl->adjustSize();
    ImageEn1->setCornerWidget(ImgLbl);
    BioBox = new QPlainTextEdit;
    BioBox->setObjectName(QStringLiteral("BioBox"));
    BioBox->setReadOnly(true);
    BioBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    BioBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette bioPal = BioBox->palette();
    bioPal.setColor(QPalette::Base, QColor(192, 220, 192));
    BioBox->setPalette(bioPal);
    // The media panel gets the tab bar, picture, label and text box, and the form's timer comes
    // from it.
    media_ = new zarn::MediaPanel(*this, *this, *this, catalogue_, {TabControl1, ImageEn1, ImgLbl, BioBox}, this);
    GridTimer = media_->timer();
    Splitter2->addWidget(ImageEn1);
    Splitter2->addWidget(BioBox);
    // Height gained by the splitter goes to the picture. The text box starts at 116 of 416 pixels.
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setSizes({300, 116});
    rightLayout->addWidget(Splitter2, 1);

    Splitter1 = new QSplitter(Qt::Horizontal);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setHandleWidth(5);
    Splitter1->setOpaqueResize(true);
    Splitter1->setChildrenCollapsible(false);
    // The filter box sits above the grid, on the grid's side of the splitter.
    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    viewBar_ = new ViewBar(*proxy_, Grid, left);
    leftLayout->addWidget(viewBar_);
    leftLayout->addWidget(Grid, 1);
    Splitter1->addWidget(left);
    Splitter1->addWidget(right);
    // Room gained by growing the window goes to the grid, where titles are cut, not the picture.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({450, 352});
    setCentralWidget(Splitter1);

    // The docked console's place: below the grid and the picture panel, outside the central
    // widget, so that what disables the table during a refresh leaves the console usable.
    ConsoleDock = new QDockWidget(this);
    ConsoleDock->setObjectName(QStringLiteral("ConsoleDock"));
    ConsoleDock->setFeatures(QDockWidget::NoDockWidgetFeatures);
    ConsoleDock->setTitleBarWidget(new QWidget(ConsoleDock));
    addDockWidget(Qt::BottomDockWidgetArea, ConsoleDock);
    ConsoleDock->hide();
}

// Adds three status panels: fixed at 400 and 230 pixels, then one at least 100 pixels wide whose
// stretch of 1 takes the remaining width. The view bar's count label is pinned at the right. This
// needs viewBar_ from buildCentre.
void TForm1::buildStatusBar() {
    const int widths[3] = {400, 230, 100};
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel;
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusPanels_[i]->setMinimumWidth(widths[i]);
        statusPanels_[i]->setMaximumWidth(i == 2 ? QWIDGETSIZE_MAX : widths[i]);
        statusBar()->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    statusBar()->addPermanentWidget(viewBar_->countLabel());
}
