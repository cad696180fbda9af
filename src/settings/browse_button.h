#pragma once

#include <QString>

class QHBoxLayout;
class QLineEdit;
class QToolButton;

enum class BrowseFor { File, Folder };

// Puts a Browse button beside a box: it opens a file or folder dialog at the box's current value
// and puts the choice into the box. Returns the row holding both.
QHBoxLayout* withBrowseButton(QLineEdit* box, BrowseFor kind, const QString& caption,
                              const char* buttonName);
// The Browse button of a box made by withBrowseButton.
QToolButton* browseButtonOf(const QLineEdit* box);
