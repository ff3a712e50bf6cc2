// Writes the program's own icon as PNG files of the given sizes, for the desktop's icon theme:
// quno-icon-export FOLDER SIZE...  (FOLDER/SIZExSIZE.png each).
#include <QDir>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <cstdio>

#include "res/app_icon.h"

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: quno-icon-export FOLDER SIZE...\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(folder);
  for (int i = 2; i < argc; ++i) {
    const int size = QString::fromLatin1(argv[i]).toInt();
    const QString file = QStringLiteral("%1/%2x%2.png").arg(folder).arg(size);
    if (size <= 0 || !quno::res::AppIconPixmap(size).save(file)) {
      std::fprintf(stderr, "quno-icon-export: cannot write %s\n", qPrintable(file));
      return 1;
    }
  }
  return 0;
}
