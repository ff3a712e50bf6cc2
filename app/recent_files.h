// How the recent-file list names its entries.
#pragma once

#include <QStringList>

namespace quno {

// A label per path: the file name, with as many of its folders before it as it takes to tell it
// from the other entries of the same name ("one/coins.bmp", "two/coins.bmp"); a path that still
// clashes is shown in full.
QStringList RecentFileLabels(const QStringList& paths);

// The text of recent-file entry index (from 0) in a menu: its number as access key, then label.
QString RecentFileMenuText(int index, const QString& label);

}  // namespace quno
