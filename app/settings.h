// The application profile: every key the program stores, with its default, read and written here.
#pragma once

#include <QStringList>

namespace quno {

// Organisation and application under which the profile is kept.
inline const char* const kProfileOrganisation = "应用程序向导生成的本地应用程序";
inline const char* const kProfileApplication = "QUNO";

int ReadApplicationLook();  // default 219
void WriteApplicationLook(int look);
QStringList ReadRecentFiles();
void WriteRecentFiles(const QStringList& files);

}  // namespace quno
