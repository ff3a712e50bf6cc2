/*
 * Reads and writes the look and the recent files through short-lived QSettings objects, each
 * opened on the same profile and writing its changes out when destroyed.
 */
#include "app/settings.h"

#include <QSettings>

#include "res/resource.h"

namespace quno {

namespace {

const char* const kLookKey = "ApplicationLook";
const char* const kRecentGroup = "Recent File List";

QSettings Profile() {
  return QSettings(kProfileOrganisation, kProfileApplication);
}

}  // namespace

int ReadApplicationLook() {
  return Profile().value(kLookKey, res::ID_VIEW_APPLOOK_WINDOWS_7).toInt();
}

void WriteApplicationLook(int look) {
  Profile().setValue(kLookKey, look);
}

QStringList ReadRecentFiles() {
  QSettings profile = Profile();
  profile.beginGroup(kRecentGroup);
  QStringList files;
  for (int i = 1; i <= res::kRecentFileCount; ++i) {
    const QString file = profile.value(QStringLiteral("File%1").arg(i)).toString();
    // Skipping empty entries closes gaps: File1 and File3 alone give a list of two.
    if (!file.isEmpty()) files.append(file);
  }
  return files;
}

void WriteRecentFiles(const QStringList& files) {
  QSettings profile = Profile();
  // Clears the old entries first; otherwise saving two files over four would leave File3 and File4
  // behind.
  profile.remove(kRecentGroup);
  profile.beginGroup(kRecentGroup);
  for (int i = 0; i < files.size() && i < res::kRecentFileCount; ++i)
    profile.setValue(QStringLiteral("File%1").arg(i + 1), files[i]);
}

}  // namespace quno
